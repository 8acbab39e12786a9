// zentorio-play's figures against the disk it writes to: the journal and the
// logs are made durable (fdatasync), and that must not hold the runs back.
//   - a busy disk: the 1,820 lines of 16 robots, 4 a match, at -j 8, each run
//     burning 3 ms of CPU, while a looping dd writes to the same disk and
//     syncs, against `xargs -P 8` running the same commands into separate
//     files under the same writer (at most 1.25x);
//   - the disk's own cost: the same play with a do-nothing simulator in a
//     directory on the work disk against one on tmpfs (/dev/shm), where a
//     sync costs nothing (at most 1.1x);
//   - one run at a time: 2,000 lines at -j 1 against `sh start` (at most 1.05x).
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "benchmark.h"
#include "tournament_lines.h"

namespace {

constexpr int BUSY_ROBOTS = 16;  // 1,820 lines, 4 a match
constexpr int SOLO_ROBOTS = 20;
constexpr std::size_t SOLO_LINES = 2000;

// A run of 20 matches of four robots, "{1}" to "{4}" for the names the
// stand-in simulator fills in: about 5 KB, as a short real run.
std::string recorded_run() {
  std::string run;
  char match[512];
  for (int k = 1; k <= 20; ++k) {
    std::snprintf(match, sizeof match,
                  "\nMatch %6d:  cycles = %d:\n  Survivors:\n   (1){1}: damage=%% %d  \t\n"
                  "  Cumulative score:\n   (1){1}: wins=%d ties=0  \t   (2){2}: wins=0 ties=0  \n"
                  "   (3){3}: wins=0 ties=0  \t   (4){4}: wins=0 ties=0  \t\n",
                  k, 30000 + 97 * k, k % 100, k);
    run += match;
  }
  return run;
}

// `dir` made with the robot files, cr, the recorded run, the stand-in
// simulator as bin/crobots, the batch file `start` and the same lines as
// commands for xargs (`commands`, each into a file of its own in runs/).
std::string prepare(const BenchContext& context, const std::string& dir,
                    const std::vector<std::string>& lines) {
  make_play_directory(context, dir, recorded_run());
  std::string batch;
  std::string commands;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    batch += lines[i] + " <cr >>crobots.log\n";
    commands += lines[i] + " <cr >runs/" + std::to_string(i) + "\n";
  }
  write_text_file(dir + "/start", batch);
  write_text_file(dir + "/commands", commands);
  return dir;
}

std::string simulator_setting(const char* burn_ms) {
  return std::string("PATH=\"$PWD/bin:$PATH\" RECORDED_RUN=\"$PWD/run.txt\" BURN_MS=") + burn_ms +
         " ";
}

std::string player(const BenchContext& context, const std::string& options, const char* burn_ms) {
  return "rm -f start.journal crobots.log; " + simulator_setting(burn_ms) + context.build_dir +
         "/zentorio-play " + options + " start >/dev/null 2>&1";
}

std::string with_xargs(const char* burn_ms) {
  return "rm -rf runs; mkdir runs; " + simulator_setting(burn_ms) +
         "xargs -P 8 -d '\\n' -n 1 sh -c < commands";
}

// Another program writing to the disk of `dir` all the while, 64 MB at a
// time, each made durable: a process group of its own, ended when this goes.
class DiskWriter {
 public:
  explicit DiskWriter(const std::string& dir) {
    const std::string loop = "while :; do dd if=/dev/zero of='" + dir +
                             "/writer.out' bs=1M count=64 conv=fdatasync status=none; done";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      ::execl("/bin/sh", "sh", "-c", loop.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (pid_ > 0) ::setpgid(pid_, pid_);
    ::sleep(1);  // the writer at its pace before the first measurement
  }
  ~DiskWriter() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  DiskWriter(const DiskWriter&) = delete;
  DiskWriter& operator=(const DiskWriter&) = delete;

 private:
  pid_t pid_ = -1;
};

Figure busy_disk(const BenchContext& context) {
  const std::string dir =
      prepare(context, context.scratch_dir + "/busy", tournament(BUSY_ROBOTS, 1820));
  Figure figure;
  figure.name = "play: 1,820 lines of 3 ms, -j 8, disk busy";
  figure.baseline = "xargs -P 8, the same writer";
  figure.max_ratio = 1.25;
  const DiskWriter writer(dir);
  measure_side_by_side(
      figure, 3, [&] { return measure_shell(player(context, "-j 8", "3"), dir); },
      [&] { return measure_shell(with_xargs("3"), dir); });
  return figure;
}

Figure disk_against_memory(const BenchContext& context) {
  const std::vector<std::string> lines = tournament(BUSY_ROBOTS, 1820);
  const std::string disk = prepare(context, context.scratch_dir + "/disk", lines);
  char shm[] = "/dev/shm/zentorio-bench-XXXXXX";
  if (::mkdtemp(shm) == nullptr) return Figure{};
  const std::string memory = prepare(context, std::string(shm) + "/memory", lines);
  Figure figure;
  figure.name = "play: 1,820 lines, do-nothing, -j 8, work disk";
  figure.baseline = "the same on tmpfs (/dev/shm)";
  figure.max_ratio = 1.1;
  measure_side_by_side(
      figure, 3, [&] { return measure_shell(player(context, "-j 8", "0"), disk); },
      [&] { return measure_shell(player(context, "-j 8", "0"), memory); });
  std::system(("rm -rf '" + std::string(shm) + "'").c_str());
  return figure;
}

Figure one_at_a_time(const BenchContext& context) {
  const std::string dir =
      prepare(context, context.scratch_dir + "/solo", tournament(SOLO_ROBOTS, SOLO_LINES));
  Figure figure;
  figure.name = "play: 2,000 lines, do-nothing, -j 1";
  figure.baseline = "sh start";
  figure.max_ratio = 1.05;
  measure_side_by_side(
      figure, 3, [&] { return measure_shell(player(context, "-j 1", "0"), dir); },
      [&] {
        return measure_shell("rm -f crobots.log; " + simulator_setting("0") + "sh start", dir);
      });
  return figure;
}

std::vector<Figure> disk_figures(const BenchContext& context) {
  return {busy_disk(context), disk_against_memory(context), one_at_a_time(context)};
}

BenchRegistration registration("disk", disk_figures);

}  // namespace
