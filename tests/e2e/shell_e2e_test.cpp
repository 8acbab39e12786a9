// The shell of zentorio run as a user would: the menu, its rules, the
// unattended switch, the command-line options and the endings.
#include <gtest/gtest.h>

#include "process.h"
#include "temp_dir.h"
#include "transcripts.h"
#include "zentorio_run.h"

namespace zentorio {

namespace {

// Each row is compared exactly: the screen starts with the typed answer echoed back, so input 5
// then 0 gives "5", the menu again, then the ending. A row's input must reach a zero answer or run
// out, and running out ends with code 100.
TEST(ShellEndToEnd, MenuChoicesAndTheirRules) {
  struct Case {
    const char* name;
    std::string input;
    std::string screen;  // after the banner and the first menu
    int exit_code;
  };
  const Case cases[] = {
      {"zero ends", "0\r", MENU_EXIT, 0},
      {"five shows the menu again", "5\r0\r", "5\r\n" + MENU + MENU_EXIT, 0},
      {"a negative number too", "-3\r0\r", "-3\r\n" + MENU + MENU_EXIT, 0},
      {"a word counts as zero", "abc\r", "abc\r\n\r\nBye bye ...\r\n", 0},
      {"what follows the number is ignored", "0 xyz\r", "0 xyz\r\n\r\nBye bye ...\r\n", 0},
      {"Enter alone keeps waiting", "\r\r0\r", "\r\n\r\n" + MENU_EXIT, 0},
      {"LF line ends work too", "5\n0\n", "5\r\n" + MENU + MENU_EXIT, 0},
      {"end of input", "", "\r\nRuntime error 100 at read_number_answer.\r\n", 100},
      {"end of input after a choice", "5\r",
       "5\r\n" + MENU + "\r\nRuntime error 100 at read_number_answer.\r\n", 100},
  };
  for (const Case& c : cases) {
    // A new directory for each case, so no crobots.ini can be there to replace the menu.
    TempDir dir;
    const ProcessResult result = zentorio(dir, c.input);
    EXPECT_EQ(result.out, BANNER + MENU + c.screen) << c.name;
    EXPECT_EQ(result.exit_code, c.exit_code) << c.name;
    // This holds for the failing cases too: the runtime error text is expected on standard output.
    EXPECT_EQ(result.err, "") << c.name;
  }
}

TEST(ShellEndToEnd, AnyCrobotsIniSwitchesToTheUnattendedRun) {
  TempDir dir;
  // Empty on purpose: the file's presence alone must make the switch, whatever it holds.
  write_file(dir / "crobots.ini", "");
  const ProcessResult result = zentorio(dir, "0\r");
  // Only the start of the output is pinned; what follows an empty configuration is left open, as
  // is the exit code.
  EXPECT_EQ(result.out.substr(0, BANNER.size() + BATCH_MODE_ON.size()), BANNER + BATCH_MODE_ON);
  EXPECT_EQ(result.out.find("Quale utility"), std::string::npos);
}

TEST(ShellEndToEnd, ADirectoryNamedCrobotsIniIsNotReadAsOne) {
  TempDir dir;
  write_file(dir / "placeholder", "");
  // The name exists but is no regular file, so a bare existence check would fail this test.
  make_directory(dir / "crobots.ini");
  const ProcessResult result = zentorio(dir, "0\r");
  EXPECT_EQ(result.out, BANNER + MENU + MENU_EXIT);
  EXPECT_EQ(result.exit_code, 0);
}

TEST(ShellEndToEnd, CommandLineArgumentsAreNotRead) {
  TempDir dir;
  ProcessOptions options;
  options.cwd = dir.path();
  options.input = "0\r";
  options.args = {"--help"};
  const ProcessResult menu = run_process(binary_path("zentorio"), options);
  EXPECT_EQ(menu.out, BANNER + MENU + MENU_EXIT);
  EXPECT_EQ(menu.exit_code, 0);

  // Written only after the first run, which it would have made unattended. The second run reuses
  // the same directory and input, with only the arguments replaced.
  write_file(dir / "crobots.ini", "nohtml\r\nmissing\r\n");
  options.args = {"--version"};
  const ProcessResult unattended = run_process(binary_path("zentorio"), options);
  EXPECT_EQ(unattended.out, BANNER + BATCH_MODE_ON) << "the unattended switch still holds";
  EXPECT_EQ(unattended.exit_code, 1);
}

}  // namespace

}  // namespace zentorio
