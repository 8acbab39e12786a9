// Score lines in the simulator's layout credited by their printed names,
// against the plain score-line rule: a table of the rosters the layout decides
// for, and seeded random lines and logs in the layout (most of them), with
// runs of repeated heads and lines that differ from them by a byte, so that
// every remembered shortcut is taken and every one is refused somewhere.
#include "parser/printed_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "chunked_source.h"
#include "parsed_log.h"
#include "parser/log_reading.h"
#include "score_line_rule.h"
#include "text/text_reader.h"

namespace zentorio {

namespace {

constexpr std::uint32_t SEED = 20261222;

TEST(PrintedNamesTest, TheLayoutDecidesWhenNoNameCanStandOutsideAPrintedName) {
  struct Case {
    std::vector<std::string> roster;
    bool decides;
    bool by_heads;
  };
  const Case cases[] = {
      {{"sniper.r", "rook.r", "k.r", "Rook.r", "/k.r", "a.b\\c"}, true, false},
      {{}, true, false},
      {{"", "rook.r"}, true, false},  // an empty name stands nowhere
      {{"winsome.r", "tiesto.r", "t.r", "w.r"}, true, false},
      // Names with the layout's bytes, ending in a byte never written around
      // the columns: they stay in the heads of the entries.
      {{"rook.r", "(c).r"}, true, true},
      {{"rook.r", "my bot.r"}, true, true},
      {{"x:y.r", "a=b.r", "(1) k.R", " k.r", "a\tb"}, true, true},
      {{"a\t  (b.r", "   x.r", "  (x.r"}, true, true},
      // ... and those that could stand across an entry's edge.
      {{"rook.r", "my bot"}, false, true},  // ends in a letter of "wins" and "ties"
      {{"(c)"}, false, true},
      {{"bot)"}, false, true},
      {{"a=1"}, false, true},
      {{"k.r "}, false, true},
      {{"k.r:"}, false, true},
      {{"   (1)   k.r"}, false, true},  // the start of an entry, at the line's start
      {{"0\t   (2) k.r"}, false, true},
      {{"w"}, false, true},  // "wins" begins with it
      {{"wins"}, false, true},
      {{"tie"}, false, true},
      {{"ties"}, false, true},
  };
  for (const Case& c : cases) {
    const PrintedNames printed(roster_of(c.roster));
    EXPECT_EQ(printed.decides(), c.decides) << testing::PrintToString(c.roster);
    EXPECT_EQ(printed.by_heads(), c.by_heads) << testing::PrintToString(c.roster);
  }
}

TEST(PrintedNamesTest, TheLayoutDecidesForEveryRosterTheCreatorWrites) {
  // The creator writes any file name that ends in ".r" (or ".R", found by a
  // search): seeded names of every byte of the layout, punctuation, digits
  // and capitals, up to 32 characters.
  std::mt19937 random(SEED);
  const std::string bytes = " \t:=()wins.tie/\\0123456789R&-_'[]{}#%+,@!";
  for (int r = 0; r < 2000; ++r) {
    std::vector<std::string> names;
    for (std::size_t n = 0; n < 1 + random() % 10; ++n) {
      std::string name;
      for (std::size_t i = random() % 31; i > 0; --i) name += bytes[random() % bytes.size()];
      if (name.starts_with("   (") || name.find("\t   (") != std::string::npos) continue;
      names.push_back(name + (random() % 4 == 0 ? ".R" : ".r"));
    }
    EXPECT_TRUE(PrintedNames(roster_of(names)).decides()) << testing::PrintToString(names);
  }
}

// Names that stand in each other, with a capital, paths, one byte, long ones,
// and names with the layout's bytes as the creator writes them, some of them
// standing across the edge of a printed name in the head of its entry: "(1) k.r"
// in "   (1) k.rabcdefgh.r", " k.r" in "           k.r".
const std::vector<std::string> NAMES = {
    "rook.r",  "brook.r", "k.r",     "Rook.r",   "sniper.r",      "r",
    "ok.r",    "x.r.r",   "/k.r",    ".r",       "abcdefghij.r",  "abcdefghijklmn.r",
    "k.r.k.r", "rook",    "rook.rr", "(c).r",    "c).r",          "my bot.r",
    "x:y.r",   "a=b.r",   " k.r",    "(1) k.r",  "k.rabcdefgh.r", "bot (1).r",
    "(2)k.r",  "a\tb.r",  ") k.r",   "2)  (c).r"};

// Seeded score lines in the simulator's layout, in runs that print the same
// names under the same numbers, with now and then a byte changed.
class RandomScoreLines {
 public:
  explicit RandomScoreLines(std::uint32_t seed) : random_(seed) {}

