// rapimet's entry point: binds standard input, standard output and the disk,
// then hands over to the program.
#include <signal.h>

#include <string_view>

#include "platform/posix_file_system.h"
#include "platform/terminal.h"
#include "speedmeter/rapimet.h"

int main(int argc, char** argv) {
  // A closed output pipe becomes a failed write, reported, instead of a silent
  // death. Standard input stays as it is: the Enter is read as a plain line.
  ::signal(SIGPIPE, SIG_IGN);
  StandardInput keyboard;
  StandardOutput screen;
  PosixFileSystem disk;
  return run_rapimet(argc > 1 ? std::string_view(argv[1]) : std::string_view(), keyboard, screen,
                     disk);
}
