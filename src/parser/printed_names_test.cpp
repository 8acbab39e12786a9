// Score lines in the simulator's layout credited by their printed names,
// against the plain score-line rule: a table of the rosters the layout decides
// for, and seeded random lines and logs in the layout (most of them), with
// runs of repeated heads and lines that differ from them by a byte, so that
// every remembered shortcut is taken and every one is refused somewhere.
#include "parser/printed_names.h"

#include <gtest/gtest.h>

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

TEST(PrintedNamesTest, TheLayoutDecidesWhenNoNameCanStandOutsideAPrintedName) {
  struct Case {
    std::vector<std::string> roster;
    bool decides;
  };
  const Case cases[] = {
      {{"sniper.r", "rook.r", "k.r", "Rook.r", "/k.r", "a.b\\c"}, true},
      {{}, true},
      {{"", "rook.r"}, true},  // an empty name stands nowhere
      {{"winsome.r", "tiesto.r", "t.r", "w.r"}, true},
      {{"rook.r", "my bot.r"}, false},  // a blank
      {{"a\tb"}, false},
      {{"x:y.r"}, false},
      {{"a=b.r"}, false},
      {{"(1)"}, false},
      {{"bot)"}, false},
      {{"w"}, false},  // "wins" begins with it
      {{"wins"}, false},
      {{"tie"}, false},
      {{"ties"}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrintedNames(roster_of(c.roster)).decides(), c.decides)
        << testing::PrintToString(c.roster);
  }
}

// Names that stand in each other, with a capital, paths, one byte, long ones.
const std::vector<std::string> NAMES = {
    "rook.r", "brook.r", "k.r",          "Rook.r",           "sniper.r", "r",    "ok.r",   "x.r.r",
    "/k.r",   ".r",      "abcdefghij.r", "abcdefghijklmn.r", "k.r.k.r",  "rook", "rook.rr"};

// Seeded score lines in the simulator's layout, in runs that print the same
// names under the same numbers, with now and then a byte changed.
class RandomScoreLines {
 public:
  explicit RandomScoreLines(std::uint32_t seed) : random_(seed) {}

  std::vector<std::string> roster() {
    std::vector<std::string> names;
    const std::size_t count = 1 + pick(8);
    for (std::size_t i = 0; i < count; ++i) names.push_back(NAMES[pick(NAMES.size())]);
    if (pick(6) == 0) names.push_back(pick(2) == 0 ? "my bot.r" : "w");  // the layout cannot decide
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

constexpr std::uint32_t SEED = 20261222;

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
        LayoutEntries entries;
        ASSERT_EQ(read_score_layout(line, entries), 0u) << line;
        scan_score_line_plainly(line, fast);  // the name index's part, held to the rule elsewhere
        continue;
      }
      ++by_layout;
      ASSERT_EQ(figures_of(fast), figures_of(plain))
          << "seed " << SEED << ", roster " << r << " " << testing::PrintToString(names) << ": "
          << testing::PrintToString(line);
    }
  }
  // Most lines are in the layout, so the shortcuts are what was held to the rule.
  EXPECT_GT(by_layout, lines * 3 / 4);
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
