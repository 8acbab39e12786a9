// rapimet's entry point: binds the console to the terminal and the disk to the
// file system, then hands over to the program.
#include <string_view>

#include "platform/posix_file_system.h"
#include "platform/terminal.h"
#include "speedmeter/rapimet.h"

int main(int argc, char** argv) {
  zentorio::StandardOutput screen;
  // Ctrl-C at the Enter is the way the notice offers to leave, an ending like
  // the others: exit code 0.
  zentorio::TerminalSession terminal(zentorio::InterruptEnding::with_exit_0);
  zentorio::StandardInput keyboard;
  zentorio::PosixFileSystem disk;
  return zentorio::run_rapimet(argc > 1 ? std::string_view(argv[1]) : std::string_view(), keyboard,
                               screen, disk);
}
