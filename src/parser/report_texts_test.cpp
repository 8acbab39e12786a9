/*
 * Checks the report lines character by character, since padding, separators and entities are what
 * these functions produce. Tallies are handed in ready-made through one helper and no figure is
 * derived from another, so a case can hold values that do not fit together. The page test finds
 * its lines by index, so a line added to the page head shifts the positions expected after it.
 */
#include "parser/report_texts.h"

#include <gtest/gtest.h>

namespace zentorio {

namespace {

// A robot with every tally given, in the order the table shows them.
RobotTally tally(const char* name, std::uint32_t games, std::uint32_t wins, std::uint32_t ties,
                 std::uint32_t losses, std::uint32_t points, double efficiency) {
  // RobotTally begins with wins and ties and has games third, so the arguments are reordered here.
  // The counts share one type, and a swap would compile unnoticed.
  return RobotTally{name, wins, ties, games, losses, points, efficiency};
}

TEST(StandingRowTest, FixedColumnsUnderTheHeader) {
  struct Case {
    std::size_t position;
    RobotTally robot;
    std::string row;
  };
  // The last two cases outgrow their columns: 100.0 needs five characters where four are set, and
  // losses of 4294967294, which is 2 - 3 - 1 wrapped to 32 bits, need ten where six are set. The
  // row gets longer and no digit is cut.
  const Case cases[] = {
      {1, tally("killer.r", 12, 5, 2, 5, 17, 47.2222),
       "  1)   killer.r        12        5        2        5         17    47.2"},
      {100, tally("abcdefghij", 0, 0, 0, 0, 0, 0.0),
       "100) abcdefghij         0        0        0        0          0     0.0"},
      {3, tally("best.r", 10, 10, 0, 0, 30, 100.0),
       "  3)     best.r        10       10        0        0         30    100.0"},
      {2, tally("odd.r", 2, 3, 1, 4294967294u, 10, 166.6667),
       "  2)      odd.r         2        3        1   4294967294         10    166.7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(standing_row(c.position, c.robot), c.row);
  }
  EXPECT_EQ(STANDINGS_HEADER.size(), 71u);
  EXPECT_EQ(standing_row(1, cases[0].robot).size(), STANDINGS_HEADER.size());
  EXPECT_EQ(standing_row(3, cases[2].robot).size(), STANDINGS_HEADER.size() + 1);
}

TEST(EfficiencyTextTest, CommaAndPercent) {
  EXPECT_EQ(efficiency_text(47.2222), "47,2%");
  EXPECT_EQ(efficiency_text(100.0), "100,0%");
  EXPECT_EQ(efficiency_text(0.0), "0,0%");
  EXPECT_EQ(efficiency_text(33.3333), "33,3%");
}

TEST(CsvRowTest, NameAndFiguresJoinedBySemicolons) {
  EXPECT_EQ(csv_row(tally("killer.r", 12, 5, 2, 5, 17, 47.2222)), "killer.r;12;5;2;5;17;47,2%");
  EXPECT_EQ(csv_row(tally("a;b.r", 0, 0, 0, 0, 0, 0)), "a;b.r;0;0;0;0;0;0,0%");
}

TEST(HtmlPageTest, RowsEscapeNamesButNotTitleOrDescription) {
  // The second name holds all four characters that escape_html replaces.
  const std::vector<std::string> page =
      html_page({tally("killer.r", 12, 5, 2, 5, 17, 47.2222), tally("<a&\"b>.r", 1, 0, 0, 1, 0, 0)},
                "Torneo <b>", "Sfida & co");
  // 15 lines up to the column headings, one for each of the two robots, and the closing line. The
  // empty roster below gives 15 + 0 + 1 = 16.
  ASSERT_EQ(page.size(), 18u);
  EXPECT_EQ(page[0], "<html>");
  // Only the comment marks of these three lines are checked, so their wording can change without
  // breaking the test.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(page[i].rfind("<!-- ", 0), 0u) << i;
    EXPECT_EQ(page[i].substr(page[i].size() - 4), " -->") << i;
  }
  EXPECT_EQ(page[5], "<meta name=\"GENERATOR\" content=\"ZENTORIO ver.2.04c, 10-set-1999\">");
  EXPECT_EQ(page[7], "<meta name=\"DESCRIPTION\" content=\"Sfida & co\">");
  EXPECT_EQ(page[8], "<title>Torneo <b></title>");
  EXPECT_EQ(page[12], "<caption align=top>Torneo <b></caption>");
  EXPECT_EQ(page[14],
            "<th>Pos.</th><th>Nome CRobot</th><th>Giocate</th><th>Vinte</th><th>Nulle</th>"
            "<th>Perse</th><th>Punti</th><th>Efficienza</th>");
  EXPECT_EQ(page[15],
            "<tr><td>1</td><td>killer.r</td><td>12</td><td>5</td><td>2</td><td>5</td><td>17</td>"
            "<td>47,2%</td></tr>");
  EXPECT_EQ(page[16],
            "<tr><td>2</td><td>&lt;a&amp;&quot;b&gt;.r</td><td>1</td><td>0</td><td>0</td>"
            "<td>1</td><td>0</td><td>0,0%</td></tr>");
  EXPECT_EQ(page[17], "</table></center></body></html>");
  EXPECT_EQ(html_page({}, "t", "d").size(), 16u);
}

}  // namespace

}  // namespace zentorio
