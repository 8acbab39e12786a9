#include "standings/standings_page.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zentorio {
namespace {

// The colours of the page's legend, one a robot, in order.
std::vector<std::string> legend_colours(const std::string& page) {
  std::vector<std::string> colours;
  const std::string legend = page.substr(page.find("<p class=\"legend\">"));
  const std::string mark = "<span style=\"color:";
  for (std::size_t at = legend.find(mark); at != std::string::npos;
       at = legend.find(mark, at + 1)) {
    const std::size_t from = at + mark.size();
    colours.push_back(legend.substr(from, legend.find('"', from) - from));
  }
  return colours;
}

// Every robot's line over the play has a colour of its own, whatever the
// number of robots (2, 6, 10 ... robots gave two robots one colour).
TEST(StandingsPage, GivesEveryRobotAColourOfItsOwn) {
  for (std::size_t count = 2; count <= 40; ++count) {
    StandingsResult result;
    ProgressPoint point;
    point.runs = 1;
    for (std::size_t i = 0; i < count; ++i) {
      RobotStanding robot;
      robot.name = "r" + std::to_string(i) + ".r";
      robot.games = 1;
      result.robots.push_back(robot);
      point.efficiency.emplace_back(50.0);
    }
    result.progress.push_back(point);
    const std::vector<std::string> colours = legend_colours(standings_page(result));
    ASSERT_EQ(colours.size(), count);
    EXPECT_EQ(std::set<std::string>(colours.begin(), colours.end()).size(), count)
        << count << " robots";
  }
}

}  // namespace
}  // namespace zentorio
