#include "parser/crobots_ini.h"

#include "dialogue/format.h"
#include "dialogue/limits.h"
#include "parser/log_dialogue.h"
#include "parser/report_texts.h"
#include "text/ascii.h"

namespace zentorio {

namespace {

/// The most characters of a robot line of "crobots.ini" that are read; with
/// ".r" they fill a roster name.
constexpr std::size_t MAX_BATCH_LINE = 30;
static_assert(MAX_BATCH_LINE + 2 == MAX_ROBOT_NAME);

}  // namespace

std::string batch_robot_name(std::string_view line) {
  return cut_text(lower_letters(line.substr(0, MAX_BATCH_LINE)) + ".r", MAX_ROBOT_NAME);
}

CrobotsIni read_crobots_ini(TextReader& file) {
  CrobotsIni batch;
  // Nothing is read past the file's end: the reader is not asked again once
  // it said there is no further line.
  if (!file.read_line(batch.html_title, MAX_HTML_TITLE) ||
      !file.read_line(batch.log_base, MAX_LOG_BASE)) {
    return batch;
  }
  std::string line;
  while (batch.roster.size() < static_cast<std::size_t>(MAX_ROBOTS) &&
         file.read_line(line, MAX_BATCH_LINE)) {
    // An empty line names no robot: it would only add a row that no log can fill.
    if (!line.empty()) {
      batch.roster.push_back(new_robot(batch_robot_name(line)));
    }
  }
  return batch;
}

}  // namespace zentorio
