/*
 * Builds the standings as one HTML page in a string, with its styles and three SVG plots inside
 * it, so that it needs no other file. The order of result.robots ties the parts together: index i
 * gives the place i + 1, the row and column of the matrix, the colour, and the slot in a progress
 * point's efficiencies. Names go through shown_name and then html_escaped before they enter the
 * markup, and coordinates are printed by decimal. standings_page puts the parts in order and ends
 * with the warnings of the reading, if there are some.
 */
#include "standings/standings_page.h"

#include <algorithm>
#include <cmath>

#include "dialogue/version.h"
#include "standings/shown_name.h"
#include "standings/standings_files.h"
#include "standings/standings_table.h"

namespace zentorio {

namespace {

// The plots' sizes, in the SVG's own units.
constexpr double PLOT_WIDTH = 760;
// The distance between two robots' lines in the efficiency plot.
constexpr double ROW = 22;
constexpr double LEFT = 170;  // room for the names
// The step from one matrix cell to the next; the squares are drawn 1 smaller, so that the ground
// shows between them.
constexpr double CELL = 22;
// Each plot's ground has a tint of its own, so that a look at a picture of
// the page finds where each one stands.
constexpr const char* EFFICIENCY_GROUND = "#fbfbf0";
constexpr const char* MATRIX_GROUND = "#f0fbfb";
constexpr const char* PROGRESS_GROUND = "#fbf0fb";

// Escaped last, since escaping has to see the characters that will really stand in the page. The
// result is markup already and must not be escaped again.
std::string name_of(const RobotStanding& robot) { return html_escaped(shown_name(robot.name)); }

// One decimal is enough for both coordinates and percentages. SVG wants a '.' in its numbers,
// which decimal gives in any locale.
std::string number(double value) { return decimal(value, 1); }

// A colour of its own for each robot: hues spread round the circle, the
// robots of even places on one half and the others on the other, so that
// neighbours in the table stand far apart.
std::string robot_colour(std::size_t i, std::size_t count) {
  // Even indices take the first steps and odd ones the rest, so no two robots share a step. With 5
  // robots the indices 0 to 4 get steps 0, 3, 1, 4, 2 and so the hues 0, 216, 72, 288, 144.
  const std::size_t step = i / 2 + (i % 2) * ((count + 1) / 2);
  const double hue =
      static_cast<double>(step) * 360.0 / static_cast<double>(std::max<std::size_t>(count, 1));
  return "hsl(" + decimal(hue, 0) + ",70%,42%)";
}

// Blue for a share above half, red below, white at half.
std::string share_colour(double share) {
  // Maps 0 to 100 onto -1 to 1, and the clamp keeps the channel below within 55 to 255. A share of
  // 75 gives t = 0.5 and a channel of 155, a light blue "rgb(155,155,255)"; a share of 0 gives the
  // full red "rgb(255,55,55)".
  const double t = std::clamp((share - 50.0) / 50.0, -1.0, 1.0);
  const int strong = 255 - static_cast<int>(std::lround(std::fabs(t) * 200.0));
  const std::string s = std::to_string(strong);
  return t >= 0 ? "rgb(" + s + "," + s + ",255)" : "rgb(255," + s + "," + s + ")";
}

std::string efficiency_plot(const StandingsResult& result) {
  const std::size_t count = result.robots.size();
  // The 40 covers the space over the first robot and the strip of tick labels at the bottom. With
  // 3 robots the height is 106: the robots stand at 20, 42 and 64, the grid ends at 86 and the
  // labels sit at 101.
  const double height = 40 + ROW * static_cast<double>(count);
  const double span = PLOT_WIDTH - LEFT - 20;
  // From percent to a horizontal position: 0 falls on 170, right of the names, 50 on 455 and 100
  // on 740, which leaves 20 free at the right edge.
  const auto x = [&](double percent) { return LEFT + span * percent / 100.0; };
  std::string svg = "<svg id=\"plot-efficiency\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    number(PLOT_WIDTH) + "\" height=\"" + number(height) +
                    "\" role=\"img\" aria-label=\"Efficiency with its 95 % interval\">\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + number(PLOT_WIDTH) + "\" height=\"" + number(height) +
         "\" fill=\"" + EFFICIENCY_GROUND + "\"/>\n";
  // SVG paints in document order, so the grid has to come before the intervals to lie under them.
  for (int tick = 0; tick <= 100; tick += 20) {
    svg += "<line x1=\"" + number(x(tick)) + "\" y1=\"10\" x2=\"" + number(x(tick)) + "\" y2=\"" +
           number(height - 20) + "\" stroke=\"#ccc\"/>" + "<text x=\"" + number(x(tick)) +
           "\" y=\"" + number(height - 5) + "\" text-anchor=\"middle\" font-size=\"11\">" +
           std::to_string(tick) + " %</text>\n";
  }
  for (std::size_t i = 0; i < count; ++i) {
    const RobotStanding& robot = result.robots[i];
    const double y = 20 + ROW * static_cast<double>(i);
    // The names end 8 short of the axis, and the 4 added to y lowers the baseline so that the text
    // looks centred on the robot's line.
    svg += "<text x=\"" + number(LEFT - 8) + "\" y=\"" + number(y + 4) +
           "\" text-anchor=\"end\" font-size=\"12\">" + std::to_string(i + 1) + ". " +
           name_of(robot) + "</text>";
    svg += "<line x1=\"" + number(x(robot.low)) + "\" y1=\"" + number(y) + "\" x2=\"" +
           number(x(robot.high)) + "\" y2=\"" + number(y) +
           "\" stroke=\"#2a5db0\" stroke-width=\"6\" stroke-linecap=\"round\"/>";
    // Drawn after the interval's bar so that the dot lies on top of it. The title inside the
    // circle is what a browser shows when the pointer rests there.
    svg += "<circle cx=\"" + number(x(robot.efficiency)) + "\" cy=\"" + number(y) +
           "\" r=\"5\" fill=\"#c0392b\"><title>" + name_of(robot) + ": " +
           number(robot.efficiency) + " % (" + number(robot.low) + " to " + number(robot.high) +
           ")</title></circle>\n";
  }
  svg += "</svg>\n";
  return svg;
}

std::string matrix_plot(const StandingsResult& result) {
  const std::size_t count = result.robots.size();
  // The width of the whole picture: names, cells and a margin of 10. The height leaves out the
  // names' room and adds 40, so 3 robots give 246 by 116, with the cells from 30 down to 96.
  const double side = LEFT + CELL * static_cast<double>(count) + 10;
  std::string svg = "<svg id=\"plot-head-to-head\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    number(side) + "\" height=\"" + number(side - LEFT + 40) +
                    "\" role=\"img\" aria-label=\"Head to head\">\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + number(side) + "\" height=\"" +
         number(side - LEFT + 40) + "\" fill=\"" + MATRIX_GROUND + "\"/>\n";
  // A full square of shares, empty at first, so that the drawing below can look up a cell by row
  // and column without searching the pairs.
  std::vector<std::vector<std::optional<double>>> share(count,
                                                        std::vector<std::optional<double>>(count));
  std::vector<std::string> names;
  for (const RobotStanding& robot : result.robots) {
    names.push_back(name_of(robot));
  }
  for (const PairStanding& pair : result.pairs) {
    // A pair stands for two cells: 62.5 for a against b means 37.5 for b against a. Without a
    // share both cells stay empty and turn out grey. The indices must be below the number of
    // robots, as they are not checked here.
    if (pair.share) {
      share[pair.a][pair.b] = *pair.share;
      share[pair.b][pair.a] = 100.0 - *pair.share;
    }
  }
  for (std::size_t column = 0; column < count; ++column) {
    svg += "<text x=\"" + number(LEFT + CELL * (static_cast<double>(column) + 0.5)) +
           "\" y=\"20\" text-anchor=\"middle\" font-size=\"11\">" + std::to_string(column + 1) +
           "</text>";
  }
  std::vector<std::string> lefts;  // each column's x, worked out once
  for (std::size_t column = 0; column < count; ++column) {
    lefts.push_back(number(LEFT + CELL * static_cast<double>(column)));
  }
  for (std::size_t row = 0; row < count; ++row) {
    const double y = 30 + CELL * static_cast<double>(row);
    svg += "<text x=\"" + number(LEFT - 8) + "\" y=\"" + number(y + CELL * 0.7) +
           "\" text-anchor=\"end\" font-size=\"12\">" + std::to_string(row + 1) + ". " +
           names[row] + "</text>";
    // Appended piece by piece: a hundred robots make ten thousand cells.
    const std::string row_name = names[row] + " against ";
    const std::string top = number(y);
    // Within this loop `side` is the edge of one cell and hides the picture's width of the same
    // name. It is turned into text once for a row, as it does not change from cell to cell.
    const std::string side = number(CELL - 1);
    for (std::size_t column = 0; column < count; ++column) {
      const std::optional<double>& value = share[row][column];
      // The diagonal is tested first, so a robot against itself is dark whatever the table holds.
      // Then a known share gives its colour, and a missing one light grey.
      svg.append("<rect x=\"")
          .append(lefts[column])
          .append("\" y=\"")
          .append(top)
          .append("\" width=\"")
          .append(side)
          .append("\" height=\"")
          .append(side)
          .append("\" fill=\"")
          .append(row == column ? "#555"
                  : value       ? share_colour(*value)
                                : "#ddd")
          .append("\">");
      // The same two conditions as for the colour: neither the diagonal nor a cell without a share
      // gets a tip to show.
      if (value && row != column) {
        svg.append("<title>")
            .append(row_name)
            .append(names[column])
            .append(": ")
            .append(number(*value))
            .append(" %</title>");
      }
      svg.append("</rect>");
    }
    svg += "\n";
  }
  svg += "</svg>\n";
  return svg;
}

std::string progress_plot(const StandingsResult& result) {
  const std::size_t count = result.robots.size();
  const double height = 300;
  const double span = PLOT_WIDTH - 60 - 20;
  // Starts at 1 and not at 0 because x divides by it: a result without progress points, or with
  // nothing but points at 0 runs, would otherwise divide by zero.
  std::uint64_t runs = 1;
  for (const ProgressPoint& point : result.progress) {
    runs = std::max(runs, point.runs);
  }
  // The axis runs from 60, right of the percent labels, to 740 at the highest run count, so the
  // plot fills its width however far the play has come.
  const auto x = [&](std::uint64_t at) {
    return 60 + span * static_cast<double>(at) / static_cast<double>(runs);
  };
  // Turned over because SVG counts y downwards: 100 % falls on 10, 50 % on 140 and 0 % on 270,
  // with 30 left below for the text.
  const auto y = [&](double percent) { return 10 + (height - 40) * (100.0 - percent) / 100.0; };
  std::string svg = "<svg id=\"plot-progress\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    number(PLOT_WIDTH) + "\" height=\"" + number(height) +
                    "\" role=\"img\" aria-label=\"Efficiency over the play\">\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + number(PLOT_WIDTH) + "\" height=\"" + number(height) +
         "\" fill=\"" + PROGRESS_GROUND + "\"/>\n";
  for (int tick = 0; tick <= 100; tick += 25) {
    svg += "<line x1=\"60\" y1=\"" + number(y(tick)) + "\" x2=\"" + number(60 + span) + "\" y2=\"" +
           number(y(tick)) + "\" stroke=\"#ccc\"/><text x=\"52\" y=\"" + number(y(tick) + 4) +
           "\" text-anchor=\"end\" font-size=\"11\">" + std::to_string(tick) + " %</text>\n";
  }
  svg += "<text x=\"" + number(60 + span) + "\" y=\"" + number(height - 8) +
         "\" text-anchor=\"end\" font-size=\"11\">runs read: " + std::to_string(runs) + "</text>\n";
  for (std::size_t i = 0; i < count; ++i) {
    std::string points;
    for (const ProgressPoint& point : result.progress) {
      // A point may hold fewer efficiencies than there are robots, so the size is checked before
      // the value. A missing value adds no vertex, and the line then runs straight from the value
      // before the gap to the one after it.
      if (i < point.efficiency.size() && point.efficiency[i]) {
        points += number(x(point.runs)) + "," + number(y(*point.efficiency[i])) + " ";
      }
    }
    // A robot without a value gets no line, but the legend below still names it.
    if (points.empty()) {
      continue;
    }
    svg += "<polyline fill=\"none\" stroke=\"" + robot_colour(i, count) +
           "\" stroke-width=\"2\" points=\"" + points + "\"><title>" + name_of(result.robots[i]) +
           "</title></polyline>\n";
  }
  // The legend is HTML after the closed SVG, so that it wraps with the page. It asks robot_colour
  // with the same index and count as the lines, which is what keeps the two in step.
  svg += "</svg>\n<p class=\"legend\">";
  for (std::size_t i = 0; i < count; ++i) {
    svg += "<span style=\"color:" + robot_colour(i, count) + "\">&#9632;</span> " +
           std::to_string(i + 1) + ". " + name_of(result.robots[i]) + " &nbsp; ";
  }
  svg += "</p>\n";
  return svg;
}

std::string table(const StandingsResult& result) {
  std::string html =
      "<table>\n<tr><th>Pos</th><th>Robot</th><th>Games</th><th>Wins</th><th>Ties</th>"
      "<th>Losses</th><th>Points</th><th>Eff. %</th><th>95 % interval</th>"
      "<th>Above next</th></tr>\n";
  for (std::size_t i = 0; i < result.robots.size(); ++i) {
    const RobotStanding& robot = result.robots[i];
    // A robot without a likelihood counts as apart, so that it is neither marked nor called
    // unseparated. The likelihood is a fraction: it is compared as it is and multiplied by 100 for
    // the cell, 0.5 showing as "50.0 %". The class "close" is what the page's style sheet colours
    // the last cell by.
    const bool apart = !robot.above_next || *robot.above_next >= SEPARATED;
    html += std::string("<tr") + (apart ? "" : " class=\"close\"") + "><td>" +
            std::to_string(i + 1) + "</td><td>" + name_of(robot) + "</td><td>" +
            std::to_string(robot.games) + "</td><td>" + std::to_string(robot.wins) + "</td><td>" +
            std::to_string(robot.ties) + "</td><td>" + std::to_string(robot.losses) + "</td><td>" +
            std::to_string(robot.points) + "</td><td>" + decimal(robot.efficiency, 2) +
            "</td><td>" + number(robot.low) + " &ndash; " + number(robot.high) + "</td><td>" +
            (robot.above_next
                 ? number(100.0 * *robot.above_next) + " %" + (apart ? "" : " (not separated)")
                 : std::string()) +
            "</td></tr>\n";
  }
  html += "</table>\n";
  return html;
}

// Both divisions cut off, so part of a minute is dropped: 3725 seconds give "1 h 2 min" and 59
// give "0 min". An estimate a few seconds below zero also cuts to "0 min".
std::string duration(std::int64_t seconds) {
  const std::int64_t hours = seconds / 3600;
  const std::int64_t minutes = seconds / 60 % 60;
  return hours > 0 ? std::to_string(hours) + " h " + std::to_string(minutes) + " min"
                   : std::to_string(minutes) + " min";
}

}  // namespace

// Works in one pass over the input, so the '&' of an entity it has just written is not escaped a
// second time. Both kinds of quote are replaced, which lets the text stand in an attribute as
// well. The bytes of longer UTF-8 characters lie above ASCII and pass through unchanged.
std::string html_escaped(std::string_view text) {
  std::string escaped;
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
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped.push_back(c);
    }
  }
  return escaped;
}

