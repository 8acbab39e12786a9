// zentorio's entry point: binds the console to the terminal and the disk to
// the file system, then hands over to the shell.
#include <string_view>

#include "platform/posix_file_system.h"
#include "platform/terminal.h"
#include "shell/shell.h"
#include "shell/version.h"

int main(int argc, char** argv) {
  StandardOutput screen;
  if (argc > 1) {
    const std::string_view option = argv[1];
    if (option == "--help") {
      return screen.write(usage_text()) ? 0 : 101;
    }
    if (option == "--version") {
      return screen.write(std::string("Zentorio ") + ZENTORIO_VERSION + "\r\n") ? 0 : 101;
    }
  }
  TerminalSession terminal;
  StandardInput keyboard;
  Console console(keyboard, screen);
  PosixFileSystem disk;
  return run_zentorio(console, disk);
}
