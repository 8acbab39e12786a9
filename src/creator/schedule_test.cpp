/*
 * Checks the combination count and the schedule written from it, mostly against a scripted console
 * and a disk in memory. `tournament` builds a session and already calls `count_combinations`, so a
 * test starts with the count and, for shuffled four-robot matches, the table that `write_schedule`
 * draws from. `start_file` answers the first question with yes and returns the file's text, which
 * `lines_of` and `robots_of` cut down to robot names. The later tests follow the dialogue key by
 * key, then cover a file that cannot be created, an empty schedule and a disk with no room.
 */
#include "creator/schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "memory_file_system.h"
#include "platform/posix_file_system.h"
#include "scripted_console.h"

namespace zentorio {

namespace {

// A tournament of `robots` robots named r01.r, r02.r, ... so that the order of
// the names is the order of the positions.
CreatorSession tournament(int robots, int robots_per_match, bool shuffled = false) {
  CreatorSession session;
  session.robot_count = robots;
  session.robots_per_match = robots_per_match;
  // `robots_of` relies on these figures: they must keep showing up in the lines as "-m100
  // -l200000".
  session.repetitions = 100;
  session.repetitions_text = "100";
  session.cycles = 200000;
  session.cycles_text = "200000";
  session.shuffled = shuffled;
  session.redirect_base = "crobots";
  for (int i = 1; i <= robots; ++i) {
    char name[16];
    // Two digits keep text order equal to number order up to r99.r. The hundredth robot becomes
    // r100.r, which sorts before r11.r, so the 100-robot cases check the count alone.
    std::snprintf(name, sizeof name, "r%02d.r", i);
    session.robot_names.push_back(name);
  }
  // Must come after the counts and the shuffle flag are set. A flag raised later would leave the
  // table empty, and the shuffled draw would then write no line at all.
  count_combinations(session);
  return session;
}

// The lines of a batch file, each ended by LF alone.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    EXPECT_NE(end, std::string::npos) << "a line without LF";
    // EXPECT_NE records the failure but does not leave the loop. Without the break, npos + 1 wraps
    // to 0 and the scan starts again from the first line for ever.
    if (end == std::string::npos) {
      break;
    }
    lines.push_back(text.substr(start, end - start));
    EXPECT_FALSE(lines.back().ends_with('\r')) << lines.back();
    start = end + 1;
  }
  return lines;
}

// The robots of a line, between the cycle limit and the redirection.
std::string robots_of(const std::string& line) {
  // These 23 characters must match the start of a line exactly, or the cut falls inside a robot
  // name.
  const std::size_t from = std::string("crobots -m100 -l200000 ").size();
  return line.substr(from, line.find(" <cr") - from);
}

// The batch file "start" of `session`.
std::string start_file(CreatorSession& session, std::uint64_t seed = 7) {
  ScriptedConsole console("S");
  MemoryFileSystem disk;
  write_schedule(console.console, disk, session, seed);
  // `at` throws when no "start" was written, so a missing file fails the test instead of passing
  // for an empty one.
  return disk.files.at("start");
}

