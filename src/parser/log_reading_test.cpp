/*
 * Checks how score lines and match headers turn into tallies, from a single line up to a whole
 * log. The single-line tests go through scan, which credits a line twice, by scan_score_line and
 * by scan_score_line_plainly, requires both to agree and returns the former's result for
 * comparison with a table. The whole-log tests build their text with header and score and compare
 * the totals over runs. The last group has no expected figures written down: read_plainly supplies
 * them, and read_fast has to match it on recorded and seeded random logs, however few bytes a read
 * hands over.
 */
#include "parser/log_reading.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "memory_file_system.h"
#include "parsed_log.h"
#include "random_logs.h"
#include "score_line_rule.h"
#include "temp_dir.h"

namespace zentorio {

namespace {

// Games, run wins and run ties of one roster position after a scan.
struct Credit {
  // The tables fill these by position, so the order matters: {1, 3, 1} is one game, three wins,
  // one tie. Swapping two fields would still compile and silently change the meaning of each
  // expected value.
  std::uint32_t games, wins, ties;
  bool operator==(const Credit&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when it prints a mismatch, so it has to stay
// in the namespace of Credit; otherwise a failure shows raw bytes.
std::ostream& operator<<(std::ostream& out, const Credit& c) {
  return out << "{" << c.games << "," << c.wins << "," << c.ties << "}";
}

// The run figures start at 7, so a figure the line does not give shows as kept.
// The fast reading and the plain rule each scan the line.
std::vector<Credit> scan(const std::vector<std::string>& names, std::string_view line) {
  ParserState state;
  state.roster = roster_of(names);
  // The run figures are parallel to the roster, one per position, so both vectors need the
  // roster's size before a line is scanned.
  state.run_wins.assign(names.size(), 7);
  state.run_ties.assign(names.size(), 7);
  ParserState plain;
  // Copied before either scan runs: both rules must start from the same games and figures, or the
  // comparison below would mean nothing.
  plain.roster = state.roster;
  plain.run_wins = state.run_wins;
  plain.run_ties = state.run_ties;
  RosterNames roster_names(state.roster);
  scan_score_line(roster_names, line, state);
  scan_score_line_plainly(line, plain);
  std::vector<Credit> credits;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Games come from the roster entry, while wins and ties come from the run figures: no run is
    // closed here, so the totals in the roster are not what a single line changes.
    credits.push_back({state.roster[i].games, state.run_wins[i], state.run_ties[i]});
    // The plain rule gives the same, case by case.
    EXPECT_EQ(plain.roster[i].games, state.roster[i].games) << line;
    EXPECT_EQ(plain.run_wins[i], state.run_wins[i]) << line;
    EXPECT_EQ(plain.run_ties[i], state.run_ties[i]) << line;
  }
  // Only the fast reading's credits are returned. A table's expected values still bind the plain
  // rule, since the checks in the loop tie the two together.
  return credits;
}

// No game counted and both figures still at the 7 they started from. A robot that was credited
// without readable figures differs from this only in its game: {1, 7, 7}.
constexpr Credit NOT_CREDITED{0, 7, 7};

TEST(ScanScoreLineTest, CreditsByTheRulesOfTheScoreLine) {
  struct Case {
    const char* name;
    std::vector<std::string> roster;
    std::string line;
    std::vector<Credit> expected;
  };
  // The figures are whatever follows the first two '=' after the name, not the words before them:
  // in " a.r: 5=6 8 wins=" the first '=' gives 6 wins, and the second, at the line's end, has no
  // digits, so ties stay 7. The limit of two counts roster positions, not names: with killer.r
  // listed twice, positions 0 and 1 use up both credits and sniper.r gets none, though the line
  // names it.
  const Case cases[] = {
      {"two robots, one after a directory path",
       {"killer.r", "sniper.r"},
       "(1) killer.r: wins=3 ties=1  (2) c:\\bots\\sniper.r: wins=0 ties=2",
       {{1, 3, 1}, {1, 0, 2}}},
      {"the simulator's own layout, a tab between the robots",
       {"rook.r", "sniper.r"},
       "   (1)      sniper.r: wins=1 ties=0  \t   (2)        rook.r: wins=0 ties=0  ",
       {{1, 0, 0}, {1, 1, 0}}},
      {"after a blank", {"a.r"}, "x a.r: wins=1 ties=2", {{1, 1, 2}}},
      {"after a dot", {"a.r"}, "x.a.r: wins=1 ties=2", {{1, 1, 2}}},
      {"after a slash", {"a.r"}, "bots/a.r: wins=1 ties=2", {{1, 1, 2}}},
      {"after a colon", {"a.r"}, "c:a.r: wins=1 ties=2", {{1, 1, 2}}},
      {"after a backslash", {"a.r"}, "c:\\a.r: wins=1 ties=2", {{1, 1, 2}}},
      {"at the very start of the line", {"a.r"}, "a.r: wins=1 ties=2", {{1, 1, 2}}},
      {"after a tab: no boundary", {"a.r"}, "x\ta.r: wins=1 ties=2", {NOT_CREDITED}},
      {"after a parenthesis: no boundary", {"a.r"}, "(a.r): wins=1 ties=2", {NOT_CREDITED}},
      {"a name inside another before it: credited at its own place",
       {"k.r"},
       "(1) rook.r: wins=3 ties=0  (2) k.r: wins=1 ties=2",
       {{1, 1, 2}}},
      {"a name inside another after it",
       {"k.r"},
       "(1) k.r: wins=1 ties=2  (2) rook.r: wins=3 ties=0",
       {{1, 1, 2}}},
      {"a name inside two others before it",
       {"k.r"},
       " rook.r: wins=3 ties=0  brook.r: wins=2 ties=1  k.r: wins=1 ties=4",
       {{1, 1, 4}}},
      {"a name inside another, then after a path",
       {"k.r"},
       "(1) rook.r: wins=3 ties=0  (2) bots/k.r: wins=1 ties=2",
       {{1, 1, 2}}},
      {"a name at the line start, inside another later",
       {"k.r"},
       "k.r: wins=5 ties=1 rook.r: wins=0 ties=0",
       {{1, 5, 1}}},
      {"a name only ever inside others is not credited",
       {"k.r"},
       " rook.r: wins=3 ties=0  brook.r: wins=1 ties=0",
       {NOT_CREDITED}},
      {"a longer name holding a shorter one",
       {"mykiller.r", "killer.r"},
       "(1) mykiller.r: wins=1 ties=0  (2) killer.r: wins=2 ties=0",
       {{1, 1, 0}, {1, 2, 0}}},
      {"a name typed twice, inside another first: both from the same place",
       {"k.r", "k.r"},
       "(1) rook.r: wins=3 ties=0  (2) k.r: wins=1 ties=2",
       {{1, 1, 2}, {1, 1, 2}}},
      {"two credits at most, in roster order",
       {"c.r", "a.r", "b.r"},
       " a.r: wins=1 ties=1  b.r: wins=2 ties=2  c.r: wins=3 ties=3",
       {{1, 3, 3}, {1, 1, 1}, NOT_CREDITED}},
      {"a name twice in the roster takes both credits",
       {"killer.r", "killer.r", "sniper.r"},
       " killer.r: wins=4 ties=0  sniper.r: wins=1 ties=0",
       {{1, 4, 0}, {1, 4, 0}, NOT_CREDITED}},
      {"case matters", {"killer.r"}, " KILLER.R: wins=1 ties=0", {NOT_CREDITED}},
      {"no wins= in the line", {"sniper.r"}, " (1) sniper.r: damage=% 85", {NOT_CREDITED}},
      {"wins= anywhere in the line", {"a.r"}, " a.r: 5=6 8 wins=", {{1, 6, 7}}},
      {"a missing wins figure keeps its value", {"a.r"}, " a.r: wins= ties=4", {{1, 7, 4}}},
      {"a missing ties figure keeps its value", {"a.r"}, " a.r: wins=5 ties=", {{1, 5, 7}}},
      {"no '=' after the name: counted, figures kept", {"b.r"}, "wins=1 b.r", {{1, 7, 7}}},
      {"figures beyond 16 bits", {"a.r"}, " a.r: wins=365400 ties=70000", {{1, 365400, 70000}}},
      {"a name not in the roster", {"a.r"}, " z.r: wins=1 ties=0", {NOT_CREDITED}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scan(c.roster, c.line), c.expected) << c.name;
  }
}

TEST(ScanScoreLineTest, NamesOfAnyBytesAndLengths) {
  // Manual entry keeps names as typed, blanks and boundary characters included.
  EXPECT_EQ(scan({"my bot.r", "x"}, "1 my bot.r: wins=2 ties=1 x=3=4"),
            (std::vector<Credit>{{1, 2, 1}, {1, 3, 4}}));
  // The '.' here follows the second 'r' of "killer", which is no boundary, so the name does not
  // count even though '.' is itself a boundary byte.
  EXPECT_EQ(scan({".r"}, " killer.r: wins=2 ties=1"), (std::vector<Credit>{NOT_CREDITED}));
  // With a blank before it the same name counts, which shows that a name may begin with a boundary
  // byte. The trailing "wins=" only makes this a score line; the figures 2 and 1 come from the two
  // '=' right after the name.
  EXPECT_EQ(scan({".r"}, "x .r=2=1 wins="), (std::vector<Credit>{{1, 2, 1}}));
  // Ten bytes are more than the longest key of the name index, eight bytes, so the last two must
  // be compared apart from the key. The second '=' ends the line, which leaves ties at 7.
  EXPECT_EQ(scan({"abcdefghij"}, "wins=1 :abcdefghij=9="), (std::vector<Credit>{{1, 9, 7}}));
}

TEST(ScanScoreLineTest, NamesWithTheLayoutsBytesInTheSimulatorsLayout) {
  // Names as the creator writes them, the bytes of the layout in them: they
  // stand inside the entry's head (its number and columns), or, as the last
  // three, not only there.
  struct Case {
    const char* name;
    std::vector<std::string> roster;
    std::string line;
    std::vector<Credit> expected;
  };
  // Only the byte before a name is tested, not the one after it: "k.r" is credited inside
  // "k.rabcdefgh.r" because a blank precedes it, and takes 5 and 1 from there rather than 6 and 0
  // from its own entry. In the case of "a=b.r" the search for '=' starts at the name, so its own
  // '=' is the first one found; 'b' follows, wins stay 7, and the 4 after "wins=" lands in ties.
  const Case cases[] = {
      {"parentheses, and a name that ends it after a blank",
       {"(c).r", "c).r", "rook.r"},
       "   (1)         (c).r: wins=3 ties=1  \t   (2)          c).r: wins=2 ties=0  ",
       {{1, 3, 1}, {1, 2, 0}, NOT_CREDITED}},
      {"a blank, and the name after it",
       {"my bot.r", "bot.r"},
       "   (1)      my bot.r: wins=4 ties=0  \t   (2)        rook.r: wins=0 ties=0  ",
       {{1, 4, 0}, {1, 4, 0}}},
      {"a colon, and the name after it",
       {"y.r", "x:y.r"},
       "   (3)         x:y.r: wins=1 ties=2  \t   (4)          yy.r: wins=0 ties=0  \t",
       {{1, 1, 2}, {1, 1, 2}}},
      {"from the robot number into the columns, where the shorter name stands first",
       {"(1) k.r", "k.r"},
       "   (1) k.rabcdefgh.r: wins=5 ties=1  \t   (2)           k.r: wins=6 ties=0  ",
       {{1, 5, 1}, {1, 5, 1}}},
      {"a blank of the columns before it",
       {" k.r", "ok.r"},
       "   (1)          ok.r: wins=1 ties=0  \t   (2)           k.r: wins=2 ties=3  ",
       {{1, 2, 3}, {1, 1, 0}}},
      {"a tab in the name", {"a\tb.r"}, "   (1)        a\tb.r: wins=7 ties=1", {{1, 7, 1}}},
      {"an '=' in the name: its figures are read after it",
       {"a=b.r", "b.r"},
       "   (1)         a=b.r: wins=4 ties=2  \t   (2)          xb.r: wins=1 ties=1  ",
       {{1, 7, 4}, NOT_CREDITED}},
      {"the start of an entry at the line's start",
       {"   (1)           k.r"},
       "   (1)           k.r: wins=2 ties=1  \t   (2)        rook.r: wins=0 ties=0  ",
       {{1, 2, 1}}},
      {"across two entries",
       {" \t   (2)           k.r"},
       "   (1)           a.r: wins=1 ties=0  \t   (2)           k.r: wins=2 ties=3  ",
       {{1, 2, 3}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scan(c.roster, c.line), c.expected) << c.name;
  }
}

TEST(ScanScoreLineTest, NamesAtTheEndOfLinesOfEveryLength) {
  // The line is looked at in steps of 16 and 64 bytes: the name and its
  // figures end the line at every place within such a step.
  const std::vector<Credit> credited{{1, 4, 2}};
  const std::vector<Credit> not_credited{NOT_CREDITED};
  // The first line below runs from 17 to 156 bytes, so the name and its figures cross the edges at
  // 64 and 128 bytes as well as several of the 16-byte ones.
  for (std::size_t filler = 0; filler < 140; ++filler) {
    // The leading "wins=" makes the line a score line even where nothing after the name says so.
    // The 'y' ensures that the byte before an unseparated name is a letter even with no filler.
    const std::string before = "wins= y" + std::string(filler, 'x');
    EXPECT_EQ(scan({"bot.r"}, before + " bot.r=4=2"), credited) << filler;
    // Without the blank the name follows 'y' or 'x', so a boundary wrongly carried over from one
    // step to the next would show here as a credit.
    EXPECT_EQ(scan({"bot.r"}, before + "bot.r=4=2"), not_credited) << filler;
    // A one-byte name as the very last byte: nothing of the line follows it, so a lookup that
    // reads more than one byte at a time goes past the line's end here.
    EXPECT_EQ(scan({"b"}, before + " b"), (std::vector<Credit>{{1, 7, 7}})) << filler;
  }
}

TEST(MatchHeaderTest, OnlyANumberOneStartsARun) {
  struct Case {
    const char* line;
    bool starts;
  };
  // The number is the run of digits right before the first ':' after "Match", and its value has to
  // be 1: leading zeros are accepted, while 11 and 10 guard against looking at the last or the
  // first digit alone. "Match 2:  cycles = 1:" guards against taking a later ':'.
  const Case cases[] = {
      {"Match      1:  cycles = 91200:", true},
      {"Match  1:", true},
      {"Match 01:", true},
      {"  Match 1:", true},
      {"Match 12:", false},
      {"Match 11:", false},
      {"Match 10:", false},
      {"Match 2:  cycles = 1:", false},
      {"Match 1", false},            // no ':' after it
      {"Match :", false},            // no digits before the ':'
      {"Match 1 :", false},          // a blank between
      {"match 1:", false},           // case matters
      {"1: Match 2:", false},        // the ':' is looked for from "Match" on
      {"Match x 1:", true},          // the digits right before the first ':'
      {"xMatchy 001: wins=", true},  // "Match" anywhere in the line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(starts_a_run(c.line), c.starts) << c.line;
  }
}

// Ends in a line feed, so calls can be chained into a log. The names follow a single blank instead
// of being right-aligned in 14 columns as in creator_names_log.
std::string score(const std::string& a, int aw, int at, const std::string& b, int bw, int bt) {
  return "   (1) " + a + ": wins=" + std::to_string(aw) + " ties=" + std::to_string(at) +
         "  \t   (2) " + b + ": wins=" + std::to_string(bw) + " ties=" + std::to_string(bt) + "\n";
}

// Only header(1) begins a run; other numbers continue the current one. The second ':' after the
// cycles is there as in the simulator's headers and must not be taken for the one that ends the
// number.
std::string header(int number) { return "Match " + std::to_string(number) + ":  cycles = 100:\n"; }

struct Totals {
  // Unlike the figures in Credit, these wins and ties are sums over all runs of a log, taken after
  // the last run was added.
  std::uint32_t games, wins, ties;
  bool operator==(const Totals&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Totals& t) {
  return out << "{" << t.games << "," << t.wins << "," << t.ties << "}";
}

// Keeps the roster's order, so the expected values are matched by position and not by name.
std::vector<Totals> totals(const std::vector<RobotTally>& roster) {
  std::vector<Totals> result;
  for (const RobotTally& robot : roster) {
    result.push_back({robot.games, robot.wins, robot.ties});
  }
  return result;
}

TEST(TallyLogTest, SumsTheLastFiguresOfEveryRun) {
  struct Case {
    const char* name;
    std::string log;
    std::vector<Totals> expected;  // a.r, b.r, c.r
  };
  // Figures within a run are cumulative, so a later one replaces the earlier, and only the last of
  // each run is added. In the first case c.r shows 1 and then 2 wins in the second run and 0 in
  // the third, giving 2 and not 3, with 3 games and the third run's single tie. A log that begins
  // with match 5 still counts: 4 wins from there plus 1 after header 1 make 5.
  const Case cases[] = {
      {"three runs, each numbered from 1",
       header(1) + score("a.r", 1, 0, "b.r", 0, 0) + header(2) + score("a.r", 1, 1, "b.r", 0, 1) +
           header(1) + score("a.r", 0, 0, "c.r", 1, 0) + header(2) +
           score("a.r", 0, 0, "c.r", 2, 0) + header(1) + score("b.r", 0, 1, "c.r", 0, 1),
       {{4, 1, 1}, {3, 0, 2}, {3, 2, 1}}},
      {"a log starting within a run",
       header(5) + score("a.r", 4, 0, "b.r", 1, 0) + header(1) + score("a.r", 1, 0, "b.r", 0, 0),
       {{2, 5, 0}, {2, 1, 0}, {0, 0, 0}}},
      {"two runs without a header 1 between them: the later replaces",
       header(1) + score("a.r", 3, 0, "b.r", 2, 0) + header(5) + score("a.r", 1, 0, "c.r", 1, 0),
       {{2, 1, 0}, {1, 2, 0}, {1, 1, 0}}},
      {"a robot missing from a later run keeps its run figures to the next header 1",
       header(1) + score("a.r", 2, 0, "b.r", 0, 0) + header(2) + score("b.r", 1, 0, "c.r", 0, 0),
       {{1, 2, 0}, {2, 1, 0}, {1, 0, 0}}},
      {"other lines are ignored",
       "junk wins\n\n  Survivors:\n   (1) a.r: damage=% 85\n" + header(1) +
           score("a.r", 1, 0, "b.r", 0, 0),
       {{1, 1, 0}, {1, 0, 0}, {0, 0, 0}}},
      {"a header line with a score credits too",
       "Match 1: a.r: wins=2 ties=0\n",
       {{1, 2, 0}, {0, 0, 0}, {0, 0, 0}}},
      {"an empty log", "", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
      {"a Ctrl-Z ends the log",
       score("a.r", 1, 0, "b.r", 0, 0) + "\x1a" + score("a.r", 5, 0, "b.r", 0, 0),
       {{1, 1, 0}, {1, 0, 0}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(totals(tally_in_memory({"a.r", "b.r", "c.r"}, c.log)), c.expected) << c.name;
  }
}

TEST(TallyLogTest, LineEndsOfEveryKindGiveTheSameTallies) {
  // Two runs: a.r ends them with 1 and 3 wins, so 4, and b.r with one tie in each, so 2. The
  // middle match must not add its own figures.
  const std::string lf = header(1) + score("a.r", 1, 0, "b.r", 0, 1) + header(1) +
                         score("a.r", 2, 0, "b.r", 0, 0) + header(2) +
                         score("a.r", 3, 0, "b.r", 0, 1);
  std::string crlf, cr;
  // Derives both variants from the same text, so the three logs differ in nothing but their line
  // ends.
  for (const char c : lf) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    cr += c == '\n' ? '\r' : c;
  }
  const std::vector<Totals> expected = {{3, 4, 0}, {3, 0, 2}};
  EXPECT_EQ(totals(tally_in_memory({"a.r", "b.r"}, lf)), expected);
  EXPECT_EQ(totals(tally_in_memory({"a.r", "b.r"}, crlf)), expected);
  EXPECT_EQ(totals(tally_in_memory({"a.r", "b.r"}, cr)), expected);
}

TEST(TallyLogTest, LongScoreLinesKeepTheirLastFigures) {
  // Two robots with four-digit figures take well over 80 characters.
  const std::string line =
      "   (1)  longname.r: wins=1000 ties=1000  \t   (2)   another.r: wins=1234 "
      "ties=5678  \n";
  // Guards the premise of the test: were the names or figures shortened, the line might no longer
  // be a long one and the check below would prove little.
  ASSERT_GT(line.size(), 80u);
  EXPECT_EQ(totals(tally_in_memory({"longname.r", "another.r"}, line)),
            (std::vector<Totals>{{1, 1000, 1000}, {1, 1234, 5678}}));
  // Past 255 characters the line is cut: a name there is not seen, a figure
  // cut off keeps the run's value.
  const std::string cut = std::string(240, ' ') + "a.r: wins=12 ties=3 b.r: wins=1 ties=1\n";
  // The name a.r starts after 240 blanks, so "wins=12" ends at character 252, while the '=' of
  // "ties=3" would be character 258, beyond the cut. Wins thus become 12 and ties keep the 5 of
  // the match before; b.r is lost entirely and stays at one game.
  EXPECT_EQ(
      totals(tally_in_memory({"a.r", "b.r"}, header(1) + score("a.r", 5, 5, "b.r", 0, 0) + cut)),
      (std::vector<Totals>{{2, 12, 5}, {1, 0, 0}}));
}

// The fast reading (the reader's marked lines, the printed names of the
// simulator's layout, the name index and the byte scanners) against the plain
// score-line rule, on the real simulator's logs and on seeded random ones, read
// in fills of many sizes.

// `step`: the log is handed to the reader at most that many bytes a read.
Tallies read_fast(const std::vector<std::string>& names, const std::string& log,
                  std::size_t step = std::string::npos) {
  return tallies_of(tally_in_memory(names, log, step));
}

// Takes no step: it is the fixed reference against which fast readings of every step size are
// held. The disk is declared before the reader and so outlives it.
Tallies read_plainly(const std::vector<std::string>& names, const std::string& log) {
  MemoryFileSystem disk;
  disk.files["t.log"] = log;
  TextReader reader(disk.open_for_reading("t.log"));
  return tallies_of(tally_log_plainly(reader, roster_of(names)));
}

TEST(FastAgainstPlainTest, TheRecordedLogsGiveTheSameTallies) {
  // The rosters mix names that end other names, a name differing only in its capital, repeated
  // names, and names as short as "r" or starting with a '.', so that matches and near misses both
  // occur.
  const std::vector<std::vector<std::string>> rosters = {
      {"sniper.r", "rook.r", "counter.r", "rabbit.r", "target.r"},
      {"rook.r", "brook.r", "k.r", "Sniper.r", "abcdefghijk.r", "abcdefghij.r"},
      NAMES,
      {"k.r", "k.r", "r", ".r", "rook.r"},
  };
  for (const char* name : {"pairs.log", "quads.log", "paths.log", "names.log"}) {
    const std::string log = fixture_log(name);
    // An empty log would give equal tallies on both sides, and the comparison would pass without
    // testing anything.
    ASSERT_FALSE(log.empty()) << name;
    for (const auto& roster : rosters) {
      // Seven bytes a read split nearly every line over several reads, 4096 split only some, and
      // npos sets no practical limit.
      for (const std::size_t step : {std::size_t{7}, std::size_t{4096}, std::string::npos}) {
        EXPECT_EQ(read_fast(roster, log, step), read_plainly(roster, log)) << name << " " << step;
      }
    }
  }
}

// Names as the creator writes them: punctuation, digits, capitals, blanks,
// names that end others or stand in them across the edge of their columns,
// 13 characters, and one with an '=', whose lines are not read by their heads.
const std::vector<std::string> CREATOR_NAMES = {
    "(c).r",    "c).r",      "R2-D2.r", "007.r",         "Sniper.r",      "sniper.r",   "rook.r",
    "brook.r",  "k.r",       "ok.r",    "my bot.r",      "bot.r",         "c:3po.r",    "3po.r",
    "killer.R", "(1) k.r",   " k.r",    "abcdefghijk.r", "k.rabcdefgh.r", "don't.r",    "a&b.r",
    "x+y.r",    "[x] (2).r", "a=b.r",   "(c)killer_1.r", "Terminator2.r", "HAL-9000.r", "50%.r"};

// A log of runs of two to four robots of CREATOR_NAMES, as the simulator
// appends them: names right-aligned in 14 columns, two entries a line.
std::string creator_names_log(std::mt19937& random) {
  std::string log;
  for (int run = 0; run < 12; ++run) {
    const std::size_t robots = 2 + random() % 3;
    std::vector<std::string> names;
    for (std::size_t r = 0; r < robots; ++r) {
      // Drawn with repetition, so one match can list the same name twice.
      names.push_back(CREATOR_NAMES[random() % CREATOR_NAMES.size()]);
    }
    // Starts from zero in each run, as the figures are cumulative within a run only; the match
    // numbers likewise begin again at 1, which is what separates the runs for the reader.
    std::vector<int> wins(robots, 0);
    for (int match = 1; match <= 4; ++match) {
      ++wins[random() % robots];
      // Right-aligns the number in six columns, so match 1 gets five blanks of padding.
      log += "Match " + std::string(6 - std::to_string(match).size(), ' ') + std::to_string(match) +
             ":  cycles = 1234:\n  Survivors:\n  Cumulative score:\n";
      for (std::size_t r = 0; r < robots; ++r) {
        // The padding needs names of at most 14 characters: the subtraction is unsigned, and a
        // longer name would wrap to a huge count and make the string constructor throw. Ties
        // alternate between 1 and 0 instead of growing, so a later, lower figure has to replace
        // the earlier one. For three robots the first two share a line, joined by a tab, and the
        // third stands alone, with its tab before the line feed.
        log += "   (" + std::to_string(r + 1) + ")" + std::string(14 - names[r].size(), ' ') +
               names[r] + ": wins=" + std::to_string(wins[r]) +
               " ties=" + std::to_string(match % 2) + "  " +
               (r % 2 == 0 && r + 1 < robots ? "\t"
                : r % 2 == 0                 ? "\t\n"
                                             : "\n");
      }
      log += "\n";
    }
  }
  return log;
}

TEST(FastAgainstPlainTest, LogsOfTheCreatorsNamesGiveThePlainTallies) {
  // The sequence of mt19937 is fixed by the C++ standard, and taking remainders avoids the
  // library's distributions, whose results may vary. The seed therefore replays a failure, as long
  // as the number and order of draws stay unchanged.
  constexpr std::uint32_t seed = 20270101;
  std::mt19937 random(seed);
  for (int r = 0; r < 300; ++r) {
    std::vector<std::string> names;
    // The roster's size, 1 to 12, is drawn once, in the loop's initializer; the names are then
    // drawn with repetition.
    for (std::size_t n = 1 + random() % 12; n > 0; --n) {
      names.push_back(CREATOR_NAMES[random() % CREATOR_NAMES.size()]);
    }
    // The roster keeps the fast reading, whatever these names.
    ASSERT_TRUE(PrintedNames(roster_of(names)).decides()) << testing::PrintToString(names);
    const std::string log = creator_names_log(random);
    // Steps run from 1 to 200 bytes and then from 1 to 100 again. ASSERT stops at the first
    // difference, so the output holds one roster and its log rather than hundreds.
    ASSERT_EQ(read_fast(names, log, 1 + r % 200), read_plainly(names, log))
        << "seed " << seed << ", roster " << r << " " << testing::PrintToString(names) << ":\n"
        << log;
  }
}

TEST(FastAgainstPlainTest, SeededRandomLogsGiveThePlainTallies) {
  constexpr std::uint32_t seed = 20261222;
  RandomLogs random(seed);
  for (int r = 0; r < 4000; ++r) {
    const std::vector<std::string> names = random.roster();
    std::string log;
    for (int l = 0; l < 6; ++l) {
      log += random.line(names) + (l % 3 == 0 ? "\r\n" : "\n");
    }
    // The step cycles through 1 to 97 bytes, so 4000 rosters meet each step at least 41 times. The
    // roster number in the message also gives the step: roster 100 was read 4 bytes at a time.
    ASSERT_EQ(read_fast(names, log, 1 + r % 97), read_plainly(names, log))
        << "seed " << seed << ", roster " << r << ":\n"
        << log;
  }
}

}  // namespace

}  // namespace zentorio
