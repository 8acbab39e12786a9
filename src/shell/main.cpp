// zentorio's entry point: binds the console to the terminal and the disk to
// the file system, then hands over to the shell. The program reads no
// command-line arguments: every answer comes from the console or crobots.ini.
#include "platform/posix_file_system.h"
#include "platform/terminal.h"
#include "shell/shell.h"

int main() {
  StandardOutput screen;
  TerminalSession terminal;
  StandardInput keyboard;
  Console console(keyboard, screen);
  PosixFileSystem disk;
  return run_zentorio(console, disk);
}
