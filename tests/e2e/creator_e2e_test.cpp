// The batch-file creator run as a user would, from the menu: the settings
// dialogue, the robot list typed or searched, the totals and the estimate,
// and the batch file "start" with its failures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "process.h"
#include "temp_dir.h"
#include "transcripts.h"
#include "zentorio_run.h"

namespace zentorio {

namespace {

// The assertion leaves this helper alone: the test is marked as failed but runs on.
void make_dir(const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path; }

// The lines of a batch file, which end with LF alone.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Text after the last LF is not added to the lines; the check below notices it, because start
  // then stops short of the end. An empty text gives no lines and passes.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "the last line has no LF";
  EXPECT_EQ(text.find('\r'), std::string::npos);
  return lines;
}

// Looks for one unbroken piece of the screen, so an expectation joined from several prompts also
// checks their order and that nothing came between them.
bool shows(const ProcessResult& result, const std::string& text) {
  return result.out.find(text) != std::string::npos;
}

// The screen from the menu choice to the speed figure's empty line.
std::string speed_figure(const std::string& typed) {
  // The leading "1" is the echo of the menu choice, so this follows MENU directly.
  return "1\r\n\r\nQuanti Rapimet calcola il tuo PC ? " + typed + "\r\n\r\n";
}

// Ends after the echoed line, with no empty line, so that refused counts can be strung together as
// the prompt comes back.
std::string robot_count(const std::string& typed) {
  return "Numero Crobots (min. 2 - max. 100) ->  " + typed + "\r\n";
}

// The preset question and its echoed answer.
std::string preset(const char* answer) {
  // The first literal is made a std::string because two character pointers cannot be added.
  return std::string(
             "\r\nVuoi generare un file batch con le specifiche di Torneo ?\r\n"
             "a) 4 crobots in simultanea; massimo 24 crobots totali.\r\n"
             "b) 200000 cicli per incontro.\r\n"
             "c) Almeno 1000 incontri tra ciascuna coppia di crobots.\r\n"
             "d) Sequenza di incontri (semi)casuale.\r\n"
             "(S/n) ->  ") +
         answer + "\r\n";
}

// The answers to these three prompts are left out: each test adds what was typed and the line
// ends, which differ between accepted and defaulted values.
const std::string PER_MATCH = "\r\nNumero crobots in simultanea: 2, 3 o 4 ?         ->  ";
const std::string REPETITIONS = "Numero di ripetizioni per incontro (default=100) ->  ";
const std::string CYCLES = "Numero cicli per incontro (default=200000)       ->  ";
const std::string LOG_IS_CROBOTS = "Ridirezione su crobots.log (s/N) ? S\r\n\r\n";
const std::string MANUAL =
    "Elenco robots ad inserimento <M>anuale o <A>utomatico ? M\r\n\r\n"
    "Elenco robots ( non includere l'estensione <.r> )\r\n\r\n";
const std::string AUTO = "Elenco robots ad inserimento <M>anuale o <A>utomatico ? Auto\r\n";
const std::string SEARCH_PATH = "Path per la ricerca dei file con estensione .r    ->  ";
const std::string INCLUDE_PATH = "Vuoi includere il path nei nomi dei robots (s/N) ?  ->  ";
const std::string SAVE = "\r\nVuoi salvare i dati su file \"start\"  (s/N) ? ";
const std::string NEW_PATH = "Vuoi specificare un nuovo path  (s/N) ? ";
const std::string ON_SCREEN = "Vuoi vedere l'elenco su video   (s/N) ? ";
// Built from the strings above while the program starts up. Strings in one file are initialised
// from top to bottom, so this one and SAVED must stay below the parts they use.
const std::string NOWHERE = SAVE + "N\r\n" + NEW_PATH + "N\r\n" + ON_SCREEN + "N\r\n";
const std::string SAVED = SAVE + "S\r\n\r\nAttendi ... OK!\r\n";

// The robots found by a search in the current directory, not prefixed.
std::string searched(const std::vector<std::string>& names) {
  // The path is left empty and the prefix refused. The piece stops after the last name, since what
  // follows depends on the number found: an empty line when there are enough robots, a question
  // when there are too few.
  std::string shown = AUTO + SEARCH_PATH + "\r\n" + INCLUDE_PATH + "N\r\n\r\n";
  for (const std::string& name : names) {
    shown += name + "\r\n";
  }
  return shown;
}

TEST(CreatorEndToEnd, AWholeRunByteForByte) {
  TempDir dir;
  // How the script is read: menu 1, speed 5000, 4 robots, "n" to the preset, 2 a match, Enter
  // twice for the defaults, "s" for crobots.log, "m" for typed names, the four names, "s" to save,
  // and menu 0 to leave. Questions with a choice of letters take one key without Enter; the others
  // need the "\r".
  const ProcessResult result =
      zentorio(dir, "1\r5000\r4\rn2\r\r\rsmalpha\rbeta\rgamma\rdelta\rs0\r");
  // Four robots in pairs make 4*3/2 = 6 combinations, and 100 repetitions of each make 600
  // matches. The estimate of 2h 30min is 9000 seconds, or 15 a match, and the log's 210kB is
  // 0.35kB a match. Six short lines stay below one kB, hence the 0kB.
  EXPECT_EQ(result.out, BANNER + MENU + speed_figure("5000") + robot_count("4") + preset("N") +
                            PER_MATCH + "2\r\n" + REPETITIONS + "\r\n" + CYCLES + "\r\n" +
                            LOG_IS_CROBOTS + MANUAL +
                            "Crobot  n^ 1 ->  alpha\r\n"
                            "Crobot  n^ 2 ->  beta\r\n"
                            "Crobot  n^ 3 ->  gamma\r\n"
                            "Crobot  n^ 4 ->  delta\r\n"
                            "\r\n"
                            "Verranno generate 6 combinazioni per un totale di 600 incontri.\r\n"
                            "Tempo stimato : 2h 30min.\r\n"
                            "Spazio su disco necessario per il file batch  : 0kB circa\r\n"
                            "Spazio su disco necessario per il file di log : 210kB circa\r\n" +
                            SAVED + MENU + MENU_EXIT);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(read_file(dir / "start"),
            "crobots -m100 -l200000 alpha.r beta.r <cr >>crobots.log\n"
            "crobots -m100 -l200000 alpha.r gamma.r <cr >>crobots.log\n"
            "crobots -m100 -l200000 alpha.r delta.r <cr >>crobots.log\n"
            "crobots -m100 -l200000 beta.r gamma.r <cr >>crobots.log\n"
            "crobots -m100 -l200000 beta.r delta.r <cr >>crobots.log\n"
            "crobots -m100 -l200000 gamma.r delta.r <cr >>crobots.log\n");
}

TEST(CreatorEndToEnd, TheSpeedFigureIsAskedOnceAndKept) {
  TempDir dir;
  const std::string settings = "4\rn2\r\r\rsmalpha\rbeta\rgamma\rdelta\rnnn";
  // Only the first run is given a speed. If the second asked for one, it would take the robot
  // count "4" as the answer and the rest of the script would be out of step.
  const ProcessResult result = zentorio(dir, "1\r5000\r" + settings + "1\r" + settings + "0\r");
  const std::string estimate = "Tempo stimato : 2h 30min.\r\n";
  const std::size_t first = result.out.find(estimate);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(result.out.find(estimate, first + 1), std::string::npos);
  // The search starts at the first estimate, so it passes over the menu that opened the first run.
  const std::size_t second_run = result.out.find(MENU + "1\r\n", first);
  ASSERT_NE(second_run, std::string::npos);
  // The length is 3 for the echoed "1\r\n", 2 for the empty line, and then the prompt for the
  // count, which must come where the speed question stood before.
  EXPECT_EQ(result.out.substr(second_run + MENU.size(), 3 + 2 + robot_count("4").size()),
            "1\r\n\r\n" + robot_count("4"));
  EXPECT_EQ(result.out.find("Rapimet", second_run), std::string::npos);
  EXPECT_FALSE(file_exists(dir / "start"));
  EXPECT_EQ(result.exit_code, 0);
}

TEST(CreatorEndToEnd, ASpeedFigureOfZeroOrLessIsNotKept) {
  TempDir dir;
  // After "Ops!" the menu is back, and choosing 1 again brings the speed question again: that
  // shows the 0 was not stored. The same goes for -5, after which 0 leaves the program.
  const ProcessResult result = zentorio(dir, "1\r0\r1\r-5\r0\r");
  EXPECT_EQ(result.out,
            BANNER + MENU + "1\r\n\r\nQuanti Rapimet calcola il tuo PC ? 0\r\nOps!\r\n" + MENU +
                "1\r\n\r\nQuanti Rapimet calcola il tuo PC ? -5\r\nOps!\r\n" + MENU + MENU_EXIT);
  EXPECT_EQ(result.exit_code, 0);
}

TEST(CreatorEndToEnd, MalformedNumbersAreRunTimeError106) {
  // The scripts go wrong at three different prompts: the speed, the number of robots and the
  // robots per match. Repetitions and cycles are more lenient and fall back to their defaults, as
  // RepetitionsAndCyclesAsTypedOrByDefault shows.
  for (const char* input : {"1\r12abc\r", "1\r5000\rtwo\r", "1\r5000\r4\rnx\r"}) {
    TempDir dir;
    const ProcessResult result = zentorio(dir, input);
    EXPECT_EQ(result.exit_code, 106) << input;
    EXPECT_TRUE(shows(result, "\r\nRuntime error 106 at read_number_answer.\r\n")) << input;
  }
}

TEST(CreatorEndToEnd, CountsOutOfRangeAreAskedAgainAsTyped) {
  TempDir dir;
  // 65538 would be 2 if it were cut to 16 bits.
  const ProcessResult result = zentorio(dir, "1\r5000\r1\r101\r65538\r0\r-2\r2\rn5\r1\r0\r3\rx");
  // Five counts are refused before 2 is taken, then 5, 1 and 0 a match before 3 is taken. Three a
  // match passes although there are only two robots: the answer is held to the range 2 to 4, not
  // to the count given before.
  EXPECT_TRUE(shows(result, speed_figure("5000") + robot_count("1") + robot_count("101") +
                                robot_count("65538") + robot_count("0") + robot_count("-2") +
                                robot_count("2") + preset("N") + PER_MATCH + "5\r\n" + PER_MATCH +
                                "1\r\n" + PER_MATCH + "0\r\n" + PER_MATCH + "3\r\n" + REPETITIONS))
      << result.out;
  EXPECT_EQ(result.exit_code, 100);  // the script ends at the repetitions
}

TEST(CreatorEndToEnd, ThePresetRefusesTooFewAndTooManyRobots) {
  // The preset plays four at a time with at most 24 robots, so 3 and 25 are the nearest values
  // outside its range.
  const struct {
    const char* count;
    const char* message;
  } cases[] = {{"2", "Robots insufficienti !"},
               {"3", "Robots insufficienti !"},
               {"25", "Numero troppo elevato di robots !"},
               {"100", "Numero troppo elevato di robots !"}};
  for (const auto& c : cases) {
    TempDir dir;
    // Enter and an unrelated key count as yes and are echoed as "S", the capital letter in
    // "(S/n)".
    for (const char* accept : {"\r", "S", "x"}) {
      const ProcessResult result =
          zentorio(dir, std::string("1\r5000\r") + c.count + "\r" + accept);
      // The whole screen is compared, so this also checks that the program ends after the message
      // without showing the menu again, and with exit code 0.
      EXPECT_EQ(result.out, BANNER + MENU + speed_figure("5000") + robot_count(c.count) +
                                preset("S") + c.message + "\r\n")
          << c.count;
      EXPECT_EQ(result.exit_code, 0) << c.count;
    }
  }
}

TEST(CreatorEndToEnd, ThePresetPlaysFourRobotsAMatchInRandomOrder) {
  TempDir dir;
  for (const char* name : {"a.r", "b.r", "c.r", "d.r", "e.r"}) {
    write_file(dir / name, "");
  }
  const ProcessResult result = zentorio(dir, "1\r5000\r5\r\rsa\rns0\r");
  // Five robots in fours make 5 combinations, and a given pair is in 3 of them. To reach 1000
  // matches a pair, each combination needs 1000/3 rounded up, 334 repetitions: 5*334 = 1670 in
  // all, and 1002 for each pair.
  EXPECT_TRUE(
      shows(result, preset("S") + "Ridirezione su crobots.log (s/N) ? S\r\n\r\n" +
                        searched({"a.r", "b.r", "c.r", "d.r", "e.r"}) + "\r\n" +
                        "Verranno generate 5 combinazioni per un totale di 1670 incontri.\r\n"))
      << result.out;
  std::vector<std::string> lines = lines_of(read_file(dir / "start"));
  // The preset shuffles the lines, so they are sorted before they are compared.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines,
            (std::vector<std::string>{"crobots -m334 -l200000 a.r b.r c.r d.r <cr >>crobots.log",
                                      "crobots -m334 -l200000 a.r b.r c.r e.r <cr >>crobots.log",
                                      "crobots -m334 -l200000 a.r b.r d.r e.r <cr >>crobots.log",
                                      "crobots -m334 -l200000 a.r c.r d.r e.r <cr >>crobots.log",
                                      "crobots -m334 -l200000 b.r c.r d.r e.r <cr >>crobots.log"}));
}

