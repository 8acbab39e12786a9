// The frame of `make bench`: each benchmark file registers a function that
// prepares its inputs, measures zentorio's command and its baseline side by side,
// and returns the figures; the runner prints them all in one table.
#pragma once

#include <string>
#include <vector>

/// Time and peak memory of one run.
struct Measurement {
  double seconds = 0;
  long peak_kb = 0;  ///< the largest resident set of the measured process
  int exit_code = 0;
};

/// One line of the table: a figure of ours against its baseline.
struct Figure {
  std::string name;      ///< what was measured
  std::string baseline;  ///< the command it is compared with
  Measurement ours;
  Measurement base;
  double max_ratio = 0;    ///< the ratio ours/base it must stay within (0: none)
  double max_seconds = 0;  ///< the time ours must stay within (0: none)
  long max_peak_kb = 0;    ///< the peak memory it must stay under (0: none)
  /// The ratio is of the peak memories rather than of the times.
  bool memory_ratio = false;
};

/// Where a benchmark runs.
struct BenchContext {
  std::string build_dir;    ///< where build/zentorio and build/rapimet are
  std::string scratch_dir;  ///< an empty directory for the benchmark's files
};

using BenchFunction = std::vector<Figure> (*)(const BenchContext&);

/// Registers a benchmark at start-up: `static BenchRegistration r("name", fn);`.
struct BenchRegistration {
  BenchRegistration(const char* name, BenchFunction function);
};

/// Runs a program directly (no shell) in `cwd`, standard input from
/// `stdin_path` and standard output to `stdout_path`.
Measurement measure_program(const std::vector<std::string>& argv, const std::string& cwd,
                            const std::string& stdin_path, const std::string& stdout_path);

/// Runs a command line with /bin/sh -c in `cwd`.
Measurement measure_shell(const std::string& command, const std::string& cwd);

/// Runs a command line with /bin/sh -c in `cwd`, in a session of its own, and
/// samples the memory of every process of that session as it runs: the peak
/// is the largest sum of their resident sets seen.
Measurement measure_whole_tree(const std::string& command, const std::string& cwd);

/// Measures `ours` and `base` alternately `runs` times and keeps the fastest of each,
/// the peak memory being the largest seen.
template <typename Ours, typename Base>
void measure_side_by_side(Figure& figure, int runs, Ours ours, Base base) {
  for (int i = 0; i < runs; ++i) {
    const Measurement a = ours();
    const Measurement b = base();
    if (i == 0 || a.seconds < figure.ours.seconds) {
      const long peak = figure.ours.peak_kb;
      figure.ours = a;
      figure.ours.peak_kb = peak > a.peak_kb ? peak : a.peak_kb;
    } else if (a.peak_kb > figure.ours.peak_kb) {
      figure.ours.peak_kb = a.peak_kb;
    }
    if (i == 0 || b.seconds < figure.base.seconds) {
      figure.base = b;
    }
  }
}

/// Measures `ours`, `first_base` and `second_base` in turn, `runs` times, and
/// keeps the fastest of each: `first` gets ours against the first baseline,
/// `second` ours against the second; ours keeps the largest peak memory seen.
template <typename Ours, typename FirstBase, typename SecondBase>
void measure_against_two(Figure& first, Figure& second, int runs, Ours ours, FirstBase first_base,
                         SecondBase second_base) {
  const auto keep = [](Measurement& kept, const Measurement& measured, int run) {
    const long peak = kept.peak_kb > measured.peak_kb ? kept.peak_kb : measured.peak_kb;
    if (run == 0 || measured.seconds < kept.seconds) {
      kept = measured;
    }
    kept.peak_kb = peak;
  };
  for (int run = 0; run < runs; ++run) {
    keep(first.ours, ours(), run);
    keep(first.base, first_base(), run);
    keep(second.base, second_base(), run);
  }
  second.ours = first.ours;
}

/// Writes `contents` to `path`.
void write_text_file(const std::string& path, const std::string& contents);
