// The README's tournament walkthrough, run as written: every shell block marked
// `<!-- tested: STEP -->` is taken from README.md and run in order with /bin/sh in one
// directory of robots, the built programs and the stand-in simulator first on the
// PATH, so the README cannot drift from the programs. A step with several ways
// (`<!-- tested: play (one core) -->`) makes one walk per way, each in a fresh
// directory; every walk must end in the standings that the stand-in's rules give
// for the lines of the batch file the walk created. The crobots.ini script runs once
// more, for robot names with capitals and with bytes above 127.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "process.h"
#include "temp_dir.h"

namespace zentorio {

namespace {

/// One tested block of the README.
struct ReadmeBlock {
  std::string step;     ///< "play" of "play (one core)"
  std::string variant;  ///< "one core"; empty for a step with one way
  std::string code;     ///< the block's lines, without the fence and its indentation
};

std::vector<ReadmeBlock> tested_blocks(const std::string& readme) {
  static const std::regex marker(R"(^\s*<!-- tested: ([^()]*?)(?: \(([^)]*)\))? -->\s*$)");
  static const std::regex fence(R"(^(\s*)```sh\s*$)");
  std::vector<ReadmeBlock> blocks;
  std::istringstream lines(readme);
  std::string line;
  std::smatch match;
  while (std::getline(lines, line)) {
    if (!std::regex_match(line, match, marker)) continue;
    ReadmeBlock block{match[1], match[2], ""};
    std::getline(lines, line);
    if (!std::regex_match(line, match, fence)) {
      ADD_FAILURE() << "a tested marker for '" << block.step << "' is not followed by ```sh";
      continue;
    }
    const std::string indent = match[1];
    while (std::getline(lines, line) && line.find("```") == std::string::npos) {
      block.code += (line.rfind(indent, 0) == 0 ? line.substr(indent.size()) : line) + "\n";
    }
    blocks.push_back(block);
  }
  return blocks;
}

/// The walks: walk i takes the i-th way of every step that has several, the only
/// way of every other step, in the README's order.
std::vector<std::vector<ReadmeBlock>> walks(const std::vector<ReadmeBlock>& blocks) {
  std::map<std::string, std::size_t> ways;
  for (const ReadmeBlock& block : blocks) ++ways[block.step];
  std::size_t count = 1;
  for (const auto& [step, n] : ways) count = std::max(count, n);
  std::vector<std::vector<ReadmeBlock>> result(count);
  for (std::size_t walk = 0; walk < count; ++walk) {
    std::map<std::string, std::size_t> seen;
    for (const ReadmeBlock& block : blocks) {
      const std::size_t way = seen[block.step]++;
      if (way == std::min(walk, ways[block.step] - 1)) result[walk].push_back(block);
    }
  }
  return result;
}

std::string readme() {
  std::ifstream file(ZENTORIO_README);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

/// Runs one block with /bin/sh -e in `dir`, the built programs and the stand-in
/// simulator first on the PATH.
ProcessResult run_block(const ReadmeBlock& block, const TempDir& dir,
                        std::vector<std::pair<std::string, std::string>> env = {}) {
  const std::string path = std::string(ZENTORIO_BUILD_DIR) + ":" + ZENTORIO_STAND_IN_DIR + ":" +
                           (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
  write_file(dir / "readme-step.sh", block.code);
  ProcessOptions options;
  options.args = {"-e", dir / "readme-step.sh"};
  options.cwd = dir.path();
  options.env = std::move(env);
  options.env.push_back({"PATH", path});
  return run_process("/bin/sh", options);
}

/// The robots of the walk's directory, and the stand-in's rank of each. No name ends
/// another, so each robot's figures follow from the batch lines alone.
const std::map<std::string, int> ROBOTS = {{"alpha.r", 8},   {"beta.r", 3},  {"delta.r", 5},
                                           {"epsilon.r", 1}, {"gamma.r", 2}, {"omega.r", 6},
                                           {"theta.r", 7},   {"zeta.r", 4}};

struct Tally {
  long games = 0, wins = 0, ties = 0;
  bool operator==(const Tally&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Tally& t) {
    return out << t.games << " games, " << t.wins << " wins, " << t.ties << " ties";
  }
};

/// What the stand-in makes of every line of the batch file: in each match the robots
/// of the highest rank survive, one alone wins, several tie.
std::map<std::string, Tally> expected_tallies(const std::string& batch_file) {
  std::map<std::string, Tally> tallies;
  std::istringstream lines(batch_file);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    long matches = 0;
    std::vector<std::string> robots;
    while (words >> word) {
      if (word.rfind("-m", 0) == 0) matches = std::stol(word.substr(2));
      if (word.size() > 2 && word.ends_with(".r")) robots.push_back(word);
    }
    int best = 0;
    for (const std::string& robot : robots) best = std::max(best, ROBOTS.at(robot));
    const auto leaders = std::count_if(robots.begin(), robots.end(),
                                       [&](const std::string& r) { return ROBOTS.at(r) == best; });
    for (const std::string& robot : robots) {
      Tally& tally = tallies[robot];
      tally.games += matches;
      if (ROBOTS.at(robot) == best) (leaders == 1 ? tally.wins : tally.ties) += matches;
    }
  }
  return tallies;
}

/// The standings of the HTML page in its order: name and tally of each row.
std::vector<std::pair<std::string, Tally>> page_rows(const std::string& page) {
  static const std::regex row(
      R"(<tr><td>\d+</td><td>([^<]*)</td><td>(\d+)</td><td>(\d+)</td><td>(\d+)</td>)");
  std::vector<std::pair<std::string, Tally>> rows;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != std::sregex_iterator();
       ++it) {
    rows.push_back({(*it)[1], {std::stol((*it)[2]), std::stol((*it)[3]), std::stol((*it)[4])}});
  }
  return rows;
}

TEST(Readme, TheTournamentWalkthroughRunsAsWrittenToTheStandings) {
  const std::vector<ReadmeBlock> blocks = tested_blocks(readme());
  std::vector<std::string> steps;
  for (const ReadmeBlock& block : blocks) steps.push_back(block.step);
  for (const char* step : {"measure", "create", "play", "standings", "cycles"}) {
    EXPECT_NE(std::find(steps.begin(), steps.end(), step), steps.end())
        << "the README has no tested block for the step " << step;
  }

  for (const std::vector<ReadmeBlock>& walk : walks(blocks)) {
    TempDir dir;
    std::string strengths;
    for (const auto& [robot, rank] : ROBOTS) {
      write_file(dir / robot, "");
      strengths += robot + "\t" + std::to_string(rank) + "\n";
    }
    write_file(dir / "strengths", strengths);

    std::string ways;
    for (const ReadmeBlock& block : walk) ways += block.variant.empty() ? "" : " " + block.variant;
    SCOPED_TRACE("walk:" + (ways.empty() ? std::string(" the only one") : ways));
    std::string cycles_output;
    for (const ReadmeBlock& block : walk) {
      SCOPED_TRACE("step " + block.step + ":\n" + block.code);
      const ProcessResult result = run_block(block, dir);
      ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
      EXPECT_EQ(result.out.find("Runtime error"), std::string::npos) << result.out;
      if (block.step == "measure") {
        // The stand-in plays in well under a second, so either ending is right here.
        EXPECT_TRUE(result.out.find("Questo PC lavora a ") != std::string::npos ||
                    result.out.find("Errore, tempo non valido!") != std::string::npos)
            << result.out;
      }
      if (block.step == "cycles") cycles_output = result.out;
    }

    const std::string batch_file = read_file(dir / "start");
    const std::map<std::string, Tally> expected = expected_tallies(batch_file);
    ASSERT_EQ(expected.size(), ROBOTS.size()) << batch_file;
    const auto rows = page_rows(read_file(dir / "crobots.html"));
    ASSERT_EQ(rows.size(), ROBOTS.size());
    long matches = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].second, expected.at(rows[i].first)) << rows[i].first;
      if (i > 0) {
        const Tally& above = rows[i - 1].second;
        EXPECT_GE(3 * above.wins + above.ties, 3 * rows[i].second.wins + rows[i].second.ties);
      }
    }
    std::istringstream lines(batch_file);
    std::string line;
    while (std::getline(lines, line)) matches += std::stol(line.substr(line.find("-m") + 2));
    EXPECT_NE(cycles_output.find("Partite giocate         -> " + std::to_string(matches) + "\r\n"),
              std::string::npos)
        << cycles_output;
  }
}

