// A whole tournament as an organiser plays it: the creator writes the batch files,
// a stand-in for the simulator plays every line of them through the POSIX shell,
// the log parser reads the logs unattended through crobots.ini, and the cycles
// counter sums them. The stand-in's results follow a table of strengths that the
// test writes, so the standings are known rows; every call records its arguments,
// so the cycles are worked out here from what the simulator was really asked to play.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"
#include "temp_dir.h"
#include "transcripts.h"
#include "zentorio_run.h"

namespace zentorio {

namespace {

const std::map<std::string, int> STRENGTHS = {
    {"alpha.r", 2}, {"beta.r", 5}, {"delta.r", 3}, {"epsilon.r", 5}, {"gamma.r", 1}};

/// One call of the simulator as recorded in arguments.log.
struct SimulatorCall {
  int matches = 0;
  std::vector<std::string> robots;  // as given, directory included
};

std::vector<SimulatorCall> recorded_calls(const std::string& arguments_log) {
  std::vector<SimulatorCall> calls;
  std::istringstream lines(arguments_log);
  std::string line;
  while (std::getline(lines, line)) {
    SimulatorCall call;
    std::size_t at = 0;
    while ((at = line.find('[', at)) != std::string::npos) {
      const std::size_t end = line.find(']', at);
      const std::string argument = line.substr(at + 1, end - at - 1);
      at = end;
      if (argument.rfind("-m", 0) == 0) {
        call.matches = std::stoi(argument.substr(2));
      } else if (argument.rfind("-l", 0) != 0) {
        call.robots.push_back(argument);
      }
    }
    calls.push_back(call);
  }
  return calls;
}

/// Games and cycles of the calls: match k of a call lasts k * 1000 cycles.
std::pair<std::uint64_t, std::uint64_t> expected_cycles(const std::vector<SimulatorCall>& calls) {
  std::uint64_t games = 0, cycles = 0;
  for (const SimulatorCall& call : calls) {
    games += call.matches;
    cycles += 1000ull * call.matches * (call.matches + 1) / 2;
  }
  return {games, cycles};
}

std::string html_page_rows(const std::string& page) {
  const std::string header = "<th>Punti</th><th>Efficienza</th>\r\n";
  const std::string footer = "</table></center></body></html>\r\n";
  const std::size_t begin = page.find(header);
  if (begin == std::string::npos || page.size() < footer.size() ||
      page.compare(page.size() - footer.size(), footer.size(), footer) != 0) {
    return "(no page)";
  }
  return page.substr(begin + header.size(), page.size() - footer.size() - begin - header.size());
}

class Rehearsal : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [name, strength] : STRENGTHS) {
      write_file(dir / name, "/* a robot */\n");
      strengths += name + "\t" + std::to_string(strength) + "\n";
    }
    write_file(dir / "strengths", strengths);
    write_file(dir / "cr", "");
    make_directory(dir / "sub");
  }

  TempDir dir;
  std::string strengths;
};

