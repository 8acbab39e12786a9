// A stand-in simulator for `make bench`, called as the batch lines call the
// real one: `crobots -mN -lL ROBOT...`. It burns BURN_MS milliseconds of its
// own CPU time (default 0), then prints one recorded run: the file named by
// RECORDED_RUN, whose "{1}" to "{4}" it fills with the robots' names as the
// simulator prints them (from the last "/", right-aligned in 14 columns), or a
// run of one match when RECORDED_RUN is not set. `crobots -c FILE` says the
// file compiled, as the simulator's compile-only mode does. So every run of a
// batch file costs a known amount of work and passes the player's checks.
// With END_PLAY_AT_FIRST_RUN set, a run only sends the player SIGTERM.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

void burn(double seconds) {
  volatile unsigned long spin = 0;
  for (;;) {
    timespec used{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    if (static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9 >= seconds) {
      return;
    }
    for (int i = 0; i < 10000; ++i) {
      spin = spin + 1;
    }
  }
}

std::string printed(const char* robot) {
  const char* slash = std::strrchr(robot, '/');
  std::string name = slash ? slash : robot;
  if (name.size() < 14) name.insert(0, 14 - name.size(), ' ');
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "-c") == 0) {
    std::printf("%s compiled without errors\n", argv[2]);
    return 0;
  }
  // The figures of the time to the first run end the play there.
  if (std::getenv("END_PLAY_AT_FIRST_RUN") != nullptr) {
    ::kill(::getppid(), SIGTERM);
    return 1;
  }
  const char* wanted = std::getenv("BURN_MS");
  burn((wanted ? std::atof(wanted) : 0.0) / 1000.0);
  int first_robot = 1;
  while (first_robot < argc && argv[first_robot][0] == '-') ++first_robot;
  const char* recorded = std::getenv("RECORDED_RUN");
  if (recorded == nullptr) {
    std::printf(
        "\nMatch      1:  cycles = 1000:\n  Cumulative score:\n   (1)%s: wins=1 ties=0  \t   "
        "(2)%s: wins=0 ties=0  \n\n",
        printed(first_robot < argc ? argv[first_robot] : "a.r").c_str(),
        printed(first_robot + 1 < argc ? argv[first_robot + 1] : "b.r").c_str());
    return 0;
  }
  std::FILE* file = std::fopen(recorded, "rb");
  if (file == nullptr) return 1;
  std::string run;
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    run.append(buffer, got);
  std::fclose(file);
  std::string out;
  out.reserve(run.size() + 64);
  for (std::size_t i = 0; i < run.size(); ++i) {
    if (run[i] == '{' && i + 2 < run.size() && run[i + 2] == '}' && run[i + 1] >= '1' &&
        run[i + 1] <= '4') {
      const int robot = first_robot + (run[i + 1] - '1');
      out += printed(robot < argc ? argv[robot] : "?");
      i += 2;
    } else {
      out.push_back(run[i]);
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
