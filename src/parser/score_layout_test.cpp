/*
 * Checks read_score_layout against hand-written lines and recorded logs. The two table tests go
 * through entries_of, which copies what the reader found into comparable, printable Entry values;
 * a refused line becomes an empty vector. The last test calls the reader directly on each line of
 * the recorded logs that holds "wins=".
 */
#include "parser/score_layout.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace zentorio {

namespace {

// An entry as the tests name it: number, name, blank before, wins, ties, shaped.
struct Entry {
  std::uint32_t number;
  // An owned copy, where LayoutEntry::name is only a view into the line that was read.
  std::string name;
  bool after_blank;
  std::uint32_t wins, ties;
  bool shaped;
  bool operator==(const Entry&) const = default;
};

// GoogleTest finds this by argument lookup when a comparison fails. PrintToString quotes the name
// and escapes a tab in it, so blanks and layout bytes can be seen.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << "(" << e.number << ") " << testing::PrintToString(e.name)
             << (e.after_blank ? " after a blank" : "") << " " << e.wins << "/" << e.ties
             << (e.shaped ? " shaped" : "");
}

std::vector<Entry> entries_of(std::string_view line) {
  LayoutEntries entries;
  // Only the first `count` elements may be read: the array starts uninitialized, and a refused
  // line can leave entries partly filled.
  const std::size_t count = read_score_layout(line, entries);
  std::vector<Entry> result;
  for (std::size_t i = 0; i < count; ++i) {
    const LayoutEntry& e = entries[i];
    // The values follow Entry's member order. The offset is left out, so the expected tables don't
    // cover it.
    result.push_back({e.number, std::string(e.name), e.after_blank, e.wins, e.ties, e.shaped});
    // Where a shaped entry starts, its head stands: "   (N)" and 14 columns.
    if (e.shaped) {
      // This is the check on the offset, and it runs for shaped entries only. In a two-robot line
      // it fails if the second offset does not lie just past the tab.
      EXPECT_EQ(line.substr(e.offset, 4), "   (") << line;
    }
  }
  return result;
}

using Entries = std::vector<Entry>;

