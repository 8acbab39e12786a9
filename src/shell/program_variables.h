// The program-wide variables of zentorio, alive for the whole run and shared by
// the shell and the utilities.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "text/text_reader.h"

/// The most characters of the HTML page title.
constexpr std::size_t MAX_HTML_TITLE = 80;
/// The most characters of the log's path and name without ".log".
constexpr std::size_t MAX_LOG_BASE = 79;
/// The most characters of the parser's search path.
constexpr std::size_t MAX_SEARCH_PATH = 79;

/// What lives from start-up to the end of the program.
struct ProgramVariables {
  /// True when "crobots.ini" opened at start-up: the parser runs once, unattended.
  bool batch_mode = false;
  /// "crobots.ini", open for the whole unattended run.
  std::unique_ptr<TextReader> batch_file;
  /// The HTML page title; "nohtml" in the unattended run means no page.
  std::string html_title = "nohtml";
  /// The machine's speed figure for the creator's estimate; 0 until given.
  std::int32_t speed_figure = 0;
  /// The log's path and name without ".log", as the parser last read it.
  std::string log_base;
  /// The directory text of the parser's latest robot search.
  std::string search_path;
};
