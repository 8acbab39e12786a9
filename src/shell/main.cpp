// zentorio's entry point: binds the console to the terminal and the disk to
// the file system, then hands over to the shell. The program reads no
// command-line arguments: every answer comes from the console or crobots.ini.
#include "platform/machine_clock.h"
#include "platform/posix_file_system.h"
#include "platform/terminal.h"
#include "shell/shell.h"

int main() {
  zentorio::StandardOutput screen;
  zentorio::TerminalSession terminal;
  zentorio::StandardInput keyboard;
  zentorio::Console console(keyboard, screen, zentorio::machine_clock());
  zentorio::PosixFileSystem disk;
  return zentorio::run_zentorio(console, disk, zentorio::machine_clock());
}
