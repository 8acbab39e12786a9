/*
 * Checks parse_log as a whole, its screen text and its tallies together, on a one-match log held
 * in memory.
 */
#include "parser/log_dialogue.h"

#include <gtest/gtest.h>

#include "chunked_source.h"
#include "parsed_log.h"
#include "scripted_console.h"

namespace zentorio {

namespace {

TEST(ParseLogTest, WritesItsNameAndOkAndTalliesTheRoster) {
  ScriptedConsole screen("");
  OpenedLog log{"logs/t", std::make_unique<TextReader>(chunked(
                              "Match 1:\n(1) a.r: wins=1 ties=0  (2) b.r: wins=0 ties=0\n", 7))};
  // b.r is not in the roster, so its figures go nowhere; a.r's wins=1 reaches the total when the
  // log ends.
  const std::vector<RobotTally> roster =
      parse_log(screen.console, std::move(log), roster_of({"a.r"}));
  EXPECT_EQ(screen.shown(), "Parsing file -> logs/t.log...OK!\r\n");
  ASSERT_EQ(roster.size(), 1u);
  EXPECT_EQ(roster[0].games, 1u);
  EXPECT_EQ(roster[0].wins, 1u);
}

}  // namespace

}  // namespace zentorio
