// zentorio's entry point: binds the console to the terminal and the disk to
// the file system, then hands over to the shell. The program reads no
// command-line arguments: every answer comes from the console or crobots.ini.
#include "platform/machine_clock.h"
#include "platform/posix_file_system.h"
#include "platform/terminal.h"
#include "shell/shell.h"

int main() {
  StandardOutput screen;
  TerminalSession terminal;
  StandardInput keyboard;
  Console console(keyboard, screen, machine_clock());
  PosixFileSystem disk;
  return run_zentorio(console, disk, machine_clock());
}