// The count grows by one factor a step and stays whole: for 5 robots, 3 per match, it runs 3, 3 *
// 4 / 2 = 6, 6 * 5 / 3 = 10. The last three cases have fewer robots than a match needs and must
// give 0.
TEST(CountCombinations, IsTheBinomialCoefficient) {
  const struct {
    int robots;
    int per_match;
    std::int64_t count;
  } cases[] = {{2, 2, 1},         {4, 2, 6},      {5, 3, 10},     {5, 4, 5},
               {24, 4, 10626},    {30, 4, 27405}, {100, 2, 4950}, {100, 3, 161700},
               {100, 4, 3921225}, {1, 2, 0},      {2, 3, 0},      {3, 4, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(tournament(c.robots, c.per_match).combination_count, c.count)
        << c.robots << " robots, " << c.per_match << " per match";
  }
}

TEST(CountCombinations, TabulatesOnlyShuffledFourRobotMatches) {
  const CreatorSession shuffled = tournament(24, 4, true);
  // An assertion that stops the test, because `front`, `back` and index 1 below need a filled
  // table.
  ASSERT_EQ(shuffled.combination_table.size(), MAX_COMBINATIONS);
  EXPECT_EQ(shuffled.combination_table.front(), (Combination{1, 2, 3, 4}));
  EXPECT_EQ(shuffled.combination_table[1], (Combination{1, 2, 3, 5}));
  EXPECT_EQ(shuffled.combination_table.back(), (Combination{21, 22, 23, 24}));
  EXPECT_TRUE(std::is_sorted(shuffled.combination_table.begin(), shuffled.combination_table.end()));

  EXPECT_TRUE(tournament(24, 4, false).combination_table.empty());
  EXPECT_TRUE(tournament(24, 3, true).combination_table.empty());
  // This session does count as shuffled, but three robots form no match of four, so the loops add
  // nothing to the table.
  EXPECT_TRUE(tournament(3, 4, true).combination_table.empty());
}

TEST(WriteSchedule, LinesInTheLoopsOrder) {
  CreatorSession pairs = tournament(4, 2);
  std::vector<std::string> robots;
  for (const std::string& line : lines_of(start_file(pairs))) {
    robots.push_back(robots_of(line));
  }
  EXPECT_EQ(robots, (std::vector<std::string>{"r01.r r02.r", "r01.r r03.r", "r01.r r04.r",
                                              "r02.r r03.r", "r02.r r04.r", "r03.r r04.r"}));

  CreatorSession triples = tournament(5, 3);
  const std::vector<std::string> lines = lines_of(start_file(triples));
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines.front(), "crobots -m100 -l200000 r01.r r02.r r03.r <cr >>crobots.log");
  EXPECT_EQ(robots_of(lines[1]), "r01.r r02.r r04.r");
  // The triples begin 1-2-3, 1-2-4, 1-2-5, so index 3 is the first line where the second robot
  // moves on.
  EXPECT_EQ(robots_of(lines[3]), "r01.r r03.r r04.r");
  EXPECT_EQ(robots_of(lines.back()), "r03.r r04.r r05.r");
}

TEST(WriteSchedule, ThirtyRobotsFourPerMatchInLexicographicOrder) {
  CreatorSession session = tournament(30, 4);  // 30 robots are too many to shuffle
  const std::vector<std::string> lines = lines_of(start_file(session));
  ASSERT_EQ(lines.size(), 27405u);
  // Comparing whole lines as text works because they differ only in the robot names, which all
  // have the same width here.
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
  // A set drops duplicates, so equal sizes mean that no combination was written twice.
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size());
  EXPECT_EQ(robots_of(lines.back()), "r27.r r28.r r29.r r30.r");
}

TEST(WriteSchedule, ShuffledOrderHoldsEveryCombinationOnce) {
  CreatorSession five = tournament(5, 4, true);
  std::vector<std::string> robots;
  for (const std::string& line : lines_of(start_file(five))) {
    robots.push_back(robots_of(line));
  }
  // The draw order depends on the seed, so the names are sorted before they are compared with the
  // five expected matches.
  std::sort(robots.begin(), robots.end());
  EXPECT_EQ(robots, (std::vector<std::string>{"r01.r r02.r r03.r r04.r", "r01.r r02.r r03.r r05.r",
                                              "r01.r r02.r r04.r r05.r", "r01.r r03.r r04.r r05.r",
                                              "r02.r r03.r r04.r r05.r"}));

  CreatorSession preset = tournament(24, 4, true);
  const std::string first = start_file(preset, 7);
  // The same session can be written again: the draw empties its own copy of the table, never the
  // session's. Equal seeds must then give equal bytes.
  EXPECT_EQ(start_file(preset, 7), first);
  const std::string second = start_file(preset, 8);
  EXPECT_NE(second, first);
  std::vector<std::string> a = lines_of(first);
  std::vector<std::string> b = lines_of(second);
  EXPECT_EQ(a.size(), 10626u);
  EXPECT_FALSE(std::is_sorted(a.begin(), a.end()));
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  // Another seed may change the order of the lines but not which lines there are.
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::set<std::string>(a.begin(), a.end()).size(), a.size());
  // Every line keeps its robots in ascending order, and the unshuffled file
  // holds the same lines.
  CreatorSession ordered = tournament(24, 4, false);
  // `a` is sorted by now, while the unshuffled lines are compared just as written, so this also
  // proves that they come out in ascending order.
  EXPECT_EQ(a, lines_of(start_file(ordered)));
}