TEST(CreatorEndToEnd, TwoRunsOfTheShuffledPresetGiveTwoOrders) {
  TempDir dir;
  for (char letter = 'a'; letter < 'a' + 24; ++letter) {
    write_file(dir / (std::string(1, letter) + ".r"), "");
  }
  make_dir(dir / "two");
  // The first run saves to "start" here. The second refuses that with "n", asks for a new path
  // with "s" and gives "two/", so both files are left to compare.
  const ProcessResult result = zentorio(dir, "1\r5000\r24\rSsa\rns1\r24\rSsa\rnnstwo/\r0\r");
  // 24 robots in fours make 10626 combinations. A pair is in 22*21/2 = 231 of them, and 1000/231
  // rounded up is 5 repetitions, hence 53130 matches.
  EXPECT_TRUE(
      shows(result, "Verranno generate 10626 combinazioni per un totale di 53130 incontri.\r\n"));
  EXPECT_EQ(result.exit_code, 0);
  const std::string first = read_file(dir / "start");
  const std::string second = read_file(dir / "two/start");
  // With 10626 lines to order, two shuffles that agree by chance are too unlikely to matter.
  EXPECT_NE(first, second);
  std::vector<std::string> a = lines_of(first);
  std::vector<std::string> b = lines_of(second);
  ASSERT_EQ(a.size(), 10626u);
  std::sort(a.begin(), a.end());
  EXPECT_EQ(a[0], "crobots -m5 -l200000 a.r b.r c.r d.r <cr >>crobots.log");
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);
  // unique finds only neighbours that are equal, so this relies on the sort above. Together with
  // the count it shows that each combination was written once.
  EXPECT_EQ(std::unique(a.begin(), a.end()), a.end());
}

