// zentorio-play's figures. The do-nothing simulator is a small program that
// prints one recorded run of about 5 KB (the first run of quads.log, its ten
// matches twice) with the line's robots in it, so every run passes the
// player's checks; the busy one burns 50 ms of CPU first.
//   - the local ceiling: 20,000 lines at -j 8 against `xargs -P 8` running the
//     same commands into separate files (at most 1.5x, and 1,000 lines a
//     second on a machine of 8 cores or more);
//   - memory: the peak of the whole play, player and every process it starts,
//     over 200,000 lines against 20,000 (at most 1.2x, under 64 MB), with runs
//     of 5 ms CPU so that the simulators are there at every sample;
//   - real work: 200 lines of 50 ms at -j 8 against 200 x 50 ms / 8 (1.1x);
//   - the player's own cost a line at -j 1, beyond what `sh start` takes (1 ms);
//   - other machines: 4 hosts of 8 runs through the stand-in ssh, against one
//     GNU parallel process running the same jobs (a figure, no limit);
//   - the start: the time to the first run and the player's peak memory, at
//     20,000, 200,000 and 3,921,225 lines (the creator's 100 robots, 4 a
//     match), fresh and resumed from a journal of the whole play but its last
//     1,000 lines, against the same with --in-order (at most 1.5x, the
//     largest within 5 s, each under 64 MB); and the time a line at the
//     largest against that at 200,000 lines (at most 1.1x: the start grows
//     no faster than the lines).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "benchmark.h"
#include "tournament_lines.h"

namespace {

constexpr std::size_t CEILING_LINES = 20000;
constexpr std::size_t MEMORY_LINES = 200000;
constexpr std::size_t BUSY_LINES = 200;
constexpr std::size_t OWN_COST_LINES = 2000;
constexpr std::size_t REMOTE_LINES = 2000;

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// quads.log's first run, its matches twice, each robot's printed name as {1} to {4}.
std::string recorded_run() {
  const std::string log = read_text(std::string(ZENTORIO_FIXTURES_DIR) + "/logs/quads.log");
  const std::size_t first = log.find("\nMatch      1:");
  const std::string run = log.substr(first, log.find("\nMatch      1:", first + 1) - first);
  std::vector<std::string> matches;
  for (std::size_t at = 0; at != std::string::npos;) {
    const std::size_t next = run.find("\nMatch ", at + 1);
    matches.push_back(run.substr(at, next == std::string::npos ? next : next - at));
    at = next;
  }
  std::string twice;
  for (std::size_t k = 0; k < 2 * matches.size(); ++k) {
    char header[32];
    std::snprintf(header, sizeof header, "\nMatch %6zu:", k + 1);
    const std::string& match = matches[k % matches.size()];
    twice += header + match.substr(match.find(':'));
  }
  return std::regex_replace(twice, std::regex(R"(\((\d)\) {0,13}[a-z]+\.r: )"), "($1){$1}: ");
}

// A directory for one figure: robot files, cr, the recorded run, the stand-in
// simulator as bin/crobots, and the batch file `start` of `lines`.
std::string prepare(const BenchContext& context, const std::string& name,
                    const std::vector<std::string>& lines) {
  const std::string dir = context.scratch_dir + "/" + name;
  make_play_directory(context, dir, recorded_run());
  std::string batch;
  std::string commands;
  std::string jobs;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    batch += lines[i] + " <cr >>crobots.log\n";
    commands += lines[i] + " <cr >runs/" + std::to_string(i) + "\n";
    jobs += lines[i] + " <cr\n";
  }
  write_text_file(dir + "/start", batch);
  write_text_file(dir + "/commands", commands);
  write_text_file(dir + "/jobs", jobs);
  return dir;
}

std::string simulator_setting(const char* burn_ms) {
  return std::string("PATH=\"$PWD/bin:$PATH\" RECORDED_RUN=\"$PWD/run.txt\" BURN_MS=") + burn_ms +
         " PARALLEL_HOME=\"$PWD/.parallel\" ";
}

std::string player(const BenchContext& context, const std::string& options,
                   const char* burn_ms = "0", const std::string& settings = "") {
  return "rm -f start.journal crobots.log; " + settings + simulator_setting(burn_ms) +
         context.build_dir + "/zentorio-play " + options + " start >/dev/null 2>&1";
}

int cores_up_to_8() {
  return static_cast<int>(std::max(1L, std::min(8L, ::sysconf(_SC_NPROCESSORS_ONLN))));
}

