// zentorio-standings run as a user runs it: the table of a recorded log, the
// files, and what it says of a log it cannot use.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "process.h"
#include "temp_dir.h"

namespace zentorio {
namespace {

ProcessResult standings(const std::vector<std::string>& args, const std::string& cwd,
                        const std::string& input = "") {
  ProcessOptions options;
  options.args = args;
  options.cwd = cwd;
  options.input = input;
  return run_process(binary_path("zentorio-standings"), options);
}

// The batch file of pairs.log: every pair of its five robots, 20 matches each.
std::string pairs_batch(const std::string& directory) {
  const std::vector<std::string> robots = {"sniper.r", "rook.r", "counter.r", "rabbit.r",
                                           "target.r"};
  std::string batch;
  for (std::size_t a = 0; a < robots.size(); ++a) {
    for (std::size_t b = a + 1; b < robots.size(); ++b) {
      batch += "crobots -m20 -l200000 " + directory + robots[a] + " " + directory + robots[b] +
               " <cr >>pairs.log\n";
    }
  }
  return batch;
}

constexpr const char* PAIRS_TABLE =
    "Standings of 5 robots: 200 matches in 10 runs, 3 a win and 1 a tie\n"
    "\n"
    "Pos  Robot       Games    Wins    Ties  Losses   Points  Eff. %  95 % interval  Above next\n"
    "  1  sniper.r       80      77       0       3      231   96.25  [ 91.5, 100.0]     100.0 %\n"
    "  2  counter.r      80      60       0      20      180   75.00  [ 68.8,  81.2]     100.0 %\n"
    "  3  rook.r         80      43       0      37      129   53.75  [ 49.0,  58.5]     100.0 %\n"
    "  4  rabbit.r       80       0      20      60       20    8.33  [  6.0,  10.7]      50.0 %"
    "  ~ not separated from 5\n"
    "  5  target.r       80       0      20      60       20    8.33  [  6.0,  10.7]\n"
    "Settled (95 %): places 1, 2, 3; a replay of the matches would often change the others.\n"
    "\n"
    "Head to head: the share (percent) of the points the row's robot took in its matches with "
    "the column's\n"
    "                  1    2    3    4    5\n"
    "  1  sniper.r     -   85  100  100  100\n"
    "  2  counter.r   15    -   85  100  100\n"
    "  3  rook.r       0   15    -  100  100\n"
    "  4  rabbit.r     0    0    0    -   50\n"
    "  5  target.r     0    0    0   50    -\n";

// The table of a recorded log, the same read from the file and from standard input.
TEST(StandingsProgram, PrintsTheTableOfALogReadEitherWay) {
  TempDir dir;
  write_file(dir / "pairs.log", fixture_log("pairs.log"));
  const ProcessResult from_file = standings({"pairs.log"}, dir.path());
  EXPECT_EQ(from_file.exit_code, 0) << from_file.err;
  EXPECT_EQ(from_file.out, PAIRS_TABLE);
  EXPECT_EQ(from_file.err, "");
  const ProcessResult from_input = standings({"-"}, dir.path(), fixture_log("pairs.log"));
  EXPECT_EQ(from_input.exit_code, 0);
  EXPECT_EQ(from_input.out, PAIRS_TABLE);
  // With the batch file, the names as it writes them and the games it plans.
  write_file(dir / "start", pairs_batch("bots/"));
  const ProcessResult batch = standings({"--batch", "start", "pairs.log"}, dir.path());
  EXPECT_EQ(batch.exit_code, 0) << batch.err;
  EXPECT_NE(batch.out.find("  1  bots/sniper.r       80      77"), std::string::npos) << batch.out;
  EXPECT_EQ(batch.out.find("Partial"), std::string::npos);
}

// The scoring rule changes the order, which stays the menu parser's; robots
// whose places under the other rules differ by a tie-break alone are not
// said (rabbit.r and target.r, no wins each, tie counting wins alone).
TEST(StandingsProgram, KeepsTheParsersOrderUnderAnotherScoringRule) {
  TempDir dir;
  write_file(dir / "quads.log", fixture_log("quads.log"));
  for (const char* rule : {"1,0", "3,1"}) {
    const ProcessResult result = standings({"--points", rule, "quads.log"}, dir.path());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out.find("Under other scoring rules"), std::string::npos) << result.out;
  }
  const ProcessResult wins = standings({"--points", "1,0", "quads.log"}, dir.path());
  EXPECT_NE(wins.out.find("\n  4  rabbit.r       40       0       0      40        0"),
            std::string::npos)
      << wins.out;
}

// The files: CSV rows and pairs, JSON, each name shown as UTF-8 and escaped.
TEST(StandingsProgram, WritesTheFilesWithNamesShownSafely) {
  TempDir dir;
  // A name of eight bytes, as long as rabbit.r, so the log's columns stay put:
  // a quote, a '<' and a Latin-1 byte that is not UTF-8.
  const std::string odd =
      "r\"<\xE9"
      "bb.r";
  std::string log = fixture_log("pairs.log");
  for (std::size_t at = log.find("rabbit.r"); at != std::string::npos;
       at = log.find("rabbit.r", at + 1)) {
    log.replace(at, 8, odd);
  }
  write_file(dir / "odd.log", log);
  const ProcessResult result = standings(
      {"--csv", "out.csv", "--json", "out.json", "--html", "out.html", "odd.log"}, dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string shown =
      "r\"<\xC3\xA9"
      "bb.r";
  const std::string csv = read_file(dir / "out.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n') + 1),
            "position,robot,games,wins,ties,losses,points,efficiency,interval_low,"
            "interval_high,above_next,planned_games\r\n");
  EXPECT_NE(csv.find("\r\n4,\"r\"\"<\xC3\xA9"
                     "bb.r\",80,0,20,60,20,8.3333,"),
            std::string::npos)
      << csv;
  EXPECT_NE(read_file(dir / "out-pairs.csv")
                .find("\"r\"\"<\xC3\xA9"
                      "bb.r\",\"target.r\",20,50.0000,"),
            std::string::npos);
  const nlohmann::json json = nlohmann::json::parse(read_file(dir / "out.json"));
  ASSERT_EQ(json["robots"].size(), 5u);
  EXPECT_EQ(json["robots"][0]["name"], "sniper.r");
  EXPECT_EQ(json["robots"][3]["name"], shown);
  EXPECT_EQ(json["robots"][0]["interval"].size(), 2u);
  EXPECT_TRUE(json["robots"][4]["above_next"].is_null());
  EXPECT_DOUBLE_EQ(json["robots"][3]["above_next"].get<double>(), 0.5);
  EXPECT_EQ(json["pairs"].size(), 10u);
  EXPECT_EQ(json["pairs"][0]["robots"][0], "sniper.r");
  EXPECT_EQ(json["pairs"][0]["matches"], 20);
  const std::string html = read_file(dir / "out.html");
  EXPECT_NE(html.find("r&quot;&lt;\xC3\xA9"
                      "bb.r"),
            std::string::npos);
  EXPECT_EQ(html.find(odd), std::string::npos);
  EXPECT_EQ(html.find("<\xC3\xA9"), std::string::npos);
}

// What a log it cannot use gives: a message, a defined exit code, and no file.
TEST(StandingsProgram, RefusesWhatItCannotUse) {
  TempDir dir;
  write_file(dir / "empty.log", "no match here\n");
  write_file(dir / "notes", "echo hi\n");
  std::string binary = fixture_log("pairs.log");
  binary.insert(binary.size() / 2, std::string("\0\x01\x02\0", 4));
  write_file(dir / "binary.log", binary);
  const std::string quads = fixture_log("quads.log");
  write_file(dir / "cut.log", quads.substr(0, quads.rfind("   (3)")));  // half a match
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* says;
  };
  const Case cases[] = {
      {{"-h"}, 0, ""},
      {{}, 2, "no log given"},
      {{"--frobnicate", "x.log"}, 2, "unknown option --frobnicate"},
      {{"--points", "3", "x.log"}, 2, "--points takes WIN,TIE"},
      {{"--points", "1,2", "x.log"}, 2, "--points takes WIN,TIE"},
      {{"--watch", "10", "--html", "x.html", "x.log"}, 2, "--watch needs --batch"},
      {{"missing.log", "--json", "out.json"}, 1, "cannot open the log missing.log"},
      {{"empty.log", "--json", "out.json"}, 1, "the logs hold no whole match"},
      {{"binary.log", "--json", "out.json"}, 1, "no simulator log holds (NUL)"},
      {{"--batch", "missing", "empty.log"}, 1, "cannot open the batch file missing"},
      {{"--batch", "notes", "empty.log"}, 1, "notes: line 1 is not a simulator line"},
      {{"cut.log"}, 0, "A run at the end of a log is not whole"},
  };
  for (const Case& c : cases) {
    const ProcessResult result = standings(c.args, dir.path());
    EXPECT_EQ(result.exit_code, c.exit_code) << c.args.size() << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << c.says << ": " << result.err;
  }
  EXPECT_FALSE(file_exists(dir / "out.json"));  // only the binary log's figures were written
  // No match, no table: not a table of zeros whose every place is "settled".
  EXPECT_EQ(standings({"empty.log"}, dir.path()).out, "");
  // One run is said as one.
  write_file(dir / "one.log", quads.substr(0, quads.find("Match      1:", 2)));
  EXPECT_EQ(standings({"one.log"}, dir.path())
                .out.rfind("Standings of 4 robots: 10 matches in 1 run, ", 0),
            0u);
  const ProcessResult help = standings({"-h"}, dir.path());
  EXPECT_EQ(help.out.rfind("Usage: zentorio-standings", 0), 0u);
}

// A file to write that is a file read (the log, the batch file, its journal,
// by name or through a link) or that two options name is refused before
// anything is written: a page written over the log loses the tournament.
TEST(StandingsProgram, RefusesToWriteOverWhatItReads) {
  TempDir dir;
  const std::string log = fixture_log("pairs.log");
  write_file(dir / "pairs.log", log);
  write_file(dir / "start", pairs_batch(""));
  write_file(dir / "start.journal", "kept\n");
  ASSERT_EQ(symlink("pairs.log", (dir / "link.html").c_str()), 0);
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--html", "pairs.log", "pairs.log"}, "--html pairs.log would be written over the log"},
      {{"--json", "./pairs.log", "pairs.log"}, "--json ./pairs.log would be written over the log"},
      {{"--html", "link.html", "pairs.log"}, "--html link.html would be written over the log"},
      {{"--batch", "start", "--csv", "start", "pairs.log"}, "over the batch file start"},
      {{"--batch", "start", "--html", "start.journal", "pairs.log"}, "over the play's journal"},
      {{"--csv", "x.csv", "--json", "x.csv", "pairs.log"}, "--json and --csv name the same file"},
      {{"--csv", "x.csv", "--html", "x-pairs.csv", "pairs.log"},
       "--html and --csv (its pairs) name the same file"},
  };
  for (const Case& c : cases) {
    const ProcessResult result = standings(c.args, dir.path());
    EXPECT_EQ(result.exit_code, 2) << c.says << ": " << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << c.says << ": " << result.err;
  }
  EXPECT_EQ(read_file(dir / "pairs.log"), log);
  EXPECT_EQ(read_file(dir / "start"), pairs_batch(""));
  EXPECT_EQ(read_file(dir / "start.journal"), "kept\n");
  EXPECT_FALSE(file_exists(dir / "x.csv"));
}

}  // namespace
}  // namespace zentorio