TEST(CreatorEndToEnd, RepetitionsAndCyclesAsTypedOrByDefault) {
  // An accepted value is followed by an extra empty line on the screen; one replaced by the
  // default is not. Zero, negative numbers and text that is no whole number give the default.
  // Accepted values are cut to six characters, so 1234567 becomes 123456 and 20000000 becomes
  // 200000, while 0100 keeps its leading zero. "$" marks hexadecimal: $64 is 100 and $30D40 is
  // 200000. Those equal the defaults, so it is the empty line that tells they were accepted.
  const struct {
    const char* repetitions;
    const char* cycles;
    std::string shown;  // from the repetitions prompt to the log question
    const char* line_start;
  } cases[] = {
      {"", "", REPETITIONS + "\r\n" + CYCLES + "\r\n", "crobots -m100 -l200000 "},
      {"0", "-1", REPETITIONS + "0\r\n" + CYCLES + "-1\r\n", "crobots -m100 -l200000 "},
      {"abc", "2e5", REPETITIONS + "abc\r\n" + CYCLES + "2e5\r\n", "crobots -m100 -l200000 "},
      {"250", "0100", REPETITIONS + "250\r\n\r\n" + CYCLES + "0100\r\n\r\n",
       "crobots -m250 -l0100 "},
      {"1234567", "20000000", REPETITIONS + "1234567\r\n\r\n" + CYCLES + "20000000\r\n\r\n",
       "crobots -m123456 -l200000 "},
      {"$64", "$30D40", REPETITIONS + "$64\r\n\r\n" + CYCLES + "$30D40\r\n\r\n",
       "crobots -m100 -l200000 "},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const ProcessResult result = zentorio(dir, std::string("1\r5000\r2\rn2\r") + c.repetitions +
                                                   "\r" + c.cycles + "\rsmab\rcd\rs0\r");
    EXPECT_TRUE(shows(result, PER_MATCH + "2\r\n" + c.shown + LOG_IS_CROBOTS)) << c.repetitions;
    EXPECT_EQ(read_file(dir / "start"), std::string(c.line_start) + "ab.r cd.r <cr >>crobots.log\n")
        << c.repetitions;
  }
}