// crobots.ini lower-cases its names, so a robot whose file name has capitals would
// get a row of zeros: the README's script names such robots and runs nothing. Other
// names (bytes above 127 included, which keep their case) it counts.
TEST(Readme, TheCrobotsIniScriptNamesTheRobotsWithCapitalsInPlaceOfARowOfZeros) {
  const std::vector<ReadmeBlock> blocks = tested_blocks(readme());
  const auto script = std::find_if(blocks.begin(), blocks.end(), [](const ReadmeBlock& block) {
    return block.step == "standings" && block.variant == "crobots.ini";
  });
  ASSERT_NE(script, blocks.end()) << "the README has no tested crobots.ini script";

  struct Case {
    std::string robot;  ///< played against alpha.r, and winning every match
    bool counted;
  };
  const Case cases[] = {{"Sniper3.r", false}, {"rookX.r", false}, {"\u00C9clair.r", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.robot);
    TempDir dir;
    write_file(dir / "alpha.r", "");
    write_file(dir / c.robot, "strength 9\n");
    ProcessOptions stand_in;
    stand_in.args = {"-m5", "alpha.r", c.robot};
    stand_in.cwd = dir.path();
    stand_in.stdout_path = dir / "crobots.log";
    ASSERT_EQ(run_process(std::string(ZENTORIO_STAND_IN_DIR) + "/crobots", stand_in).exit_code, 0);

    // In a UTF-8 locale, as at a user's terminal, where É is a capital too.
    const ProcessResult result = run_block(*script, dir, {{"LC_ALL", "C.UTF-8"}});
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_FALSE(file_exists(dir / "crobots.ini"));
    if (c.counted) {
      const auto rows = page_rows(read_file(dir / "crobots.html"));
      ASSERT_EQ(rows.size(), 2u) << result.out;
      EXPECT_EQ(rows[0].first, c.robot);
      EXPECT_EQ(rows[0].second, (Tally{5, 5, 0}));
    } else {
      EXPECT_EQ(result.out.find("Batch mode on"), std::string::npos) << result.out;
      EXPECT_FALSE(file_exists(dir / "crobots.html"));
      EXPECT_NE(result.out.find(c.robot + "\n"), std::string::npos) << result.out;
      EXPECT_EQ(result.out.find("alpha.r"), std::string::npos) << result.out;
      EXPECT_NE(result.out.find("choose 2 in the menu"), std::string::npos) << result.out;
    }
  }
}

}  // namespace

}  // namespace zentorio
