/*
 * Turns tallies into finished report lines, as plain strings that the callers write out. The
 * functions work only on their arguments and share no state, so the order of calls is free. The
 * table row pads its figures into fixed columns, while the CSV line and the HTML cells take them
 * unpadded and share one form of the efficiency. The page is built whole in memory, from its fixed
 * head to one row for each roster entry.
 */
#include "parser/report_texts.h"

#include <cstdint>

#include "dialogue/format.h"
#include "dialogue/version.h"

namespace zentorio {

namespace {

// Widened to 64 bits before formatting, so a tally above 2147483647, such as wrapped losses of
// 4294967294, still prints as a positive number.
std::string whole(std::uint32_t value) { return format_whole(static_cast<std::int64_t>(value)); }

}  // namespace

std::string standing_row(std::size_t position, const RobotTally& robot) {
  // The widths add up to 71 characters, the length of STANDINGS_HEADER, so a change to a column
  // here needs the same change there. They are minimums: an efficiency of 100.0 takes five
  // characters in a field of four and makes the row 72 long.
  return format_whole(static_cast<std::int64_t>(position), 3) + ") " + format_text(robot.name, 10) +
         "   " + format_whole(robot.games, 7) + "   " + format_whole(robot.wins, 6) + "   " +
         format_whole(robot.ties, 6) + "   " + format_whole(robot.losses, 6) + "   " +
         format_whole(robot.points, 8) + "    " + format_real(robot.efficiency, 4, 1);
}

std::string efficiency_text(double efficiency) {
  std::string text = format_real(efficiency, 0, 1);
  // 47.2 becomes 47,2. The comma does not split a CSV line, whose fields are separated by
  // semicolons.
  const std::size_t point = text.find('.');
  if (point != std::string::npos) {
    text[point] = ',';
  }
  return text + "%";
}

std::string csv_row(const RobotTally& robot) {
  return robot.name + ";" + whole(robot.games) + ";" + whole(robot.wins) + ";" + whole(robot.ties) +
         ";" + whole(robot.losses) + ";" + whole(robot.points) + ";" +
         efficiency_text(robot.efficiency);
}

std::string escape_html(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  // One pass over the input, so the ampersand of an entity just added is not escaped again: a<b
  // gives a&lt;b and not a&amp;lt;b.
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::vector<std::string> html_page(const std::vector<RobotTally>& roster, std::string_view title,
                                   std::string_view description) {
  std::vector<std::string> lines = {
      "<html>",
      "<!-- Classifica di un torneo di Crobots, scritta da Zentorio -->",
      "<!-- Zentorio e' scritto e curato dagli sviluppatori di Zentorio -->",
      "<!-- Zentorio e' software libero, distribuito con licenza MIT -->",
      "<head>",
      std::string("<meta name=\"GENERATOR\" content=\"ZENTORIO ") + ZENTORIO_VERSION_TEXT + "\">",
      "<meta name=\"KEYWORDS\" content=\"Crobots Zentorio\">",
      "<meta name=\"DESCRIPTION\" content=\"" + std::string(description) + "\">",
      "<title>" + std::string(title) + "</title>",
      "</head>",
      "<body text=\"#000000\" bgcolor=\"#FFFFFF\"><center>",
      "<table border>",
      "<caption align=top>" + std::string(title) + "</caption>",
      "<tr nowrap>",
      "<th>Pos.</th><th>Nome CRobot</th><th>Giocate</th><th>Vinte</th><th>Nulle</th>"
      "<th>Perse</th><th>Punti</th><th>Efficienza</th>",
  };
  // The order of the roster gives the position, counted from 1; nothing is sorted here.
  for (std::size_t i = 0; i < roster.size(); ++i) {
    const RobotTally& robot = roster[i];
    lines.push_back("<tr><td>" + format_whole(static_cast<std::int64_t>(i + 1)) + "</td><td>" +
                    escape_html(robot.name) + "</td><td>" + whole(robot.games) + "</td><td>" +
                    whole(robot.wins) + "</td><td>" + whole(robot.ties) + "</td><td>" +
                    whole(robot.losses) + "</td><td>" + whole(robot.points) + "</td><td>" +
                    efficiency_text(robot.efficiency) + "</td></tr>");
  }
  lines.push_back("</table></center></body></html>");
  return lines;
}

}  // namespace zentorio