TEST(CreatorEndToEnd, TheLogFileAndTheManualNamesAreTakenAsTyped) {
  TempDir dir;
  // With ".r" added, 78 characters make 80, one more than the limit.
  const std::string long_name(78, 'x');
  // The directory "logs" is not created: the log's name is only written into the batch file.
  const ProcessResult result =
      zentorio(dir, "1\r5000\r4\rn4\r\r\rnlogs/Torneo\rmspot.r\r\r" + long_name + "\rmy bot\rs0\r");
  EXPECT_TRUE(shows(result,
                    "Ridirezione su crobots.log (s/N) ? N\r\n"
                    "Nuovo path e file di ridirezione (senza estensione .log) ->  "
                    "logs/Torneo\r\n\r\n" +
                        MANUAL + "Crobot  n^ 1 ->  spot.r\r\nCrobot  n^ 2 ->  \r\n"))
      << result.out;
  // A name typed with ".r" gets a second one, an empty one is ".r", a 78-character
  // one loses the "r" to the 79-character limit, and one with a blank is quoted.
  EXPECT_EQ(read_file(dir / "start"), "crobots -m100 -l200000 spot.r.r .r " + long_name +
                                          ". 'my bot.r' <cr >>logs/Torneo.log\n");
}

TEST(CreatorEndToEnd, AnEmptyLogNameAppendsToDotLog) {
  TempDir dir;
  // After "n2\r" the four Enters are the default repetitions, the default cycles, no to
  // crobots.log, and an empty name for the log. "m" then starts the typed names.
  const ProcessResult result = zentorio(dir, "1\r5000\r2\rn2\r\r\r\r\rma\rb\rs0\r");
  EXPECT_EQ(read_file(dir / "start"), "crobots -m100 -l200000 a.r b.r <cr >>.log\n");
}

