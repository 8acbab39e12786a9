// zentorio-play on other machines: four real OpenSSH servers with their stock
// settings on loopback, each a user and home of its own, 8 runs a host, 200
// and 2,000 lines of 20 robots, each run costing a few milliseconds of CPU
// there; against one GNU parallel process running the same jobs on the same
// hosts with --basefile for cr and the robot files (at most 0.8x). Measured
// only as root, where the hosts' users can be made.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "benchmark.h"
#include "loopback_hosts.h"

using zentorio::LoopbackHosts;

namespace {

constexpr const char* HOSTS = "8/h1,8/h2,8/h3,8/h4";
constexpr int ROBOTS = 20;

void write(const std::string& path, const std::string& text) { write_text_file(path, text); }

// A directory of `lines` lines of the creator's form, 4 robots a match.
std::string prepare(const BenchContext& context, std::size_t lines) {
  const std::string dir = context.scratch_dir + "/" + std::to_string(lines);
  ::mkdir(dir.c_str(), 0755);
  std::string batch;
  std::string jobs;
  char line[160];
  std::size_t made = 0;
  for (int a = 1; a <= ROBOTS && made < lines; ++a)
    for (int b = a + 1; b <= ROBOTS && made < lines; ++b)
      for (int c = b + 1; c <= ROBOTS && made < lines; ++c)
        for (int d = c + 1; d <= ROBOTS && made < lines; ++d, ++made) {
          std::snprintf(line, sizeof line, "crobots -m1 -l200000 r%02d.r r%02d.r r%02d.r r%02d.r",
                        a, b, c, d);
          batch += std::string(line) + " <cr >>crobots.log\n";
          jobs += std::string(line) + " <cr\n";
        }
  for (int r = 1; r <= ROBOTS; ++r) {
    char robot[32];
    std::snprintf(robot, sizeof robot, "/r%02d.r", r);
    write(dir + robot, "/* a robot */\n");
  }
  write(dir + "/cr", "");
  // One match of the line's four robots, as the simulator prints it.
  write(dir + "/run.txt",
        "\nMatch      1:  cycles = 1000:\n  Cumulative score:\n   (1){1}: wins=1 ties=0  \t   "
        "(2){2}: wins=0 ties=0  \n   (3){3}: wins=0 ties=0  \t   (4){4}: wins=0 ties=0  \t\n\n");
  write(dir + "/start", batch);
  write(dir + "/jobs", jobs);
  return dir;
}

Figure on_hosts(const BenchContext& context, const LoopbackHosts& hosts, std::size_t lines) {
  const std::string dir = prepare(context, lines);
  const std::string setting =
      "PATH=\"" + hosts.bin() + ":$PATH\" PARALLEL_HOME=\"$PWD/.parallel\" ";
  std::string files = "--basefile cr";
  for (int r = 1; r <= ROBOTS; ++r) {
    char robot[32];
    std::snprintf(robot, sizeof robot, " --basefile r%02d.r", r);
    files += robot;
  }
  Figure figure;
  figure.name =
      "hosts: " + std::string(lines == 200 ? "200" : "2,000") + " lines, 4 real sshd x 8 runs";
  figure.baseline = "one GNU parallel, the same jobs, --basefile";
  figure.max_ratio = 0.8;
  measure_side_by_side(
      figure, 2,
      [&] {
        return measure_shell("rm -f start.journal crobots.log; " + setting + context.build_dir +
                                 "/zentorio-play -S " + HOSTS + " start >/dev/null 2>play.err",
                             dir);
      },
      [&] {
        return measure_shell("rm -rf results; " + setting + "parallel -S " + HOSTS +
                                 " --workdir .bench " + files +
                                 " --cleanup --results results/{#}/ < jobs >/dev/null 2>&1",
                             dir);
      });
  return figure;
}

std::vector<Figure> hosts_figures(const BenchContext& context) {
  LoopbackHosts hosts(context.build_dir + "/bench/simulator_stand_in");
  if (!hosts.why_not().empty()) {
    std::fprintf(stderr, "hosts: not measured: %s\n", hosts.why_not().c_str());
    return {};
  }
  // A short real run: one match printed after 5 ms of CPU.
  const std::string run = hosts.share(prepare(context, 200) + "/run.txt");
  for (const char* name : {"h1", "h2", "h3", "h4"}) {
    LoopbackHosts::Kind kind;
    kind.environment = "BURN_MS=5 RECORDED_RUN=" + run;
    if (!hosts.add(name, kind)) {
      std::fprintf(stderr, "hosts: not measured: %s\n", hosts.why_not().c_str());
      return {};
    }
  }
  return {on_hosts(context, hosts, 200), on_hosts(context, hosts, 2000)};
}

BenchRegistration registration("hosts", hosts_figures);

}  // namespace