Figure ceiling(const BenchContext& context) {
  const std::string dir = prepare(context, "ceiling", tournament(29, CEILING_LINES));
  Figure figure;
  figure.name = "play: 20,000 lines, do-nothing simulator, -j 8";
  figure.baseline = "xargs -P 8, into separate files";
  figure.max_ratio = 1.5;
  // 1,000 lines a second, where there are the cores for it.
  if (::sysconf(_SC_NPROCESSORS_ONLN) >= 8) figure.max_seconds = CEILING_LINES / 1000.0;
  measure_side_by_side(
      figure, 3, [&] { return measure_shell(player(context, "-j 8"), dir); },
      [&] {
        return measure_shell("rm -rf runs; mkdir runs; " + simulator_setting("0") +
                                 "xargs -P 8 -d '\\n' -n 1 sh -c < commands",
                             dir);
      });
  return figure;
}

Figure memory(const BenchContext& context) {
  const std::string large = prepare(context, "large", tournament(49, MEMORY_LINES));
  const std::string small = prepare(context, "small", tournament(29, CEILING_LINES));
  Figure figure;
  figure.name = "play: peak memory, whole play, 200,000 lines";
  figure.baseline = "the same, 20,000 lines";
  figure.memory_ratio = true;
  figure.max_ratio = 1.2;
  figure.max_peak_kb = 64 * 1024;
  // Runs of 5 ms, so that the simulators' share is there at every sample, as
  // it is in a real play, rather than caught by chance.
  figure.ours = measure_whole_tree(player(context, "-j 8", "5"), large);
  figure.base = measure_whole_tree(player(context, "-j 8", "5"), small);
  return figure;
}

Figure busy(const BenchContext& context) {
  const std::string dir = prepare(context, "busy", tournament(12, BUSY_LINES));
  const int cores = cores_up_to_8();
  Figure figure;
  figure.name = "play: 200 lines of 50 ms CPU, -j " + std::to_string(cores);
  figure.baseline = "200 x 50 ms / " + std::to_string(cores);
  figure.max_ratio = 1.1;
  measure_side_by_side(
      figure, 3,
      [&] { return measure_shell(player(context, "-j " + std::to_string(cores), "50"), dir); },
      [&] {
        Measurement ideal;
        ideal.seconds = static_cast<double>(BUSY_LINES) * 0.050 / cores;
        return ideal;
      });
  return figure;
}

Figure own_cost(const BenchContext& context) {
  const std::string dir = prepare(context, "own", tournament(20, OWN_COST_LINES));
  Figure figure;
  figure.name = "play: its own cost a line, -j 1";
  figure.baseline = "sh start, a line";
  figure.max_seconds = 0.001;
  measure_side_by_side(
      figure, 3, [&] { return measure_shell(player(context, "-j 1"), dir); },
      [&] {
        return measure_shell("rm -f crobots.log; " + simulator_setting("0") + "sh start", dir);
      });
  // What the player takes beyond starting the simulator as the shell does.
  figure.ours.seconds = (figure.ours.seconds - figure.base.seconds) / OWN_COST_LINES;
  figure.base.seconds /= OWN_COST_LINES;
  return figure;
}

Figure remote(const BenchContext& context) {
  const std::string dir = prepare(context, "remote", tournament(20, REMOTE_LINES));
  ::mkdir((dir + "/hosts").c_str(), 0755);
  const std::string hosts = "8/h1,8/h2,8/h3,8/h4";
  const std::string ssh = std::string("STAND_IN_HOSTS=\"$PWD/hosts\" PARALLEL_SSH=") +
                          ZENTORIO_STAND_IN_DIR + "/ssh PARALLEL_SHELL=/bin/sh ";
  std::string files = "--basefile cr";
  for (int r = 1; r <= 20; ++r) {
    char robot[32];
    std::snprintf(robot, sizeof robot, " --basefile r%02d.r", r);
    files += robot;
  }
  Figure figure;
  figure.name = "play: 2,000 lines on 4 hosts of 8 (stand-in ssh)";
  figure.baseline = "one GNU parallel, the same jobs";
  measure_side_by_side(
      figure, 2, [&] { return measure_shell(player(context, "-S " + hosts, "0", ssh), dir); },
      [&] {
        return measure_shell("rm -rf results; " + ssh + simulator_setting("0") + "parallel -S " +
                                 hosts + " --workdir .bench " + files +
                                 " --cleanup --results results/{#}/ < jobs >/dev/null 2>&1",
                             dir);
      });
  return figure;
}