TEST(CreatorEndToEnd, TheSearchFindsRobotFilesOnly) {
  TempDir dir;
  // Left out of the search are the other extensions, the hidden file and, below, a directory whose
  // name ends in ".r". ".R" counts as ".r". Names sort by byte value, capitals first, so Zeta.R
  // comes before alpha.r.
  for (const char* name :
       {"Zeta.R", "alpha.r", "Beta.r", "notes.txt", ".hidden.r", "gamma.rr", "Robots-x.r"}) {
    write_file(dir / name, "");
  }
  make_dir(dir / "dir.r");
  make_dir(dir / "Robots");
  write_file(dir / "Robots/Kill.R", "");
  write_file(dir / "Robots/spot.r", "");

  const struct {
    const char* name;
    std::string input;  // after the mode key, up to the batch file's question
    std::string shown;  // from the mode question to the announcement
    std::string line;   // the first line of "start"
  } cases[] = {
      // Sorted by the names as found, and written as found: the simulator opens them so.
      {"the current directory", "\rns",
       searched({"Beta.r", "Robots-x.r", "Zeta.R", "alpha.r"}) + "\r\n",
       "crobots -m100 -l200000 Beta.r Robots-x.r <cr >>crobots.log"},
      {"with the path, which keeps its case", "Robots/\rsss",
       AUTO + SEARCH_PATH + "Robots/\r\n" + INCLUDE_PATH +
           "S\r\n\r\nRobots/Kill.R\r\nRobots/spot.r\r\n" +
           "Numero dei robots trovati : 2\r\nVuoi continuare (s/N) ? S\r\n\r\n",
       "crobots -m100 -l200000 Robots/Kill.R Robots/spot.r <cr >>crobots.log"},
      // Without its "/" the path is the start of names in the current directory.
      {"a path without its separator", "Robots\rnss",
       AUTO + SEARCH_PATH + "Robots\r\n" + INCLUDE_PATH + "N\r\n\r\nRobots-x.r\r\n" +
           "Numero dei robots trovati : 1\r\nVuoi continuare (s/N) ? S\r\n\r\n",
       ""},
  };
  for (const auto& c : cases) {
    // Four robots are asked for. The first case finds four and goes straight on; the others find
    // fewer and need one more "s" to continue. The cases share a directory and each replaces the
    // "start" of the one before.
    const ProcessResult result = zentorio(dir, "1\r5000\r4\rn2\r\r\rsA" + c.input + "0\r");
    EXPECT_TRUE(shows(result, LOG_IS_CROBOTS + c.shown + "Verranno generate ")) << c.name << "\n"
                                                                                << result.out;
    const std::vector<std::string> lines = lines_of(read_file(dir / "start"));
    // One robot cannot make a pair, so the third case must leave the file empty although the
    // second had put a line in it.
    if (c.line.empty()) {
      EXPECT_TRUE(lines.empty()) << c.name;
    } else {
      ASSERT_FALSE(lines.empty()) << c.name;
      EXPECT_EQ(lines[0], c.line) << c.name;
    }
    EXPECT_EQ(result.exit_code, 0) << c.name;
  }
}