  std::vector<std::string> roster() {
    std::vector<std::string> names;
    const std::size_t count = 1 + pick(8);
    for (std::size_t i = 0; i < count; ++i) names.push_back(NAMES[pick(NAMES.size())]);
    if (pick(6) == 0) names.push_back(pick(2) == 0 ? "my bot" : "w");  // the layout cannot decide
    return names;
  }

  // The next line of the current run; a new run now and then.
  std::string line(const std::vector<std::string>& roster) {
    if (printed_.empty() || pick(8) == 0) new_run(roster);
    std::string text;
    for (std::size_t e = 0; e < printed_.size(); ++e) {
      text += entry(e);
      text += e + 1 < printed_.size() ? "  \t" : std::string(pick(3) == 0 ? "  \t" : "  ");
    }
    if (pick(8) == 0) spoil(text);
    return text;
  }

 private:
  std::size_t pick(std::size_t n) { return static_cast<std::size_t>(random_() % n); }

  void new_run(const std::vector<std::string>& roster) {
    printed_.clear();
    const std::size_t entries = 1 + pick(3);
    first_number_ = pick(4) == 0 ? 1 + pick(12) : 1 + 2 * pick(2);
    for (std::size_t e = 0; e < entries; ++e) {
      std::string name = pick(4) == 0 ? NAMES[pick(NAMES.size())] : roster[pick(roster.size())];
      const char* const paths[] = {"/", "bots/", "a.b/", "c\\d\\"};
      if (pick(5) == 0) name = paths[pick(4)] + name;
      printed_.push_back(name);
    }
  }

  std::string figure() {
    return pick(40) == 0 ? std::string("4294967") + std::to_string(pick(1000000))
                         : std::to_string(pick(pick(2) == 0 ? 10 : 2000));
  }

  std::string entry(std::size_t e) {
    const std::string& name = printed_[e];
    // Mostly right-aligned in 14 columns, as the simulator prints it.
    const std::size_t blanks = pick(5) == 0 ? pick(3) : (name.size() < 14 ? 14 - name.size() : 0);
    return "   (" + std::to_string(first_number_ + e) + ")" + std::string(blanks, ' ') + name +
           ": wins=" + figure() + " ties=" + figure();
  }

  // A byte changed, a line cut or lengthened: lines just out of the layout,
  // or in it with another name.
  void spoil(std::string& text) {
    const std::string bytes = " :=\t(x1.\\/k";
    switch (pick(4)) {
      case 0:
        text[pick(text.size())] = bytes[pick(bytes.size())];
        break;
      case 1:
        text.resize(pick(text.size()));
        break;
      case 2:
        text.insert(pick(text.size() + 1), 1, bytes[pick(bytes.size())]);
        break;
      default:
        text += " wins=";
    }
  }

