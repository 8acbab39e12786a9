// The creator's batch file against the fastest way a shell writes the same
// amount of lines: `yes` with one line of the same length, cut by `head`.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "benchmark.h"

namespace {

constexpr const char* SAMPLE_LINE =
    "crobots -m100 -l200000 robot001.r robot002.r robot003.r robot004.r <cr >>crobots.log";

// Robot files robot001.r to robotNNN.r for the directory search.
void make_robots(const std::string& dir, int count) {
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/robot%03d.r", i);
    write_text_file(dir + name, "");
  }
}

// One creator run typed at the menu: `settings` after the robot count, then
// crobots.log, the robots of the current directory, the file "start" and the end.
Measurement run_creator(const BenchContext& context, const std::string& dir,
                        const std::string& robots, const std::string& settings) {
  const std::string script = dir + "/script";
  write_text_file(script, "1\r5000\r" + robots + "\r" + settings + "sa\rns0\r");
  return measure_program({context.build_dir + "/zentorio"}, dir, script, dir + "/screen");
}

Measurement run_baseline(const std::string& dir, long lines) {
  return measure_shell(
      std::string("yes '") + SAMPLE_LINE + "' | head -n " + std::to_string(lines) + " > baseline",
      dir);
}

Figure figure(const char* name, long lines, double max_ratio, long max_peak_kb) {
  Figure result;
  result.name = name;
  result.baseline = "yes LINE | head -n " + std::to_string(lines);
  result.max_ratio = max_ratio;
  result.max_peak_kb = max_peak_kb;
  return result;
}

std::vector<Figure> creator_figures(const BenchContext& context) {
  const std::string& dir = context.scratch_dir;
  std::vector<Figure> figures;

  make_robots(dir, 100);
  Figure ordered = figure("creator: 100 robots, 4 per match (3921225)", 3921225, 1.5, 8 * 1024);
  measure_side_by_side(
      ordered, 3, [&] { return run_creator(context, dir, "100", "n4\r100\r200000\r"); },
      [&] { return run_baseline(dir, 3921225); });
  figures.push_back(ordered);

  const std::string preset_dir = dir + "/preset";
  ::mkdir(preset_dir.c_str(), 0755);
  make_robots(preset_dir, 24);
  Figure shuffled = figure("creator: 24-robot preset, shuffled (10626)", 10626, 2.0, 0);
  measure_side_by_side(
      shuffled, 15, [&] { return run_creator(context, preset_dir, "24", "S"); },
      [&] { return run_baseline(preset_dir, 10626); });
  figures.push_back(shuffled);
  return figures;
}

BenchRegistration registration("creator", creator_figures);

}  // namespace