TEST(CreatorEndToEnd, ASearchThatFindsTooFewOrNone) {
  TempDir dir;
  make_dir(dir / "empty");
  write_file(dir / "one.r", "");
  write_file(dir / "two.r", "");
  // Five robots are asked for and at most two are found. With some found the program asks whether
  // to go on; with none it ends at once. Both ways out give exit code 1. The key "x" at the mode
  // question leads to the search just as "a" does.
  const struct {
    const char* name;
    std::string input;   // from the mode key on
    std::string ending;  // the end of the screen
    int exit_code;
  } cases[] = {
      {"fewer, and no", "a\rnn",
       "one.r\r\ntwo.r\r\nNumero dei robots trovati : 2\r\nVuoi continuare (s/N) ? N\r\n", 1},
      {"fewer, Enter is no", "a\rn\r",
       "Numero dei robots trovati : 2\r\nVuoi continuare (s/N) ? N\r\n", 1},
      {"an empty directory", "xempty/\rn", INCLUDE_PATH + "N\r\n\r\nNessun robot trovato!\r\n", 1},
      {"a directory that does not exist", "xnowhere/\rs",
       INCLUDE_PATH + "S\r\n\r\nNessun robot trovato!\r\n", 1},
  };
  for (const auto& c : cases) {
    const ProcessResult result = zentorio(dir, "1\r5000\r5\rn2\r\r\rs" + c.input);
    EXPECT_TRUE(result.out.ends_with(c.ending)) << c.name << "\n" << result.out;
    EXPECT_EQ(result.exit_code, c.exit_code) << c.name;
    EXPECT_FALSE(file_exists(dir / "start")) << c.name;
  }
}

