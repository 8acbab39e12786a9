// rapimet's entry point: binds standard input, standard output and the disk,
// then hands over to the program.
#include <signal.h>
#include <unistd.h>

#include <string_view>

#include "platform/posix_file_system.h"
#include "platform/terminal.h"
#include "speedmeter/rapimet.h"

namespace {

// Ctrl-C at the Enter is the way the notice offers to leave, an ending like
// the others: exit code 0.
extern "C" void on_interrupt(int) { ::_exit(0); }

}  // namespace

int main(int argc, char** argv) {
  // A closed output pipe or a file-size limit becomes a failed write, reported,
  // instead of a silent death. Standard input stays as it is: the Enter is read
  // as a plain line.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  ::signal(SIGINT, on_interrupt);
  StandardInput keyboard;
  StandardOutput screen;
  PosixFileSystem disk;
  return run_rapimet(argc > 1 ? std::string_view(argv[1]) : std::string_view(), keyboard, screen,
                     disk);
}