TEST_F(Rehearsal, ATournamentFromBatchFilesToStandingsAndCycles) {
  // The preset over the robots found here, then manual settings with typed names
  // under a directory, hexadecimal repetitions and a batch file in sub/.
  const std::string creator_input =
      "1\r"
      "5000\r"
      "5\r"
      "S"
      "S"
      "A"
      "\r"
      "N"
      "S"
      "1\r"
      "4\r"
      "N"
      "3\r"
      "$A\r"
      "5000\r"
      "N"
      "manual\r"
      "M"
      "bots/alpha\r"
      "bots/beta\r"
      "bots/delta\r"
      "bots/gamma\r"
      "N"
      "S"
      "sub/\r"
      "0\r";
  const ProcessResult created = zentorio(dir, creator_input);
  ASSERT_EQ(created.exit_code, 0) << created.out;
  EXPECT_NE(created.out.find("Verranno generate 5 combinazioni per un totale di 1670 incontri."),
            std::string::npos);
  EXPECT_NE(created.out.find("Verranno generate 4 combinazioni per un totale di 40 incontri."),
            std::string::npos);
  EXPECT_EQ(created.out.find("Quanti Rapimet"), created.out.rfind("Quanti Rapimet"))
      << "the speed figure is asked once a program run";

  const std::string preset_batch = read_file(dir / "start");
  const std::string manual_batch = read_file(dir / "sub/start");
  const std::set<std::string> preset_lines = [&] {
    std::set<std::string> lines;
    std::istringstream in(preset_batch);
    for (std::string line; std::getline(in, line);) lines.insert(line);
    return lines;
  }();
  const std::set<std::string> combinations = {
      "crobots -m334 -l200000 alpha.r beta.r delta.r epsilon.r <cr >>crobots.log",
      "crobots -m334 -l200000 alpha.r beta.r delta.r gamma.r <cr >>crobots.log",
      "crobots -m334 -l200000 alpha.r beta.r epsilon.r gamma.r <cr >>crobots.log",
      "crobots -m334 -l200000 alpha.r delta.r epsilon.r gamma.r <cr >>crobots.log",
      "crobots -m334 -l200000 beta.r delta.r epsilon.r gamma.r <cr >>crobots.log"};
  EXPECT_EQ(preset_lines, combinations) << "every combination once, in some order";
  EXPECT_EQ(manual_batch,
            "crobots -m10 -l5000 bots/alpha.r bots/beta.r bots/delta.r <cr >>manual.log\n"
            "crobots -m10 -l5000 bots/alpha.r bots/beta.r bots/gamma.r <cr >>manual.log\n"
            "crobots -m10 -l5000 bots/alpha.r bots/delta.r bots/gamma.r <cr >>manual.log\n"
            "crobots -m10 -l5000 bots/beta.r bots/delta.r bots/gamma.r <cr >>manual.log\n");

  // Play both batch files; the stand-in records what it was asked to play.
  ASSERT_EQ(play_batch_file(dir, "start").exit_code, 0);
  const std::vector<SimulatorCall> preset_calls = recorded_calls(read_file(dir / "arguments.log"));
  ASSERT_EQ(preset_calls.size(), 5u);
  ASSERT_EQ(play_batch_file(dir, "sub/start").exit_code, 0);
  std::vector<SimulatorCall> calls = recorded_calls(read_file(dir / "arguments.log"));
  ASSERT_EQ(calls.size(), 9u);
  const std::vector<SimulatorCall> manual_calls(calls.begin() + 5, calls.end());

  // The parser, unattended, on each log in turn.
  write_file(dir / "crobots.ini",
             "Torneo di prova\r\ncrobots\r\nEPSILON\r\nalpha\r\nbeta\r\n"
             "delta\r\ngamma\r\n");
  ProcessResult parsed = zentorio(dir, "");
  EXPECT_EQ(parsed.exit_code, 0) << parsed.out;
  EXPECT_NE(parsed.out.find("Parsing file -> crobots.log...OK!\r\n"), std::string::npos);
  EXPECT_EQ(parsed.out.substr(parsed.out.size() - 15), "\r\nBye bye ...\r\n");
  const std::string preset_page = read_file(dir / "crobots.html");
  EXPECT_NE(preset_page.find("<title>Torneo di prova</title>"), std::string::npos);
  // Every robot plays 4 of the 5 calls of 334 matches; beta.r and epsilon.r,
  // the strongest, tie when they meet and win alone otherwise.
  EXPECT_EQ(html_page_rows(preset_page),
            "<tr><td>1</td><td>epsilon.r</td><td>1336</td><td>334</td><td>1002</td><td>0</"
            "td><td>2004</td><td>50,0%</td></tr>\r\n"
            "<tr><td>2</td><td>beta.r</td><td>1336</td><td>334</td><td>1002</td><td>0</"
            "td><td>2004</td><td>50,0%</td></tr>\r\n"
            "<tr><td>3</td><td>alpha.r</td><td>1336</td><td>0</td><td>0</td><td>1336</td><td>0</"
            "td><td>0,0%</td></tr>\r\n"
            "<tr><td>4</td><td>delta.r</td><td>1336</td><td>0</td><td>0</td><td>1336</td><td>0</"
            "td><td>0,0%</td></tr>\r\n"
            "<tr><td>5</td><td>gamma.r</td><td>1336</td><td>0</td><td>0</td><td>1336</td><td>0</"
            "td><td>0,0%</td></tr>\r\n");
  // beta.r and epsilon.r tie on points: they stay in the order of crobots.ini.
  EXPECT_NE(preset_page.find("<tr><td>1</td><td>epsilon.r</td><td>1336</td><td>334</td>"
                             "<td>1002</td><td>0</td><td>2004</td><td>50,0%</td></tr>"),
            std::string::npos);

  write_file(dir / "crobots.ini",
             "Girone manuale\r\nmanual\r\nalpha\r\nbeta\r\ndelta\r\ngamma\r\n");
  parsed = zentorio(dir, "");
  EXPECT_EQ(parsed.exit_code, 0) << parsed.out;
  // Three of the four calls of 10 matches each: beta.r wins the three it plays,
  // delta.r the one without it.
  EXPECT_EQ(html_page_rows(read_file(dir / "manual.html")),
            "<tr><td>1</td><td>beta.r</td><td>30</td><td>30</td><td>0</td><td>0</td><td>90</"
            "td><td>100,0%</td></tr>\r\n"
            "<tr><td>2</td><td>delta.r</td><td>30</td><td>10</td><td>0</td><td>20</td><td>30</"
            "td><td>33,3%</td></tr>\r\n"
            "<tr><td>3</td><td>alpha.r</td><td>30</td><td>0</td><td>0</td><td>30</td><td>0</"
            "td><td>0,0%</td></tr>\r\n"
            "<tr><td>4</td><td>gamma.r</td><td>30</td><td>0</td><td>0</td><td>30</td><td>0</"
            "td><td>0,0%</td></tr>\r\n");
  EXPECT_NE(read_file(dir / "manual.html").find("<td>beta.r</td><td>30</td><td>30</td>"),
            std::string::npos)
      << "a robot named with a directory in the log (/beta.r) is credited";

  // The cycles counter over both logs, with running totals after the second.
  ASSERT_EQ(std::remove((dir / "crobots.ini").c_str()), 0);
  const ProcessResult counted = zentorio(dir, "3\rcrobots\rSmanual\rN0\r");
  EXPECT_EQ(counted.exit_code, 0);
  const auto [preset_games, preset_cycles] = expected_cycles(preset_calls);
  const auto [manual_games, manual_cycles] = expected_cycles(manual_calls);
  const auto [all_games, all_cycles] = expected_cycles(calls);
  const std::string screen =
      "3\r\n"
      "\r\nInserisci il path e il file di LOG senza estensione -> crobots\r\n"
      "Lettura crobots.log ...OK\r\n\r\n"
      "Partite giocate         -> " +
      std::to_string(preset_games) +
      "\r\n"
      "Media cicli per partita -> " +
      std::to_string(preset_cycles / preset_games) +
      "\r\n\r\n"
      "\r\nAltro file [S]i/[n]o ? -> S\r\n"
      "\r\nInserisci il path e il file di LOG senza estensione -> manual\r\n"
      "Lettura manual.log ...OK\r\n\r\n"
      "Partite giocate         -> " +
      std::to_string(manual_games) +
      "\r\n"
      "Media cicli per partita -> " +
      std::to_string(manual_cycles / manual_games) +
      "\r\n\r\n"
      "Partite globali giocate         -> " +
      std::to_string(all_games) +
      "\r\n"
      "Media globale cicli per partita -> " +
      std::to_string(all_cycles / all_games) +
      "\r\n"
      "\r\nAltro file [S]i/[n]o ? -> N\r\n"
      "\r\nOK!\r\n";
  EXPECT_EQ(counted.out, BANNER + MENU + screen + MENU + MENU_EXIT);
  EXPECT_EQ(all_games, 1710u);
}

}  // namespace

}  // namespace zentorio