TEST(CreatorEndToEnd, ZeroCombinationsGiveAnEmptyStartAndOk) {
  TempDir dir;
  write_file(dir / "one.r", "");
  write_file(dir / "two.r", "");
  // Three robots a match are wanted but the search finds two. The first "s" after the path's "n"
  // agrees to go on with two, the second saves.
  const ProcessResult result = zentorio(dir, "1\r5000\r3\rn3\r\r\rsa\rnss0\r");
  EXPECT_TRUE(shows(result,
                    "Numero dei robots trovati : 2\r\nVuoi continuare (s/N) ? S\r\n\r\n"
                    "Verranno generate 0 combinazioni per un totale di 0 incontri.\r\n"
                    "Tempo stimato : 0sec.\r\n"
                    "Spazio su disco necessario per il file batch  : 0kB circa\r\n"
                    "Spazio su disco necessario per il file di log : 0kB circa\r\n" +
                        SAVED + MENU))
      << result.out;
  // Checked apart from the contents, to tell an empty file from one that was not written.
  EXPECT_TRUE(file_exists(dir / "start"));
  EXPECT_EQ(read_file(dir / "start"), "");
}

TEST(CreatorEndToEnd, WhereTheLinesGo) {
  const std::string settings = "1\r5000\r2\rn2\r\r\rsma\rb\r";
  const std::string again = "1\r2\rn2\r\r\rsma\rb\r";  // the speed figure is kept
  const std::string line = "crobots -m100 -l200000 a.r b.r <cr >>crobots.log";
  const std::string file_line = line + "\n";
  {
    TempDir dir;
    make_dir(dir / "sub");
    // The path is put in front of "start" as it stands: "sub/" gives sub/start, while "sub" gives
    // substart in the current directory.
    const ProcessResult result = zentorio(dir, settings + "nssub/\r" + again + "nssub\r0\r");
    EXPECT_EQ(read_file(dir / "sub/start"), file_line);
    EXPECT_EQ(read_file(dir / "substart"), file_line);
    EXPECT_FALSE(file_exists(dir / "start"));
    EXPECT_TRUE(shows(
        result,
        NEW_PATH +
            "S\r\nNuovo path per il file batch \"start\" ->  sub\r\n\r\nAttendi ... OK!\r\n"));
  }
  {
    TempDir dir;
    write_file(dir / "start", "an old tournament\r\n");
    // The first run saves over the old file and the second sends its line to the screen. One line
    // in the file afterwards shows both that the old text went and that the second run added
    // nothing.
    const ProcessResult result = zentorio(dir, settings + "s" + again + "nns0\r");
    EXPECT_EQ(read_file(dir / "start"), file_line);  // emptied, not appended to
    EXPECT_TRUE(shows(result, SAVE + "N\r\n" + NEW_PATH + "N\r\n" + ON_SCREEN +
                                  "S\r\n\r\nAttendi ... " + line + "\r\nOK!\r\n" + MENU));
  }
  {
    TempDir dir;
    const ProcessResult result = zentorio(dir, settings + "nnn0\r");
    EXPECT_TRUE(shows(result, NOWHERE + MENU + MENU_EXIT)) << result.out;
    EXPECT_FALSE(shows(result, "Attendi"));
    EXPECT_FALSE(file_exists(dir / "start"));
    EXPECT_EQ(result.exit_code, 0);
  }
  {
    TempDir dir;
    const ProcessResult result = zentorio(dir, settings + "nsnodir/\r0\r");
    const std::string ending = "nodir/\r\nErrore nella creazione del file ...\r\n";
    // Without this the subtraction below could wrap round on a short screen, and substr would
    // throw instead of giving a readable failure.
    ASSERT_GE(result.out.size(), ending.size());
    EXPECT_EQ(result.out.substr(result.out.size() - ending.size()), ending);
    EXPECT_EQ(result.exit_code, 1);
  }
}

