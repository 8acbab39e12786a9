// The cycles counter run as a user would, through menu choice 3 of the real
// zentorio: recorded logs, running totals, the other-file question and what
// the counter shows when a log cannot be opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process.h"
#include "temp_dir.h"
#include "transcripts.h"
#include "zentorio_run.h"

namespace zentorio {

namespace {

// Ends in a slash, so a test only adds a log's name and ".log". ZENTORIO_FIXTURES_DIR has to be
// defined when this file is compiled.
const std::string FIXTURE_LOGS = std::string(ZENTORIO_FIXTURES_DIR) + "/logs/";

// The name prompt with the typed name echoed, and what follows up to the figures.
std::string reading(const std::string& typed) {
  return "\r\nInserisci il path e il file di LOG senza estensione -> " + typed + "\r\nLettura " +
         typed + ".log ...OK\r\n\r\n";
}

// The figures come in as text, so a test states the exact digits it expects and no rounding is
// repeated here. The closing blank line belongs to this block, and other_file puts one more line
// end of its own in front of the question.
std::string file_figures(const std::string& games, const std::string& average) {
  return "Partite giocate         -> " + games + "\r\nMedia cicli per partita -> " + average +
         "\r\n\r\n";
}

// Shown from the second log of a choice onwards, after that log's own figures; a choice that reads
// one log has no such block. The average is weighted by games: 10 games of 1500 and 30 of 2500
// make (15000 + 75000) / 40 = 2250, not the 2000 halfway between the two averages.
std::string running_totals(const std::string& games, const std::string& average) {
  return "Partite globali giocate         -> " + games + "\r\nMedia globale cicli per partita -> " +
         average + "\r\n";
}

std::string other_file(const std::string& echo) {
  return "\r\nAltro file [S]i/[n]o ? -> " + echo + "\r\n";
}

const std::string COUNTER_DONE = "\r\nOK!\r\n";

// A log of `games` matches of `cycles` each, in the simulator's own line shapes.
std::string simulated_log(int games, int cycles) {
  // The match number is right-aligned in six places, so games must stay below 1000000: with a
  // seventh digit the unsigned 6 - number.size() would wrap around. Match 10 gets four spaces of
  // padding. As all matches last equally long, the average a test expects is simply the cycles
  // passed in.
  std::string log = "\n";
  for (int i = 1; i <= games; ++i) {
    const std::string number = std::to_string(i);
    log += "Match " + std::string(6 - number.size(), ' ') + number +
           ":  cycles = " + std::to_string(cycles) +
           ":\n  Survivors:\n   (1)      sniper.r: damage=% 85  \t\n  Cumulative score:\n"
           "   (1)      sniper.r: wins=" +
           number + " ties=0  \t   (2)        rook.r: wins=0 ties=0  \n\n\n";
  }
  return log;
}

// One choice of the counter typed at the menu: what is typed after the "3",
// and what the counter shows between the menus.
struct CounterRun {
  std::string input;
  std::string screen;
};

// Taking the array by reference lets the compiler deduce N, so a case can be added to a table with
// no count to update. The runs share the directory but are separate processes, so totals cannot
// pass from one case to the next.
template <std::size_t N>
void expect_counter_runs(const TempDir& dir, const CounterRun (&runs)[N]) {
  for (const CounterRun& run : runs) {
    // The input of a run has to end with N. Without it the question would take the "0" meant for
    // the menu as its answer, and a key other than N or n asks for one more log.
    const ProcessResult result = zentorio(dir, "3\r" + run.input + "0\r");
    EXPECT_EQ(result.out, BANNER + MENU + "3\r\n" + run.screen + COUNTER_DONE + MENU + MENU_EXIT)
        << run.input;
    EXPECT_EQ(result.exit_code, 0) << run.input;
  }
}

TEST(CyclesCounterEndToEnd, RecordedLogsOneByOneAndTogether) {
  TempDir dir;
  for (const char* name : {"pairs", "quads", "paths"}) {
    write_file(dir / (std::string(name) + ".log"), read_file(FIXTURE_LOGS + name + ".log"));
  }
  const CounterRun cases[] = {
      {"pairs\rN", reading("pairs") + file_figures("200", "46351") + other_file("N")},
      {"quads\rN", reading("quads") + file_figures("50", "50665") + other_file("N")},
      {"paths\rN", reading("paths") + file_figures("50", "44057") + other_file("N")},
      {"pairs\rSquads\rSpaths\rN",
       reading("pairs") + file_figures("200", "46351") + other_file("S") + reading("quads") +
           file_figures("50", "50665") + running_totals("250", "47214") + other_file("S") +
           reading("paths") + file_figures("50", "44057") + running_totals("300", "46688") +
           other_file("N")},
  };
  expect_counter_runs(dir, cases);
}

TEST(CyclesCounterEndToEnd, RunningTotalsAndFilesWithoutGames) {
  TempDir dir;
  write_file(dir / "ten.log", simulated_log(10, 1500));
  write_file(dir / "thirty.log", simulated_log(30, 2500));
  write_file(dir / "empty.log", "");
  write_file(dir / "nogames.log", "  Survivors:\r\n  Cumulative score:\r\n");
  // A log without games reports an average of 0, although there is nothing to divide by, and adds
  // nothing to the totals: after empty and nogames, ten brings them to 10 games and 1500. The
  // totals block appears after the second log even when it has only zeros to show.
  const CounterRun cases[] = {
      {"ten\rSthirty\rN", reading("ten") + file_figures("10", "1500") + other_file("S") +
                              reading("thirty") + file_figures("30", "2500") +
                              running_totals("40", "2250") + other_file("N")},
      {"nogames\rN", reading("nogames") + file_figures("0", "0") + other_file("N")},
      {"empty\rSnogames\rSten\rN",
       reading("empty") + file_figures("0", "0") + other_file("S") + reading("nogames") +
           file_figures("0", "0") + running_totals("0", "0") + other_file("S") + reading("ten") +
           file_figures("10", "1500") + running_totals("10", "1500") + other_file("N")},
  };
  expect_counter_runs(dir, cases);
}

TEST(CyclesCounterEndToEnd, EachChoiceOfTheMenuStartsFromZeroTotals) {
  TempDir dir;
  write_file(dir / "ten.log", simulated_log(10, 1500));
  write_file(dir / "thirty.log", simulated_log(30, 2500));
  // If the totals outlived the first choice, the second would also show a block of 40 games and
  // 2250 cycles; the expected text has none.
  const ProcessResult result = zentorio(dir, "3\rten\rN3\rthirty\rN0\r");
  const std::string first = reading("ten") + file_figures("10", "1500") + other_file("N");
  const std::string second = reading("thirty") + file_figures("30", "2500") + other_file("N");
  EXPECT_EQ(result.out, BANNER + MENU + "3\r\n" + first + COUNTER_DONE + MENU + "3\r\n" + second +
                            COUNTER_DONE + MENU + MENU_EXIT);
  EXPECT_EQ(result.exit_code, 0);
}

TEST(CyclesCounterEndToEnd, OnlyNEndsTheOtherFileQuestion) {
  TempDir dir;
  write_file(dir / "ten.log", simulated_log(10, 1500));
  struct Case {
    std::string key;
    std::string echo;
  };
  const Case cases[] = {
      {"\r", "S"}, {"S", "S"}, {"s", "S"}, {"x", "S"},
      {" ", "S"},  {"1", "S"}, {"N", "N"}, {"n", "N"},
  };
  for (const Case& c : cases) {
    // An S echo means that the program goes on to ask for a second log, so the input must supply a
    // name and then an N. The same log is counted again, which gives 20 games at an unchanged
    // average of 1500.
    const bool again = c.echo == "S";
    const std::string input = "3\rten\r" + c.key + (again ? "ten\rN" : "") + "0\r";
    std::string screen = reading("ten") + file_figures("10", "1500") + other_file(c.echo);
    if (again) {
      screen += reading("ten") + file_figures("10", "1500") + running_totals("20", "1500") +
                other_file("N");
    }
    const ProcessResult result = zentorio(dir, input);
    EXPECT_EQ(result.out, BANNER + MENU + "3\r\n" + screen + COUNTER_DONE + MENU + MENU_EXIT)
        << testing::PrintToString(c.key);
    EXPECT_EQ(result.exit_code, 0) << testing::PrintToString(c.key);
  }
}

// The ways a log name fails to open, common to every reader of logs, are in
// the failure sweep; here what only the counter does.
TEST(CyclesCounterEndToEnd, ALogThatCannotBeOpenedEndsTheProgram) {
  TempDir dir;
  write_file(dir / "ten.log", simulated_log(10, 1500));
  // ".log" is cut off a name of 79 characters.
  const std::string long_name(79, 'a');
  // The file exists under its full name, so it is the cut name that fails to open, not a missing
  // log. The slash binds before the plus, so ".log" is appended to the finished path.
  write_file(dir / long_name + ".log", simulated_log(10, 1500));
  const ProcessResult cut = zentorio(dir, "3\r" + long_name + "\r0\r");
  EXPECT_EQ(cut.out, BANNER + MENU +
                         "3\r\n\r\nInserisci il path e il file di LOG senza estensione -> " +
                         long_name + "\r\nErrore nell'apertura del file " + long_name +
                         "\r\nProgramma terminato ...\r\n");
  EXPECT_EQ(cut.exit_code, 1);

  // The first file's figures stay on the screen when the second cannot be opened.
  const ProcessResult later = zentorio(dir, "3\rten\rSmissing\r");
  EXPECT_EQ(later.out, BANNER + MENU + "3\r\n" + reading("ten") + file_figures("10", "1500") +
                           other_file("S") +
                           "\r\nInserisci il path e il file di LOG senza estensione -> missing"
                           "\r\nErrore nell'apertura del file missing.log"
                           "\r\nProgramma terminato ...\r\n");
  EXPECT_EQ(later.exit_code, 1);
}

TEST(CyclesCounterEndToEnd, EndOfInputAtTheOtherFileQuestion) {
  TempDir dir;
  write_file(dir / "ten.log", simulated_log(10, 1500));
  // The input stops where the question waits for a key, so the prompt stands without an echo and
  // the error text starts on the next line. The exit code is the number of the run-time error.
  const ProcessResult result = zentorio(dir, "3\rten\r");
  EXPECT_EQ(result.out, BANNER + MENU + "3\r\n" + reading("ten") + file_figures("10", "1500") +
                            "\r\nAltro file [S]i/[n]o ? -> \r\n"
                            "Runtime error 100 at read_key_answer.\r\n");
  EXPECT_EQ(result.exit_code, 100);
}

}  // namespace

}  // namespace zentorio
