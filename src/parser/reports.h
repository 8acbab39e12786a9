// The parser's result reports as a dialogue: the standings on the screen in
// pages, and the questions that save them as .txt, .csv and .html files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "dialogue/console.h"
#include "parser/robot_tally.h"
#include "platform/file_system.h"

namespace zentorio {

/// Rows of the screen table between two pauses.
constexpr std::size_t PAGE_ROWS = 20;
/// The most characters of the typed base name of the CSV and HTML files.
constexpr std::size_t MAX_REPORT_BASE = 79;
/// The most characters of the HTML page's description.
constexpr std::size_t MAX_HTML_DESCRIPTION = 80;

/// Shows `standings` page by page, then offers the files: `log_base` + ".txt",
/// and a CSV file and an HTML page under typed names, the page with a typed
/// title and description.
void report_results(Console& console, FileSystem& disk, const std::vector<RobotTally>& standings,
                    const std::string& log_base);

/// The reports of the unattended run: `standings` shown whole, and the page
/// `log_base` + ".html" titled `html_title`, none when the title is "nohtml".
void report_results_unattended(Console& console, FileSystem& disk,
                               const std::vector<RobotTally>& standings,
                               const std::string& log_base, const std::string& html_title);

}  // namespace zentorio