// Each case gives the keys typed, the exact text on the screen and the file that gets the lines. A
// yes or no takes a single key and is echoed as a capital letter, with Enter echoed as N; a path
// runs up to its "\r". Three robots in pairs make the three lines expected.
TEST(WriteSchedule, TheOutputDialogue) {
  const std::string save = "\r\nVuoi salvare i dati su file \"start\"  (s/N) ? ";
  const std::string new_path = "Vuoi specificare un nuovo path  (s/N) ? ";
  const std::string path_prompt = "Nuovo path per il file batch \"start\" ->  ";
  const std::string screen = "Vuoi vedere l'elenco su video   (s/N) ? ";
  // The file's lines end with LF, as a shell reads them; the screen's with CR LF.
  const std::string lines =
      "crobots -m100 -l200000 r01.r r02.r <cr >>crobots.log\n"
      "crobots -m100 -l200000 r01.r r03.r <cr >>crobots.log\n"
      "crobots -m100 -l200000 r02.r r03.r <cr >>crobots.log\n";
  const std::string listed =
      "crobots -m100 -l200000 r01.r r02.r <cr >>crobots.log\r\n"
      "crobots -m100 -l200000 r01.r r03.r <cr >>crobots.log\r\n"
      "crobots -m100 -l200000 r02.r r03.r <cr >>crobots.log\r\n";
  const std::string long_path(79, 'd');
  const struct {
    const char* name;
    std::string keys;
    std::string shown;
    std::string file;  // where the lines went; empty: to no file
  } cases[] = {
      {"start here", "S", save + "S\r\n\r\nAttendi ... OK!\r\n", "start"},
      {"lower-case s", "s", save + "S\r\n\r\nAttendi ... OK!\r\n", "start"},
      {"a directory", "NSsub/\r",
       save + "N\r\n" + new_path + "S\r\n" + path_prompt + "sub/\r\n\r\nAttendi ... OK!\r\n",
       "sub/start"},
      {"no separator is added", "NSsub\r",
       save + "N\r\n" + new_path + "S\r\n" + path_prompt + "sub\r\n\r\nAttendi ... OK!\r\n",
       "substart"},
      {"an empty path", "NS\r",
       save + "N\r\n" + new_path + "S\r\n" + path_prompt + "\r\n\r\nAttendi ... OK!\r\n", "start"},
      // "start" is kept whole even behind the longest path: the lines never
      // go into a file of another name.
      {"the longest path", "NS" + long_path + "\r",
       save + "N\r\n" + new_path + "S\r\n" + path_prompt + long_path +
           "\r\n\r\nAttendi ... OK!\r\n",
       long_path + "start"},
      {"on the screen", "NNS",
       save + "N\r\n" + new_path + "N\r\n" + screen + "S\r\n\r\nAttendi ... " + listed + "OK!\r\n",
       ""},
      {"nowhere", "NNN", save + "N\r\n" + new_path + "N\r\n" + screen + "N\r\n", ""},
      {"Enter is no", "\r\r\r", save + "N\r\n" + new_path + "N\r\n" + screen + "N\r\n", ""},
  };
  for (const auto& c : cases) {
    CreatorSession session = tournament(3, 2);
    ScriptedConsole console(c.keys);
    MemoryFileSystem disk;
    write_schedule(console.console, disk, session, 7);
    EXPECT_EQ(console.shown(), c.shown) << c.name;
    if (c.file.empty()) {
      EXPECT_TRUE(disk.files.empty()) << c.name;
    } else {
      // Has to come before the lookup below, since `operator[]` adds an empty entry for a missing
      // name and would change the size.
      EXPECT_EQ(disk.files.size(), 1u) << c.name;
      EXPECT_EQ(disk.files[c.file], lines) << c.name;
    }
    // No key may be left over: a rest would mean that a question was skipped.
    EXPECT_EQ(console.keyboard.rest(), "") << c.name;
  }
}

