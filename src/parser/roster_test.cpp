/*
 * Runs both ways of building the roster as whole dialogues: a string of keys goes in, and the
 * names, the exit code and the text shown come out. In these strings \r is the Enter key that ends
 * a typed answer, while a yes/no question takes a single key, with \r choosing its default. The
 * searches run on a disk held in memory whose entries come back sorted, capitals first, and the
 * expected numbers rest on that order. A stop of the program arrives as an exception and is turned
 * into a code to compare.
 */
#include "parser/roster.h"

#include <gtest/gtest.h>

#include "memory_file_system.h"
#include "scripted_console.h"

namespace zentorio {

namespace {

std::vector<std::string> names_of(const std::vector<RobotTally>& roster) {
  std::vector<std::string> names;
  for (const RobotTally& robot : roster) {
    names.push_back(robot.name);
  }
  return names;
}

// Lets a test go on after the code under test has ended the program. An exception of another type
// is not caught and makes the test fail.
int exit_code_of(const std::function<void()>& run) {
  try {
    run();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return -1;  // returned normally
}

TEST(ManualRosterTest, AsksTheCountAgainAndTakesNamesAsTyped) {
  const std::string thirty = "Abcdefghijklmnopqrstuvwxyz1234";
  // 0, 101 and -3 lie outside 1 to 100, so the count is asked four times. The empty second name is
  // asked again under the same number, and the 31 characters typed next are echoed in full but cut
  // to 30. The second Killer is kept, because names entered by hand are not compared with each
  // other.
  ScriptedConsole screen("0\r101\r-3\r3\rKiller\r\r" + thirty + "5\rKiller\r");
  EXPECT_EQ(names_of(enter_roster_manually(screen.console)),
            (std::vector<std::string>{"Killer.r", thirty + ".r", "Killer.r"}));
  EXPECT_EQ(screen.shown(),
            "\r\nInserisci il numero di ROBOTS -> 0\r\n"
            "\r\nInserisci il numero di ROBOTS -> 101\r\n"
            "\r\nInserisci il numero di ROBOTS -> -3\r\n"
            "\r\nInserisci il numero di ROBOTS -> 3\r\n"
            "\r\nInserisci i robots SENZA l'estensione .r e SENZA PATH\r\n\r\n"
            "Robot n^ 1 -> Killer\r\n"
            "Robot n^ 2 -> \r\n"
            "Robot n^ 2 -> " +
                thirty +
                "5\r\n"
                "Robot n^ 3 -> Killer\r\n"
                "\r\nRobots totali         -> 3\r\n");
}

TEST(ManualRosterTest, CountsBeyondSixteenBitsAreAskedAgain) {
  // 65538 is 65536 + 2, so in 16 bits it would pass as a count of 2. 100 is the largest count
  // accepted, and 100 equal names fill the roster.
  std::string typed = "65538\r100\r";
  for (int i = 0; i < 100; ++i) {
    typed += "r\r";
  }
  ScriptedConsole screen(typed);
  EXPECT_EQ(enter_roster_manually(screen.console).size(), 100u);
  EXPECT_NE(screen.shown().find("-> 65538\r\n\r\nInserisci il numero di ROBOTS -> 100\r\n"),
            std::string::npos);
}

struct SearchRun {
  std::vector<std::string> names;
  std::string screen;
  int exit_code;
};

// The disk belongs to the caller and outlives the run, so one test can try several dialogues on
// the same files.
SearchRun search(MemoryFileSystem& disk, const std::string& typed) {
  ScriptedConsole screen(typed);
  std::vector<std::string> names;
  // names is set inside the run, so it stays empty when the search ends the program. The screen
  // text is read afterwards in both outcomes.
  const int code = exit_code_of([&] { names = names_of(search_roster(screen.console, disk)); });
  return {names, screen.shown(), code};
}

TEST(SearchRosterTest, KeepsNamesAsFoundAndRefusesDuplicates) {
  MemoryFileSystem disk;
  // Found by a search for *.r although it ends in .R, so the pattern ignores letter case here.
  disk.files["a/KILLER.R"] = "";
  disk.files["a/abcdefghij.r"] = "";
  disk.files["a/abcdefghijk.r"] = "";  // one letter more: another robot
  disk.files["a/rook.r"] = "";
  disk.files["a/notes.txt"] = "";
  disk.files["b/killer.r"] = "";  // letters differ from KILLER.R: another robot
  disk.files["b/rook.r"] = "";
  disk.files["b/.hidden.r"] = "";
  // A directory whose name ends in .r is taken as well, since the search asks for entries of every
  // kind.
  disk.directories.insert("b/sub.r");
  // 32 is MAX_ROBOT_NAME, so the cut removes the last letter and the extension, and both names
  // shrink to the same 32 letters.
  const std::string long_name(32, 'x');
  disk.files["c/" + long_name + "x.r"] = "";  // cut to 32 characters
  disk.files["c/" + long_name + "y.r"] = "";  // the same 32: a duplicate
  const SearchRun run = search(disk, "a/\r\rb/\r\rc/\rn");
  EXPECT_EQ(run.exit_code, -1);
  EXPECT_EQ(run.names,
            (std::vector<std::string>{"KILLER.R", "abcdefghij.r", "abcdefghijk.r", "rook.r",
                                      ".hidden.r", "killer.r", "sub.r", long_name}));
  // In b/ the number 3 appears twice: rook.r is refused under it and sub.r then takes it, because
  // only accepted names raise the count.
  EXPECT_EQ(run.screen,
            "\r\nInserisci il path completo dei Crobots -> a/\r\n"
            "CRobot n^ 1 -> KILLER.R ... OK!\r\n"
            "CRobot n^ 2 -> abcdefghij.r ... OK!\r\n"
            "CRobot n^ 3 -> abcdefghijk.r ... OK!\r\n"
            "CRobot n^ 4 -> rook.r ... OK!\r\n"
            "CRobots trovati          -> 4\r\n"
            "CRobots totali           -> 4\r\n"
            "Altri Crobots ? [S/n] -> S\r\n"
            "\r\nInserisci il path completo dei Crobots -> b/\r\n"
            "CRobot n^ 1 -> .hidden.r ... OK!\r\n"
            "CRobot n^ 2 -> killer.r ... OK!\r\n"
            "CRobot n^ 3 -> rook.r ... gia' trovato, NON valido !\r\n"
            "CRobot n^ 3 -> sub.r ... OK!\r\n"
            "CRobots trovati          -> 3\r\n"
            "CRobots totali           -> 7\r\n"
            "Altri Crobots ? [S/n] -> S\r\n"
            "\r\nInserisci il path completo dei Crobots -> c/\r\n"
            "CRobot n^ 1 -> " +
                long_name +
                " ... OK!\r\n"
                "CRobot n^ 2 -> " +
                long_name +
                " ... gia' trovato, NON valido !\r\n"
                "CRobots trovati          -> 1\r\n"
                "CRobots totali           -> 8\r\n"
                "Altri Crobots ? [S/n] -> N\r\n");
}

TEST(SearchRosterTest, TheSameDirectoryTwiceIsRefused) {
  MemoryFileSystem disk;
  disk.files["a/x.r"] = "";
  disk.files["b/y.r"] = "";
  // Only the directory typed just before is compared. The second a/ is refused, b/ then takes its
  // place, and the last a/ is searched again, where x.r is refused as a duplicate. The roster
  // already holds a robot, so finding nothing leads to the question about more robots and not to
  // the one about leaving.
  const SearchRun run = search(disk, "a/\r\ra/\r\rb/\r\ra/\rn");
  EXPECT_EQ(run.names, (std::vector<std::string>{"x.r", "y.r"}));
  EXPECT_NE(run.screen.find("Crobots -> a/\r\n"
                            "Non posso cercare nella stessa subdirectory !\r\n"
                            "I crobots devono essere tutti diversi !\r\n"
                            "CRobots trovati          -> 0\r\n"
                            "CRobots totali           -> 1\r\n"
                            "Nessun Crobot trovato !!\r\n"
                            "Altri Crobots ? [S/n] -> S\r\n"),
            std::string::npos);
  // After another directory the same text is searched again: all duplicates.
  EXPECT_NE(run.screen.find("Crobots -> a/\r\n"
                            "CRobot n^ 1 -> x.r ... gia' trovato, NON valido !\r\n"
                            "CRobots trovati          -> 0\r\n"),
            std::string::npos);
}

TEST(SearchRosterTest, NothingFoundAsksWhetherToLeave) {
  MemoryFileSystem disk;
  disk.files["a/x.r"] = "";
  // The key x is neither s nor n and counts as the default, no. The path none is searched twice
  // without complaint, because a repeated directory is refused only once the roster holds a robot.
  const SearchRun stay = search(disk, "none\rxnone\rxa/\rn");
  EXPECT_EQ(stay.names, (std::vector<std::string>{"x.r"}));
  EXPECT_NE(stay.screen.find("Crobots -> none\r\n"
                             "CRobots trovati          -> 0\r\n"
                             "CRobots totali           -> 0\r\n"
                             "Nessun Crobot trovato !!\r\n"
                             "\r\nVuoi uscire ? [s/N] -> N\r\n"
                             "\r\nInserisci il path completo dei Crobots -> none\r\n"),
            std::string::npos);
  const SearchRun leave = search(disk, "missing/\rs");
  EXPECT_EQ(leave.exit_code, 1);
  // 26 is the length of the expected ending, so the check also proves that nothing is shown after
  // the answer.
  EXPECT_EQ(leave.screen.substr(leave.screen.size() - 26), "Vuoi uscire ? [s/N] -> S\r\n");
}

TEST(SearchRosterTest, AFullRosterAsksToGoOn) {
  MemoryFileSystem disk;
  // The names run from r100.r to r194.r and leave room for five more robots. With three digits in
  // each, they sort in the order of their numbers.
  for (int i = 0; i < 95; ++i) {
    disk.files["a/r" + std::to_string(100 + i) + ".r"] = "";
  }
  for (int i = 0; i < 10; ++i) {
    disk.files["b/s" + std::to_string(i) + ".r"] = "";
  }
  disk.files["b/r100.r"] = "";  // sorted first: a duplicate, refused before the question
  // In b/ the duplicate r100.r is refused, then s0.r to s4.r raise the roster from 95 to 100. The
  // next entry, s5.r, meets a full roster and brings up the question. The answer s returns the 100
  // robots at once, without the question about more robots, so the screen ends there.
  const SearchRun go_on = search(disk, "a/\r\rb/\rs");
  EXPECT_EQ(go_on.exit_code, -1);
  ASSERT_EQ(go_on.names.size(), 100u);
  EXPECT_EQ(go_on.names[99], "s4.r");
  const std::string ending =
      "CRobot n^ 5 -> s4.r ... OK!\r\n"
      "Impossibile caricare altri crobots, risorse esaurite !\r\n"
      "Continuo ? [s/N] : -> S\r\n";
  EXPECT_EQ(go_on.screen.substr(go_on.screen.size() - ending.size()), ending);
  EXPECT_NE(go_on.screen.find("CRobot n^ 1 -> r100.r ... gia' trovato, NON valido !\r\n"
                              "CRobot n^ 1 -> s0.r ... OK!\r\n"),
            std::string::npos);
  // The same dialogue with Enter as the last key: the default is no here, and the program ends
  // with code 1.
  EXPECT_EQ(search(disk, "a/\r\rb/\r\r").exit_code, 1);
}

}  // namespace

}  // namespace zentorio