namespace zentorio {
namespace {

// --watch while a play of the batch file runs (its lock held, as the player
// holds it): the page says it is partial, how far the play is and the time
// left that the journal gives, and refreshes itself; once the play ends the
// files are written once more, whole, and the program ends.
TEST(StandingsProgram, WatchesAPlayUntilItEnds) {
  TempDir dir;
  const std::string batch = pairs_batch("");
  write_file(dir / "start", batch);
  // The first three runs of the log are played.
  const std::string log = fixture_log("pairs.log");
  std::size_t fourth = 0;
  for (int run = 0; run < 4; ++run) {
    fourth = log.find("Match      1:", fourth + 1);
  }
  write_file(dir / "pairs.log", log.substr(0, fourth));
  ProcessOptions sum;
  sum.input = batch;
  std::string checksum = run_process("/usr/bin/cksum", sum).out;
  checksum = checksum.substr(0, checksum.find_last_not_of(" -\n") + 1);
  write_file(dir / "start.journal", "zentorio-play journal 1 " + checksum +
                                        " ;\nstart 1000 0 ;\ndone 1 ;\ndone 2 ;\ndone 3 ;\n"
                                        "progress 1600 3 ;\n");
  const int lock = ::open((dir / "start").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);

  ProcessOptions options;
  options.args = {"--batch",   "start",  "--watch",  "1",        "--html",
                  "page.html", "--json", "out.json", "pairs.log"};
  options.cwd = dir.path();
  RunningProcess watching(binary_path("zentorio-standings"), options);
  ASSERT_TRUE(eventually([&] { return file_exists(dir / "page.html"); }));
  const std::string partial = read_file(dir / "page.html");
  EXPECT_NE(partial.find("<meta http-equiv=\"refresh\" content=\"1\">"), std::string::npos);
  EXPECT_NE(partial.find("3 of 10 lines played as of "), std::string::npos) << partial;
  EXPECT_NE(partial.find("about 23 min left"), std::string::npos);
  EXPECT_NE(partial.find("</html>\n"), std::string::npos);
  const nlohmann::json json = nlohmann::json::parse(read_file(dir / "out.json"));
  EXPECT_EQ(json["partial"]["lines_played"], 3);
  EXPECT_EQ(json["robots"][0]["planned_games"], 80);

  // The play goes on: the whole log, every line done, and its end.
  write_file(dir / "pairs.log", log);
  ::close(lock);
  const ProcessResult ended = watching.finish();
  EXPECT_EQ(ended.exit_code, 0) << ended.err;
  const std::string last = read_file(dir / "page.html");
  EXPECT_EQ(last.find("Partial"), std::string::npos);
  EXPECT_EQ(last.find("http-equiv"), std::string::npos);
  EXPECT_NE(last.find("200 matches in 10 runs"), std::string::npos);
  EXPECT_NE(ended.out.find("  1  sniper.r       80      77"), std::string::npos);
}

}  // namespace
}  // namespace zentorio