TEST(WriteSchedule, ABatchFileThatCannotBeCreatedEndsTheProgram) {
  CreatorSession session = tournament(3, 2);
  ScriptedConsole console("NSnodir/\r");
  MemoryFileSystem disk;
  // The disk refuses the full name, typed path plus "start", because that is the name
  // `write_schedule` opens.
  disk.uncreatable.insert("nodir/start");
  try {
    write_schedule(console.console, disk, session, 7);
    FAIL() << "the creator went on";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 1);
  }
  const std::string ending = "nodir/\r\nErrore nella creazione del file ...\r\n";
  const std::string& shown = console.shown();
  // Guards the subtraction below: with a shorter text the unsigned result would wrap and `substr`
  // would throw.
  ASSERT_GE(shown.size(), ending.size());
  EXPECT_EQ(shown.substr(shown.size() - ending.size()), ending);
}

// Two robots cannot fill a match of three. The file is still created, with no line in it, and the
// dialogue ends with "OK!" as usual.
TEST(WriteSchedule, ZeroCombinationsGiveAnEmptyFile) {
  CreatorSession session = tournament(2, 3);
  ScriptedConsole console("S");
  MemoryFileSystem disk;
  write_schedule(console.console, disk, session, 7);
  EXPECT_EQ(disk.files.at("start"), "");
  // 19 is the length of the expected ending, each CR and LF counted as one character.
  EXPECT_EQ(console.shown().substr(console.shown().size() - 19), "\r\nAttendi ... OK!\r\n");
}

// The disk of the real system, with the batch file "start" on a full device.
class FullDeviceDisk : public PosixFileSystem {
 public:
  std::unique_ptr<ByteSink> open_for_writing(const std::string& path) override {
    // On Linux /dev/full opens normally but fails every write for lack of space, so the error
    // arises while writing, not in the creation branch.
    return PosixFileSystem::open_for_writing(path == "start" ? "/dev/full" : path);
  }
};

TEST(WriteSchedule, AFullDiskIsRunTimeError101) {
  for (const bool real_device : {true, false}) {
    // 10626 lines of 65 bytes come to 690690 bytes, far beyond the 1000 left on the memory disk.
    CreatorSession session = tournament(24, 4, false);
    ScriptedConsole console("S");
    FullDeviceDisk full_device;
    MemoryFileSystem memory;
    memory.free_space = 1000;
    // The cast gives both arms the type `FileSystem`; the two disk classes have no common type
    // that the conditional could pick by itself.
    FileSystem& disk = real_device ? static_cast<FileSystem&>(full_device) : memory;
    try {
      write_schedule(console.console, disk, session, 7);
      FAIL() << "a full disk went unnoticed";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number, WRITE_ERROR) << real_device;
    }
    // "OK!" is printed only after the file is closed, so a write that fails at any point must keep
    // it off the screen.
    EXPECT_EQ(console.shown().find("OK!"), std::string::npos) << real_device;
  }
}

}  // namespace

}  // namespace zentorio