TEST(ScoreLayoutTest, ReadsTheEntriesOfLinesInTheLayout) {
  struct Case {
    const char* name;
    std::string line;
    Entries entries;
  };
  // The shape depends on the 14 columns: "abcdefghijkl.r" fills them, so it is shaped with no
  // blank before it, while a blank and the 16 characters of "abcdefghijklmn.r" overrun them and
  // the entry is read byte by byte. The wrapped figure is 4294967297 = 2^32 + 1, which leaves 1.
  const Case cases[] = {
      {"the simulator's line of two robots",
       "   (1)      sniper.r: wins=1 ties=0  \t   (2)        rook.r: wins=0 ties=12  ",
       {{1, "sniper.r", true, 1, 0, true}, {2, "rook.r", true, 0, 12, true}}},
      {"a last entry with a tab after it",
       "   (3)    /counter.r: wins=0 ties=0  \t",
       {{3, "/counter.r", true, 0, 0, true}}},
      {"a name filling the columns",
       "   (2)abcdefghijkl.r: wins=3 ties=4",
       {{2, "abcdefghijkl.r", false, 3, 4, true}}},
      {"a name longer than the columns",
       "   (1) abcdefghijklmn.r: wins=3 ties=4",
       {{1, "abcdefghijklmn.r", true, 3, 4, false}}},
      {"blanks and numbers of other widths",
       "(12)x.r: wins=7 ties=8\t  (3)  y.r: wins=0 ties=0",
       {{12, "x.r", false, 7, 8, false}, {3, "y.r", true, 0, 0, false}}},
      {"figures past 32 bits wrap",
       "   (1)           a.r: wins=4294967297 ties=0",
       {{1, "a.r", true, 1, 0, true}}},
      {"a path in the name",
       "   (1)    bots\\x/k.r: wins=1 ties=2",
       {{1, "bots\\x/k.r", true, 1, 2, true}}},
      {"the layout's bytes in the columns of the simulator's shape",
       "   (1)         (c).r: wins=1 ties=0  \t   (2)      my bot.r: wins=2 ties=3  ",
       {{1, "(c).r", true, 1, 0, true}, {2, "my bot.r", true, 2, 3, true}}},
      {"a colon and a tab in the columns, filled",
       "   (3)a:b\tcdefghij.r: wins=5 ties=6",
       {{3, "a:b\tcdefghij.r", false, 5, 6, true}}},
      {"four entries",
       "(1)a: wins=1 ties=1\t(2)b: wins=2 ties=2\t(3)c: wins=3 ties=3\t(4)d: wins=4 ties=4",
       {{1, "a", false, 1, 1, false},
        {2, "b", false, 2, 2, false},
        {3, "c", false, 3, 3, false},
        {4, "d", false, 4, 4, false}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(entries_of(c.line), c.entries) << c.name;
  }
}

TEST(ScoreLayoutTest, EveryOtherLineIsNotInTheLayout) {
  // One bad part refuses the whole line, even after good entries: the five-entry line gives 0, not
  // 4, because text remains once the array is full. "(c).r" is refused here because three blanks
  // and five characters make 8 columns, not 14, and the byte-by-byte reading takes no '(' in a
  // name.
  const char* const lines[] = {
      "",
      "Match      1:  cycles = 35880:",
      "   (1)      sniper.r: damage=% 36  \t",
      "   (1)      sniper.r: wins=1 ties=0  \t   (2)",                      // an entry cut short
      "   (1)      sniper.r: wins=1 ties=",                                 // a figure cut off
      "   (1)      sniper.r: wins= ties=0",                                 // a figure missing
      "   (1)      sniper.r: wins=1  ties=0",                               // two blanks
      "   (1)      sniper.r: wins=1 ties=0  x",                             // something after it
      "   (1)      sniper.r: wins=1 ties=0     (2) rook.r: wins=0 ties=0",  // no tab between
      "   (1)  my bot.r: wins=1 ties=0",                                    // a blank in the name
      "   (1)  a=b.r: wins=1 ties=0",                                       // a layout byte in it
      "   (1)         a=b.r: wins=1 ties=0",  // an '=' in the columns of the simulator's shape
      "   (1)   (c).r: wins=1 ties=0",        // a layout byte, not in that shape
      "   (1): wins=1 ties=0",                // no name
      "   ()      sniper.r: wins=1 ties=0",   // no number
      " x (1) a.r: wins=1 ties=0",            // text before the entry
      ("(1)a: wins=1 ties=1\t(2)b: wins=2 ties=2\t(3)c: wins=3 ties=3\t(4)d: wins=4 ties=4\t"
       "(5)e: wins=5 ties=5"),  // more entries than kept
  };
  for (const char* line : lines) {
    EXPECT_EQ(entries_of(line), Entries{}) << line;
  }
}

TEST(ScoreLayoutTest, TheRecordedLogsWriteEveryScoreLineInTheLayout) {
  // So the log reading credits them by their printed names.
  for (const char* name : {"pairs.log", "quads.log", "paths.log", "names.log"}) {
    std::istringstream log(fixture_log(name));
    std::size_t score_lines = 0;
    for (std::string line; std::getline(log, line);) {
      if (line.find("wins=") == std::string::npos) continue;
      ++score_lines;
      LayoutEntries entries;
      EXPECT_GT(read_score_layout(line, entries), 0u) << name << ": " << line;
      // Reading this after a refused line is still defined, since the reader sets `shaped` of the
      // first entry before it can return 0. Later entries' shapes are not checked.
      EXPECT_TRUE(entries[0].shaped) << name << ": " << line;
    }
    // Without a minimum, a log that came back empty would pass, as the loop would check nothing.
    EXPECT_GT(score_lines, 40u) << name;
  }
}

}  // namespace

}  // namespace zentorio
