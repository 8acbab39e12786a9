// zentorio-standings on a long tournament log, the whole result (the table,
// CSV, JSON and the page with its plots) against the menu parser's unattended
// run on the same log with the same 100 robots, alternated: at most twice its
// time. Its memory is held under 64 MB, and a log ten times smaller shows
// that it does not grow with the log (the sums are per pair of robots, the
// runs are read as they come).
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "benchmark.h"

namespace {

constexpr int ROBOTS = 100;
constexpr int MATCHES_PER_RUN = 20;
constexpr int RUNS_PER_CHUNK = 1000;  // one chunk: 20,000 matches of two robots
constexpr long MAX_PEAK_KB = 64 * 1024;

std::vector<std::string> robot_names() {
  std::vector<std::string> names;
  for (int i = 0; i < ROBOTS; ++i) {
    names.push_back("robot" + std::to_string(i));
  }
  return names;
}

// Runs of MATCHES_PER_RUN matches between two robots as the simulator appends
// them; a tie now and then, the pairs going round the roster.
std::string log_chunk(const std::vector<std::string>& names, int chunk_number) {
  std::string chunk;
  char line[256];
  for (int run = 0; run < RUNS_PER_CHUNK; ++run) {
    const int number = chunk_number * RUNS_PER_CHUNK + run;
    const int first = number % ROBOTS;
    const int second = (first + 1 + number / ROBOTS % (ROBOTS - 1)) % ROBOTS;
    const std::string a = names[first] + ".r";
    const std::string b = names[second] + ".r";
    int wins_a = 0, wins_b = 0, ties = 0;
    for (int match = 1; match <= MATCHES_PER_RUN; ++match) {
      const int outcome = (number * 31 + match * 17 + first) % 9;
      if (outcome < 4 + first % 3) {
        ++wins_a;
      } else if (outcome < 8) {
        ++wins_b;
      } else {
        ++ties;
      }
      std::snprintf(line, sizeof line, "Match %6d:  cycles = %d:\n  Survivors:\n", match,
                    30000 + (number * 13 + match * 101) % 170000);
      chunk += line;
      std::snprintf(line, sizeof line, "   (1) %13s: damage=%% %d  \t\n  Cumulative score:\n",
                    a.c_str(), (match * 37) % 100);
      chunk += line;
      std::snprintf(line, sizeof line,
                    "   (1) %13s: wins=%d ties=%d  \t   (2) %13s: wins=%d ties=%d  \n\n\n",
                    a.c_str(), wins_a, ties, b.c_str(), wins_b, ties);
      chunk += line;
    }
  }
  return chunk;
}

void write_log(const std::string& path, const std::vector<std::string>& names, int chunks) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  for (int i = 0; i < chunks && file; ++i) {
    const std::string chunk = log_chunk(names, i);
    std::fwrite(chunk.data(), 1, chunk.size(), file);
  }
  if (file) {
    std::fflush(file);
    ::fsync(::fileno(file));
    std::fclose(file);
  }
}

Measurement run_standings(const BenchContext& context) {
  return measure_program({context.build_dir + "/zentorio-standings", "--html", "big.html", "--csv",
                          "big.csv", "--json", "big.json", "big.log"},
                         context.scratch_dir, "/dev/null", context.scratch_dir + "/table.txt");
}

Measurement run_parser(const BenchContext& context) {
  return measure_program({context.build_dir + "/zentorio"}, context.scratch_dir, "/dev/null",
                         context.scratch_dir + "/screen.txt");
}

Figure standings_figure(const BenchContext& context, int chunks, double max_ratio, int runs) {
  Figure figure;
  figure.name = "standings: " + std::to_string(chunks * RUNS_PER_CHUNK * MATCHES_PER_RUN / 1000) +
                "k matches, 100 robots, whole result";
  figure.baseline = "zentorio unattended (crobots.ini), same log";
  figure.max_ratio = max_ratio;
  figure.max_peak_kb = MAX_PEAK_KB;
  measure_side_by_side(
      figure, runs, [&] { return run_standings(context); }, [&] { return run_parser(context); });
  return figure;
}

std::vector<Figure> standings_bench(const BenchContext& context) {
  const std::vector<std::string> names = robot_names();
  std::string ini = "nohtml\r\nbig\r\n";
  for (const std::string& name : names) ini += name + "\r\n";
  write_text_file(context.scratch_dir + "/crobots.ini", ini);
  std::vector<Figure> figures;
  write_log(context.scratch_dir + "/big.log", names, 100);
  figures.push_back(standings_figure(context, 100, 2.0, 5));
  write_log(context.scratch_dir + "/big.log", names, 10);
  figures.push_back(standings_figure(context, 10, 0, 2));
  std::remove((context.scratch_dir + "/big.log").c_str());
  return figures;
}

const BenchRegistration registration("standings", standings_bench);

}  // namespace
