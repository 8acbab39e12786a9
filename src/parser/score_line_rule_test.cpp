// The fast log reading (the reader's marked lines, the printed names of the
// simulator's layout, the name index and the byte scanners) against the plain
// score-line rule: on the real simulator's logs, and on seeded random rosters
// and lines made of what trips such code up, read in fills of many sizes. The
// table of the rule's cases is held to both ways in log_reading_test.cpp, and
// lines in the layout are held to it in printed_names_test.cpp.
#include "score_line_rule.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "memory_file_system.h"
#include "parsed_log.h"
#include "parser/log_reading.h"
#include "parser/name_index.h"
#include "temp_dir.h"

namespace {

struct Tallies {
  std::vector<std::uint32_t> games, wins, ties;
  bool operator==(const Tallies&) const = default;
};

Tallies tallies_of(const std::vector<RobotTally>& roster) {
  Tallies t;
  for (const RobotTally& robot : roster) {
    t.games.push_back(robot.games);
    t.wins.push_back(robot.wins);
    t.ties.push_back(robot.ties);
  }
  return t;
}

// `step`: the log is handed to the reader at most that many bytes a read.
Tallies read_fast(const std::vector<std::string>& names, const std::string& log,
                  std::size_t step = std::string::npos) {
  return tallies_of(tally_in_memory(names, log, step));
}

Tallies read_plainly(const std::vector<std::string>& names, const std::string& log) {
  MemoryFileSystem disk;
  disk.files["t.log"] = log;
  TextReader reader(disk.open_for_reading("t.log"));
  return tallies_of(tally_log_plainly(reader, roster_of(names)));
}

bool same_hits(std::span<const NameHit> fast, const std::vector<NameHit>& plain) {
  if (fast.size() != plain.size()) return false;
  for (std::size_t i = 0; i < fast.size(); ++i) {
    if (fast[i].position != plain[i].position || fast[i].offset != plain[i].offset) return false;
  }
  return true;
}

// Names that end others, with a capital, long ones, one-byte ones and names
// that begin or end with a boundary byte.
const std::vector<std::string> NAMES = {"rook.r",
                                        "brook.r",
                                        "k.r",
                                        "rook2.r",
                                        "Rook.r",
                                        "Sniper.r",
                                        "abcdefghij.r",
                                        "abcdefghijk.r",
                                        "sniper.r",
                                        "counter.r",
                                        "rabbit.r",
                                        "target.r",
                                        "r",
                                        ".r",
                                        "a",
                                        "k",
                                        "ok.r",
                                        "wins",
                                        "/k.r",
                                        "my bot.r",
                                        std::string(32, 'x')};

TEST(FastAgainstPlainTest, TheRecordedLogsGiveTheSameTallies) {
  const std::vector<std::vector<std::string>> rosters = {
      {"sniper.r", "rook.r", "counter.r", "rabbit.r", "target.r"},
      {"rook.r", "brook.r", "k.r", "Sniper.r", "abcdefghijk.r", "abcdefghij.r"},
      NAMES,
      {"k.r", "k.r", "r", ".r", "rook.r"},
  };
  for (const char* name : {"pairs.log", "quads.log", "paths.log", "names.log"}) {
    const std::string log = fixture_log(name);
    ASSERT_FALSE(log.empty()) << name;
    for (const auto& roster : rosters) {
      for (const std::size_t step : {std::size_t{7}, std::size_t{4096}, std::string::npos}) {
        EXPECT_EQ(read_fast(roster, log, step), read_plainly(roster, log)) << name << " " << step;
      }
    }
  }
}

// Random rosters and lines over a small alphabet of pieces: roster names and
// names that end them, "wins=", "Match", figures, boundary bytes, tabs, bytes
// above 127, and letters, so that names stand at every place of a line and
// inside each other.
class RandomLogs {
 public:
  explicit RandomLogs(std::uint32_t seed) : random_(seed) {}

  std::vector<std::string> roster() {
    std::vector<std::string> names;
    const std::size_t count = 1 + pick(12);
    for (std::size_t i = 0; i < count; ++i) {
      names.push_back(pick(4) == 0 ? word(1 + pick(6)) : NAMES[pick(NAMES.size())]);
    }
    return names;
  }

  std::string line(const std::vector<std::string>& roster) {
    const std::size_t length = pick(301);  // 0 to 300 bytes
    std::string text;
    while (text.size() < length) {
      switch (pick(12)) {
        case 0:
        case 1:
        case 2:
          text += roster[pick(roster.size())];
          break;
        case 3:
          text += NAMES[pick(NAMES.size())];
          break;
        case 4:
          text += "wins=";
          break;
        case 5:
          text += "Match";
          break;
        case 6:
          text += std::to_string(pick(2000));
          break;
        case 7:
          text += "= ties=";
          break;
        case 8:
          text += " ./:\\"[pick(5)];
          break;
        default:
          text += "\t(1)\xe0\xff: ="[pick(10)];
          text += word(pick(3));
      }
    }
    text.resize(length);
    return text;
  }

 private:
  std::size_t pick(std::size_t n) { return static_cast<std::size_t>(random_() % n); }
  std::string word(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += "abkor.MwR"[pick(9)];
    return text;
  }

  std::mt19937 random_;
};

constexpr std::uint32_t SEED = 20261222;
constexpr int ROSTERS = 4000;
constexpr int LINES_PER_ROSTER = 6;

TEST(FastAgainstPlainTest, SeededRandomRostersAndLines) {
  RandomLogs random(SEED);
  for (int r = 0; r < ROSTERS; ++r) {
    const std::vector<std::string> names = random.roster();
    const std::vector<RobotTally> roster = roster_of(names);
    NameIndex index(roster);
    std::string log;
    for (int l = 0; l < LINES_PER_ROSTER; ++l) {
      const std::string line = random.line(names);
      for (const std::size_t limit : {1u, 2u, 3u}) {
        ASSERT_TRUE(
            same_hits(index.qualified(line, limit), names_credited_plainly(roster, line, limit)))
            << "seed " << SEED << ", roster " << r << ", limit " << limit << ": " << line;
      }
      log += line + (l % 3 == 0 ? "\r\n" : "\n");
    }
    ASSERT_EQ(read_fast(names, log, 1 + r % 97), read_plainly(names, log))
        << "seed " << SEED << ", roster " << r << ":\n"
        << log;
  }
}

}  // namespace