std::string standings_page(const StandingsResult& result) {
  const ResultContext& context = result.context;
  std::string logs;
  for (const std::string& log : context.logs) {
    logs += (logs.empty() ? "" : ", ") + html_escaped(shown_name(log));
  }
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"UTF-8\">\n";
  // Makes the browser load the page again after that many seconds. Without the value the tag is
  // left out and the page stays as it was opened.
  if (context.refresh_seconds) {
    html += "<meta http-equiv=\"refresh\" content=\"" + std::to_string(*context.refresh_seconds) +
            "\">\n";
  }
  html +=
      "<title>Standings</title>\n<style>\n"
      "body{font-family:sans-serif;margin:2em;color:#222}\n"
      "table{border-collapse:collapse}td,th{padding:2px 8px;text-align:right}\n"
      "td:nth-child(2),th:nth-child(2){text-align:left}tr:nth-child(even){background:#f2f2f2}\n"
      "tr.close td:last-child{color:#b03a2e}.partial{background:#fff3cd;padding:.5em}\n"
      "</style>\n</head>\n<body>\n<h1>Standings</h1>\n";
  html += "<p>Made " + html_escaped(context.date) + " by zentorio-standings " +
          html_escaped(ZENTORIO_RELEASE) + " from " + logs;
  if (!context.batch.empty()) {
    html += " and the batch file " + html_escaped(shown_name(context.batch));
  }
  html += ".</p>\n<p>" + std::to_string(result.notes.matches) + " matches in " +
          std::to_string(result.notes.runs) + " runs, " + html_escaped(rule_text(result.rule));
  // The sentence is still open here, so this part joins it with a semicolon and the full stop
  // follows in either case.
  if (!context.settings.empty()) {
    html += "; the batch lines: " + html_escaped(context.settings);
  }
  html += ".</p>\n";
  // Present while a play is under way. The estimate is a part of its own, as a play may have none
  // yet, and the sentence on refreshing has to depend on the same value as the tag in the head.
  if (context.partial) {
    const JournalProgress& partial = *context.partial;
    html += "<p class=\"partial\"><strong>Partial:</strong> a play is in progress; " +
            std::to_string(partial.lines_played) + " of " + std::to_string(partial.lines) +
            " lines played as of " + html_escaped(partial.as_of);
    if (partial.seconds_left) {
      html += ", about " + duration(*partial.seconds_left) + " left";
    }
    html += ". The order is by points per match.";
    if (context.refresh_seconds) {
      html += " This page refreshes itself every " + std::to_string(*context.refresh_seconds) +
              " seconds.";
    }
    html += "</p>\n";
  }
  html += table(result);
  html +=
      "<p>A place whose likelihood of being above the next is below 95 % is not separated "
      "from it: a replay of the matches would often change the order.</p>\n";
  // Each plot appended as it is: the page is megabytes on a large roster, and
  // a string added to another first is one more copy of it.
  html += "<h2>Efficiency and its 95 % interval</h2>\n";
  html += efficiency_plot(result);
  html +=
      "<h2>Head to head</h2>\n<p>The share of the points the row's robot took in its "
      "matches with the column's: blue above half, red below, grey none.</p>\n";
  html += matrix_plot(result);
  html += "<h2>Efficiency over the play</h2>\n";
  html += progress_plot(result);
  // The warnings are plain text, so they are escaped and set in a pre element, which keeps their
  // line breaks. With no warning the heading goes too, and the page ends after the progress plot's
  // legend.
  const std::string warnings = reading_warnings(result);
  if (!warnings.empty()) {
    html += "<h2>Reading</h2>\n<pre>" + html_escaped(warnings) + "</pre>\n";
  }
  html += "</body>\n</html>\n";
  return html;
}

}  // namespace zentorio
