// "crobots.ini", whose presence at start-up makes the unattended run: the HTML
// page's title ("nohtml" for no page), the log's base name, and a robot name
// a line, read whole into a plain record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "parser/robot_tally.h"
#include "text/text_reader.h"

namespace zentorio {

/// What "crobots.ini" says.
struct CrobotsIni {
  std::string html_title;          ///< line 1, at most MAX_HTML_TITLE characters
  std::string log_base;            ///< line 2, at most MAX_LOG_BASE characters
  std::vector<RobotTally> roster;  ///< the lines after, up to MAX_ROBOTS robots
};

/// The title, the log base and the robots of `file`, read from its start to
/// its end or to the MAX_ROBOTS-th robot. A missing title or log line is empty;
/// an empty robot line names no robot.
CrobotsIni read_crobots_ini(TextReader& file);

/// The roster name for a robot line of "crobots.ini" (never empty).
std::string batch_robot_name(std::string_view line);

}  // namespace zentorio