TEST(CreatorEndToEnd, TheTotalOfAHundredRobotsIsTrue) {
  TempDir dir;
  // Counting from 100 gives every name three digits, so byte order is number order and r199.r is
  // listed last.
  for (int i = 100; i < 200; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "r%d.r", i);
    write_file(dir / name, "");
  }
  // The last three "n" keys refuse the file, a new path and the screen, so the figures are worked
  // out without writing about 320MB of lines.
  const ProcessResult result = zentorio(dir, "1\r5000\r100\rn4\r1000\r\rsa\rnnnn0\r");
  // A hundred robots in fours make 3921225 combinations, times 1000 repetitions. That total is
  // beyond a signed 32-bit number, and the estimate, some 78 billion seconds, is beyond an
  // unsigned one. The log is again 0.35kB a match.
  EXPECT_TRUE(
      shows(result,
            "r199.r\r\n\r\n"
            "Verranno generate 3921225 combinazioni per un totale di 3921225000 incontri.\r\n"
            "Tempo stimato : 21787851h 1min.\r\n"
            "Spazio su disco necessario per il file batch  : 321540kB circa\r\n"
            "Spazio su disco necessario per il file di log : 1372428750kB circa\r\n" +
                NOWHERE))
      << result.out;
  EXPECT_EQ(result.exit_code, 0);
}

// The batch file run by a POSIX shell as it stands, with the stand-in simulator
// recording every argument it gets: each odd file name is one argument, in
// quotes in the line, and runs nothing.
TEST(CreatorEndToEnd, TheBatchFileRunsInAPosixShellWithOddNamesIntact) {
  // In single quotes a POSIX shell takes everything literally except the single quote itself. So
  // "it's.r" closes the quotes, adds an escaped quote and opens them again. plain.r needs no
  // quotes and gets none.
  const struct {
    const char* name;
    const char* word;  // as it stands in the line
  } cases[] = {
      {"plain.r", "plain.r"},
      {"my bot.r", "'my bot.r'"},
      {"it's.r", "'it'\\''s.r'"},
      {"a;touch pwned;.r", "'a;touch pwned;.r'"},
      {"a b;touch pwned.r", "'a b;touch pwned.r'"},
      {"$(touch pwned).r", "'$(touch pwned).r'"},
      {"$(touch pwned2).r", "'$(touch pwned2).r'"},
      {"`touch pwned3`.r", "'`touch pwned3`.r'"},
  };
  TempDir dir;
  std::vector<std::pair<std::string, std::string>> robots;  // in the search's order
  for (const auto& c : cases) {
    write_file(dir / c.name, "");
    robots.emplace_back(c.name, c.word);
  }
  // The pairs sort by file name, not by the quoted word, because the search orders the names as
  // found.
  std::sort(robots.begin(), robots.end());
  // The lines read their input from "cr", and the shell would not start a command whose input file
  // is missing.
  write_file(dir / "cr", "");
  // Eight robots, two a match, one match a line, the log crobots.log, the search here.
  const ProcessResult created = zentorio(dir, "1\r5000\r8\rN2\r1\r\rSA\rNS0\r");
  ASSERT_EQ(created.exit_code, 0) << created.out;

  std::string batch, calls;
  // Each robot meets those after it in the list, the order in which the batch file has them: 8*7/2
  // = 28 lines. The quoted words go into the expected file, the plain names into the expected
  // arguments.
  for (std::size_t i = 0; i < robots.size(); ++i) {
    for (std::size_t j = i + 1; j < robots.size(); ++j) {
      batch += "crobots -m1 -l200000 " + robots[i].second + " " + robots[j].second +
               " <cr >>crobots.log\n";
      calls += "[-m1][-l200000][" + robots[i].first + "][" + robots[j].first + "]\n";
    }
  }
  EXPECT_EQ(read_file(dir / "start"), batch);

  const ProcessResult played = play_batch_file(dir, "start");
  EXPECT_EQ(played.exit_code, 0) << played.err;
  // The brackets mark where each argument begins and ends, so a name split at its blank would show
  // up as two.
  EXPECT_EQ(read_file(dir / "arguments.log"), calls);
  EXPECT_NE(read_file(dir / "crobots.log").find("Match      1:"), std::string::npos);
  // These are files that "touch" would leave behind if the shell ran a command held in a name.
  for (const char* planted : {"pwned", "pwned2", "pwned3"}) {
    EXPECT_FALSE(file_exists(dir / planted)) << planted << " was run";
  }
}

}  // namespace

}  // namespace zentorio