  std::mt19937 random_;
  std::vector<std::string> printed_;
  std::size_t first_number_ = 1;
};

// Games, run wins and run ties of a roster after lines were scanned into it.
struct Figures {
  std::vector<std::uint32_t> games, wins, ties;
  bool operator==(const Figures&) const = default;
};

ParserState fresh_state(const std::vector<std::string>& names) {
  ParserState state;
  state.roster = roster_of(names);
  state.run_wins.assign(names.size(), 7);  // a figure not read shows as kept
  state.run_ties.assign(names.size(), 7);
  return state;
}

Figures figures_of(const ParserState& state) {
  Figures f;
  for (std::size_t i = 0; i < state.roster.size(); ++i) {
    f.games.push_back(state.roster[i].games);
    f.wins.push_back(state.run_wins[i]);
    f.ties.push_back(state.run_ties[i]);
  }
  return f;
}

TEST(LayoutAgainstPlainTest, SeededRandomLinesCreditAsThePlainRule) {
  RandomScoreLines random(SEED);
  std::size_t by_layout = 0;
  std::size_t by_heads = 0;
  std::size_t lines = 0;
  for (int r = 0; r < 1500; ++r) {
    const std::vector<std::string> names = random.roster();
    PrintedNames printed(roster_of(names));
    if (!printed.decides()) continue;
    ParserState fast = fresh_state(names);
    ParserState plain = fresh_state(names);
    for (int l = 0; l < 40; ++l, ++lines) {
      const std::string line = random.line(names);
      scan_score_line_plainly(line, plain);
      const bool credited = printed.credit_line(
          line, [&](std::uint32_t position, std::uint32_t wins, std::uint32_t ties) {
            ++fast.roster[position].games;
            fast.run_wins[position] = wins;
            fast.run_ties[position] = ties;
          });
      if (!credited) {
        // Not in the layout, or credited by heads and not all of the shape.
        LayoutEntries entries;
        const std::size_t count = read_score_layout(line, entries);
        ASSERT_TRUE(count == 0 || (printed.by_heads() &&
                                   std::any_of(entries.begin(), entries.begin() + count,
                                               [](const LayoutEntry& e) { return !e.shaped; })))
            << line;
        scan_score_line_plainly(line, fast);  // the name index's part, held to the rule elsewhere
        continue;
      }
      ++by_layout;
      by_heads += printed.by_heads();
      ASSERT_EQ(figures_of(fast), figures_of(plain))
          << "seed " << SEED << ", roster " << r << " " << testing::PrintToString(names) << ": "
          << testing::PrintToString(line);
    }
  }
  // Most lines are in the layout and credited by it, many by their heads, so
  // the shortcuts are what was held to the rule.
  EXPECT_GT(by_layout, lines / 2);
  EXPECT_GT(by_heads, lines / 4);
}

TEST(LayoutAgainstPlainTest, SeededRandomLogsGiveThePlainTallies) {
  // Logs as the simulator appends them, runs numbered from 1, read in fills
  // of every size so that lines and marks are split across them.
  RandomScoreLines random(SEED + 1);
  std::mt19937 steps(SEED);
  for (int r = 0; r < 300; ++r) {
    const std::vector<std::string> names = random.roster();
    std::string log;
    for (int match = 1; match <= 60; ++match) {
      const int number = match % 7 == 0 ? 1 : match;
      log += "Match " + std::string(6 - std::to_string(number).size(), ' ') +
             std::to_string(number) + ":  cycles = " + std::to_string(1000 + match * 37) +
             ":\n  Survivors:\n  Cumulative score:\n" + random.line(names) +
             (match % 5 == 0 ? "\r\n" : "\n") + random.line(names) + "\n\n";
    }
    const std::size_t step = 1 + steps() % 500;
    TextReader reader(chunked(log, log.size() + 1));
    const std::vector<RobotTally> plain = tally_log_plainly(reader, roster_of(names));
    ASSERT_EQ(tallies_of(tally_in_memory(names, log, step)), tallies_of(plain))
        << "seed " << SEED + 1 << ", roster " << r << ", step " << step << ":\n"
        << log;
  }
}

}  // namespace

}  // namespace zentorio
