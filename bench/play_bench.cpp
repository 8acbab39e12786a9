// zentorio-play against `sh start`, the one-core way, on a batch file of 200
// lines: with a stand-in simulator that burns 50 ms of CPU a run, the player on
// J cores (at most 8) must take at most 1.3 x the shell's time / J; with one
// that does nothing, its own cost a line must stay within 20 ms.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "benchmark.h"

namespace {

constexpr int LINES = 200;

std::vector<Figure> play_figures(const BenchContext& context) {
  const std::string& dir = context.scratch_dir;
  std::string batch;
  for (int i = 0; i < LINES; ++i) {
    batch += "crobots -m1 -l1000 a.r b.r <cr >>crobots.log\n";
  }
  write_text_file(dir + "/start", batch);
  write_text_file(dir + "/a.r", "");
  write_text_file(dir + "/b.r", "");
  write_text_file(dir + "/cr", "");
  ::mkdir((dir + "/bin").c_str(), 0755);
  ::symlink((context.build_dir + "/bench/burn_cpu").c_str(), (dir + "/bin/crobots").c_str());

  const long cores = std::max(1L, std::min(8L, ::sysconf(_SC_NPROCESSORS_ONLN)));
  const std::string jobs = std::to_string(cores);
  const std::string setting = "PATH=\"$PWD/bin:$PATH\" PARALLEL_HOME=\"$PWD/.parallel\" ";
  auto player = [&](const char* burn) {
    return measure_shell("rm -f start.journal crobots.log; BURN_MS=" + std::string(burn) + " " +
                             setting + context.build_dir + "/zentorio-play -j " + jobs +
                             " start >/dev/null",
                         dir);
  };
  auto shell = [&](const char* burn) {
    return measure_shell(
        "rm -f crobots.log; BURN_MS=" + std::string(burn) + " " + setting + "sh start", dir);
  };

  std::vector<Figure> figures;
  Figure busy;
  busy.name = "play: 200 runs of 50 ms CPU, -j " + jobs;
  busy.baseline = "sh start (one core)";
  busy.max_ratio = 1.3 / static_cast<double>(cores);
  measure_side_by_side(
      busy, 3, [&] { return player("50"); }, [&] { return shell("50"); });
  figures.push_back(busy);

  Figure idle;
  idle.name = "play: a line's own cost, do-nothing simulator";
  idle.baseline = "sh start, a line";
  idle.max_seconds = 0.020;
  measure_side_by_side(
      idle, 3, [&] { return player("0"); }, [&] { return shell("0"); });
  idle.ours.seconds /= LINES;
  idle.base.seconds /= LINES;
  figures.push_back(idle);
  return figures;
}

BenchRegistration registration("play", play_figures);

}  // namespace
