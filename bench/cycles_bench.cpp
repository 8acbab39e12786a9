// The cycles counter on a log of more than 300 MB in the simulator's format,
// against the fastest count of the same lines a shell has, `grep -c`, and
// against a memchr count of all its lines, the three alternated.
#include <fstream>
#include <string>
#include <vector>

#include "benchmark.h"

namespace {

constexpr long LOG_BYTES = 320L * 1024 * 1024;

// One block of 1000 four-robot matches as the simulator appends them (LF line
// ends, names right-aligned in 14 columns, a tab between the robots of a line).
std::string match_block() {
  const char* const robots[] = {"sniper.r", "rook.r", "counter.r", "rabbit.r"};
  std::string block;
  for (int match = 1; match <= 1000; ++match) {
    const std::string number = std::to_string(match);
    block += "Match " + std::string(6 - number.size(), ' ') + number +
             ":  cycles = " + std::to_string(1000 + match * 197 % 199000) + ":\n  Survivors:\n";
    block += "   (1)      sniper.r: damage=% 85  \t   (2)        rook.r: damage=% 12  \t\n";
    block += "  Cumulative score:\n";
    for (int robot = 0; robot < 4; ++robot) {
      const std::string name = robots[robot];
      block += "   (" + std::to_string(robot + 1) + ")" + std::string(14 - name.size(), ' ') +
               name + ": wins=" + std::to_string(match * (robot + 1) % 1000) +
               " ties=" + std::to_string(match % 7) + (robot % 2 == 0 ? "  \t" : "  \n");
    }
    block += "\n\n";
  }
  return block;
}

// Writes the log and returns its number of games.
long write_log(const std::string& path) {
  const std::string block = match_block();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  long written = 0;
  long games = 0;
  while (written < LOG_BYTES) {
    out << block;
    written += static_cast<long>(block.size());
    games += 1000;
  }
  return games;
}

std::vector<Figure> cycles_figures(const BenchContext& context) {
  const std::string& dir = context.scratch_dir;
  const long games = write_log(dir + "/big.log");
  write_text_file(dir + "/script", "3\rbig\rN0\r");

  const std::string name = "cycles counter: 320 MB log (" + std::to_string(games) + " games)";
  Figure figure;
  figure.name = name;
  figure.baseline = "grep -c 'cycles =' big.log";
  figure.max_ratio = 0.5;
  figure.max_peak_kb = 8 * 1024;
  Figure count;
  count.name = name + ", vs lines";
  count.baseline = "line_count big.log (memchr)";
  count.max_ratio = 1.5;
  count.max_peak_kb = 8 * 1024;
  measure_against_two(
      figure, count, 7,
      [&] {
        return measure_program({context.build_dir + "/zentorio"}, dir, dir + "/script",
                               dir + "/screen");
      },
      [&] { return measure_shell("grep -c 'cycles =' big.log > grep.out", dir); },
      [&] {
        return measure_program({context.build_dir + "/bench/line_count", "big.log"}, dir,
                               "/dev/null", dir + "/lines.out");
      });

  // A counter that read nothing would be fast too: the figures must be the log's.
  std::ifstream screen(dir + "/screen");
  const std::string shown((std::istreambuf_iterator<char>(screen)), {});
  if (shown.find("Partite giocate         -> " + std::to_string(games) + "\r\n") ==
      std::string::npos) {
    figure.ours.exit_code = count.ours.exit_code = 1;
  }
  return {figure, count};
}

BenchRegistration registration("cycles", cycles_figures);

}  // namespace
