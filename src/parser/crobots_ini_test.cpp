/*
 * Checks how the unattended run's settings file turns into a title, a log base and a roster. The
 * whole-file cases pass raw bytes through an in-memory disk and the real reader, so line ends and
 * length cuts are covered too. The name rule is also tested directly, without a file.
 */
#include "parser/crobots_ini.h"

#include <gtest/gtest.h>

#include <string>

#include "memory_file_system.h"

namespace zentorio {

namespace {

CrobotsIni ini_of(const std::string& bytes) {
  MemoryFileSystem disk;
  disk.files["crobots.ini"] = bytes;
  TextReader ini(disk.open_for_reading("crobots.ini"));
  return read_crobots_ini(ini);
}

// The five characters past each limit must be dropped: the surplus of an 85-character title may
// not turn up as the log base.
TEST(BatchFileTest, TheTitleAndTheLogComeFirstCutToTheirTexts) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string title;
    std::string log_base;
    std::size_t robots;
  };
  const Case cases[] = {
      {"both, then a robot", "Torneo <finale>\r\nlogs/t\r\nrook\r\n", "Torneo <finale>", "logs/t",
       1},
      {"LF line ends", "nohtml\nt\nrook\nsniper\n", "nohtml", "t", 2},
      {"cut to 80 and 79", std::string(85, 'T') + "\r" + std::string(85, 'l') + "\r",
       std::string(80, 'T'), std::string(79, 'l'), 0},
      {"no log line", "Torneo", "Torneo", "", 0},
      {"empty", "", "", "", 0},
  };
  for (const Case& c : cases) {
    const CrobotsIni ini = ini_of(c.bytes);
    EXPECT_EQ(ini.html_title, c.title) << c.name;
    EXPECT_EQ(ini.log_base, c.log_base) << c.name;
    EXPECT_EQ(ini.roster.size(), c.robots) << c.name;
  }
}

// Thirty characters are kept before ".r" is added, so the 31-character name loses its final 5. The
// byte C8 passes through unchanged.
TEST(BatchFileTest, NameLinesBecomeLowerCaseFileNames) {
  struct Case {
    const char* line;
    const char* name;
  };
  const Case cases[] = {
      {"killer", "killer.r"},
      {"KILLER", "killer.r"},
      {"Abcdefgh", "abcdefgh.r"},
      {"abcdefghijk", "abcdefghijk.r"},
      {"R\xc8x 1", "r\xc8x 1.r"},
      {"Abcdefghijklmnopqrstuvwxyz1234", "abcdefghijklmnopqrstuvwxyz1234.r"},
      {"abcdefghijklmnopqrstuvwxyz12345", "abcdefghijklmnopqrstuvwxyz1234.r"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(batch_robot_name(c.line), c.name) << c.line;
  }
}

TEST(BatchFileTest, TheRobotsAreTheRestOfTheFileUpToTheHundredth) {
  std::string lines;
  for (int i = 1; i <= 150; ++i) {
    lines += "Bot" + std::to_string(i) + "\r\n";
  }
  const CrobotsIni ini =
      ini_of("nohtml\r\nt\r\nKILLER\r\n\r\nrook\nsniper_with_a_much_longer_name_x\r" + lines);
  // Stops the test here on a wrong size, since the indexes below reach 99.
  ASSERT_EQ(ini.roster.size(), MAX_ROBOTS);
  EXPECT_EQ(ini.roster[0].name, "killer.r");
  EXPECT_EQ(ini.roster[1].name, "rook.r");  // the empty line names no robot
  EXPECT_EQ(ini.roster[2].name, "sniper_with_a_much_longer_name.r");
  EXPECT_EQ(ini.roster[3].name, "bot1.r");
  // Three named robots come first, so 97 of the 150 generated ones fit.
  EXPECT_EQ(ini.roster[99].name, "bot97.r");
  EXPECT_EQ(ini.roster[99].games + ini.roster[99].wins + ini.roster[99].ties, 0u);
}

}  // namespace

}  // namespace zentorio
