// The result reports of the parser: the standings on the screen in pages, and
// the .txt, .csv and .html files, with the rows and texts they are made of.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/console.h"
#include "parser/parser_state.h"
#include "platform/file_system.h"
#include "shell/program_variables.h"

/// Rows of the screen table between two pauses.
constexpr std::size_t PAGE_ROWS = 20;
/// The most characters of the typed base name of the CSV and HTML files.
constexpr std::size_t MAX_REPORT_BASE = 79;
/// The most characters of the HTML page's description.
constexpr std::size_t MAX_HTML_DESCRIPTION = 80;

/// The heading of the standings table, on the screen and in the .txt file.
inline constexpr std::string_view STANDINGS_HEADER =
    "Pos)       Nome    Totali    Vinte    Nulle    Perse      PUNTI   Eff.%";

/// The table row of `robot` at 1-based `position`, without line end.
std::string standing_row(std::size_t position, const RobotTally& robot);

/// The efficiency as the CSV and HTML files show it: 47,2%.
std::string efficiency_text(double efficiency);

/// The CSV line of `robot`, without line end.
std::string csv_row(const RobotTally& robot);

/// `text` with & < > " written as HTML entities.
std::string escape_html(std::string_view text);

/// Every line of the HTML page, without line ends.
std::vector<std::string> html_page(const std::vector<RobotTally>& roster, std::string_view title,
                                   std::string_view description);

/// Computes the standings, shows them and saves the result files asked for
/// (in the unattended run, only the HTML page unless the title is "nohtml").
void report_results(Console& console, FileSystem& disk, ParserState& state,
                    ProgramVariables& program);
