// A stand-in simulator for `make bench`: burns BURN_MS milliseconds of its own
// CPU time (default 50), then prints one match as the simulator does, so every
// run of a batch file costs a known amount of work and nothing else.
#include <cstdio>
#include <cstdlib>
#include <ctime>

int main() {
  const char* wanted = std::getenv("BURN_MS");
  const double seconds = (wanted ? std::atof(wanted) : 50.0) / 1000.0;
  volatile unsigned long spin = 0;
  for (;;) {
    timespec used{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    if (static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9 >= seconds) {
      break;
    }
    for (int i = 0; i < 10000; ++i) {
      spin = spin + 1;
    }
  }
  std::printf(
      "\nMatch      1:  cycles = 1000:\n  Cumulative score:\n"
      "   (1)           a.r: wins=1 ties=0  \t   (2)           b.r: wins=0 ties=0  \n\n");
  return 0;
}
