// What the parser's reports are made of: the rows of the standings table, the
// lines of the CSV file and of the HTML page, each a text without line end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "parser/robot_tally.h"

namespace zentorio {

/// The most characters of the HTML page's title.
constexpr std::size_t MAX_HTML_TITLE = 80;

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

}  // namespace zentorio
