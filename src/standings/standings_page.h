// The standings as a page that stands alone: UTF-8, no file or address
// outside it, the table and three plots drawn in SVG (each robot's efficiency
// with its interval, the head to head as colours, the efficiencies over the
// play); while a play runs it says it is partial and refreshes itself.
#pragma once

#include <string>
#include <string_view>

#include "standings/standings_result.h"

namespace zentorio {

/// `text` with &, <, >, " and ' escaped for HTML.
std::string html_escaped(std::string_view text);

/// The whole page.
std::string standings_page(const StandingsResult& result);

}  // namespace zentorio