// A directory for the figures of the start: 100 robot files, cr, the stand-in
// simulator that ends the play at its first run, the batch file `start` of the
// first `lines` lines of the creator's tournament of 100 robots, and
// `journal.whole`, a journal of a play of all of them but the last 1,000, as
// a play writes it (intents and their done records, eight at a time).
std::string prepare_start(const BenchContext& context, std::size_t lines) {
  const std::string dir = context.scratch_dir + "/start-" + std::to_string(lines);
  ::mkdir(dir.c_str(), 0755);
  ::mkdir((dir + "/bin").c_str(), 0755);
  ::symlink((context.build_dir + "/bench/simulator_stand_in").c_str(),
            (dir + "/bin/crobots").c_str());
  for (int r = 1; r <= 100; ++r) write_text_file(dir + "/r" + std::to_string(r) + ".r", "");
  write_text_file(dir + "/cr", "");
  {
    std::ofstream batch(dir + "/start", std::ios::binary);
    std::size_t written = 0;
    for (int a = 1; a <= 100 && written < lines; ++a)
      for (int b = a + 1; b <= 100 && written < lines; ++b)
        for (int c = b + 1; c <= 100 && written < lines; ++c)
          for (int d = c + 1; d <= 100 && written < lines; ++d, ++written) {
            batch << "crobots -m20 -l200000 r" << a << ".r r" << b << ".r r" << c << ".r r" << d
                  << ".r <cr >>crobots.log\n";
          }
  }
  std::ofstream records(dir + "/records", std::ios::binary);
  records << "start 36000 0 ;\n";
  const std::size_t played = lines > 1000 ? lines - 1000 : 0;
  std::uint64_t size = 0;
  for (std::size_t group = 1; group <= played; group += 8) {
    const std::size_t end = std::min(group + 8, played + 1);
    for (std::size_t line = group; line < end; ++line, size += 5120) {
      records << "intent " << line << " " << size << " 5120 1234567890 987654321 ;\n";
    }
    for (std::size_t line = group; line < end; ++line) records << "done " << line << " ;\n";
  }
  records.close();
  measure_shell(
      "{ printf 'zentorio-play journal 1 %s ;\\n' \"$(cksum < start)\"; cat records; } "
      "> journal.whole && rm records",
      dir);
  return dir;
}

// The player started on `dir` with `options` and `journal` (a command that
// puts the journal in place), timed until its first run ends the play (and
// failed unless that is how it ended).
Measurement first_run(const BenchContext& context, const std::string& dir,
                      const std::string& journal, const std::string& options) {
  measure_shell(journal + "; rm -f crobots.log", dir);
  return measure_shell("PATH=\"$PWD/bin:$PATH\" END_PLAY_AT_FIRST_RUN=1 " + context.build_dir +
                           "/zentorio-play " + options + " start >/dev/null 2>&1; test $? = 143",
                       dir);
}

std::vector<Figure> start_figures(const BenchContext& context) {
  std::vector<Figure> figures;
  const std::size_t sizes[] = {20000, 200000, 3921225};
  // The time a million lines, fresh and resumed, at the two largest sizes.
  double per_line[2][2] = {};
  for (std::size_t size = 0; size < 3; ++size) {
    const std::size_t lines = sizes[size];
    const std::string dir = prepare_start(context, lines);
    for (const bool resumed : {false, true}) {
      Figure figure;
      figure.name = "play start: first run, " + std::to_string(lines) + " lines" +
                    (resumed ? ", resumed" : "");
      figure.baseline = "the same with --in-order";
      figure.max_ratio = 1.5;
      figure.max_peak_kb = 64 * 1024;
      if (lines > 1000000) figure.max_seconds = 5;
      const std::string journal =
          resumed ? "cp journal.whole start.journal" : "rm -f start.journal";
      measure_side_by_side(
          figure, 3, [&] { return first_run(context, dir, journal, ""); },
          [&] { return first_run(context, dir, journal, "--in-order"); });
      if (size > 0) {
        per_line[resumed][size - 1] = figure.ours.seconds * 1e6 / static_cast<double>(lines);
      }
      figures.push_back(figure);
    }
    measure_shell("rm -f start start.journal journal.whole", dir);
  }
  for (const bool resumed : {false, true}) {
    Figure growth;
    growth.name =
        std::string("play start: s a million lines, 3921225") + (resumed ? ", resumed" : "");
    growth.baseline = "the same at 200,000 lines";
    growth.max_ratio = 1.1;
    growth.ours.seconds = per_line[resumed][1];
    growth.base.seconds = per_line[resumed][0];
    figures.push_back(growth);
  }
  return figures;
}

std::vector<Figure> play_figures(const BenchContext& context) {
  return {ceiling(context), memory(context), busy(context), own_cost(context), remote(context)};
}

BenchRegistration registration("play", play_figures);
BenchRegistration start_registration("play-start", start_figures);

}  // namespace
