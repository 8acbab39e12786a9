// The log parser on a long tournament log: 2 million score lines in the
// simulator's layout read with a full roster of 100 robots, against grep
// counting the score lines of the same file and against a memchr count of its
// lines, the three alternated; and a log ten times smaller, to show that the
// memory stays the same because the log is streamed (a tenfold larger log
// would show the same at 3.6 GB written). And a log of a hundred robots named
// as real tournaments name them, four a match, its roster found by the
// parser's directory search.
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "benchmark.h"

namespace {

constexpr int ROBOTS = 100;
constexpr int MATCHES_PER_RUN = 20;
constexpr int RUNS_PER_CHUNK = 1000;  // one chunk: 20,000 score lines
constexpr long MAX_PEAK_KB = 8 * 1024;

// A hundred distinct names of the usual shapes: stems with and without digits.
std::vector<std::string> robot_names() {
  const char* stems[] = {"sniper", "rook",    "counter", "rabbit", "target",   "killer", "tracker",
                         "hunter", "spinner", "jaws",    "bishop", "kamikaze", "cylon",  "leader",
                         "ninja",  "tiger",   "boom",    "fox",    "mirage",   "zeus"};
  std::vector<std::string> names;
  for (int i = 0; i < ROBOTS; ++i) {
    const std::string stem = stems[i % 20];
    names.push_back(i < 20 ? stem : stem.substr(0, 6) + std::to_string(i / 20));
  }
  return names;
}

// Runs of MATCHES_PER_RUN matches between two robots (file names), as the
// simulator appends them: header, survivors, cumulative score, two empty lines.
std::string log_chunk(const std::vector<std::string>& names) {
  std::string chunk;
  char line[256];
  for (int run = 0; run < RUNS_PER_CHUNK; ++run) {
    const std::string& a = names[run % ROBOTS];
    const std::string& b = names[(run * 7 + 1 + run / ROBOTS) % ROBOTS];
    int wins_a = 0, wins_b = 0, ties = 0;
    for (int match = 1; match <= MATCHES_PER_RUN; ++match) {
      const int outcome = (run * 31 + match * 17) % 7;
      if (outcome < 3)
        ++wins_a;
      else if (outcome < 6)
        ++wins_b;
      else
        ++ties;
      std::snprintf(line, sizeof line, "Match %6d:  cycles = %d:\n  Survivors:\n", match,
                    30000 + (run * 13 + match * 101) % 170000);
      chunk += line;
      std::snprintf(line, sizeof line, "   (1) %13s: damage=%% %d  \t\n  Cumulative score:\n",
                    (outcome < 3 ? a : b).c_str(), (match * 37) % 100);
      chunk += line;
      std::snprintf(line, sizeof line,
                    "   (1) %13s: wins=%d ties=%d  \t   (2) %13s: wins=%d ties=%d  \n\n\n",
                    a.c_str(), wins_a, ties, b.c_str(), wins_b, ties);
      chunk += line;
    }
  }
  return chunk;
}

void write_log(const std::string& path, const std::string& chunk, int chunks) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  for (int i = 0; i < chunks && file; ++i) {
    std::fwrite(chunk.data(), 1, chunk.size(), file);
  }
  if (file) {
    // On disk before the timing starts, so no write-back runs beside it.
    std::fflush(file);
    ::fsync(::fileno(file));
    std::fclose(file);
  }
}

std::string millions_of(long score_lines) {
  char millions[32];
  std::snprintf(millions, sizeof millions, "%g", static_cast<double>(score_lines) / 1e6);
  return millions;
}

Measurement run_parser(const BenchContext& context) {
  return measure_program({context.build_dir + "/zentorio"}, context.scratch_dir, "/dev/null",
                         context.scratch_dir + "/screen.txt");
}

// The large log against grep (at most `grep_ratio`) and against the line
// count (at most `count_ratio`).
std::vector<Figure> parse_figures(const BenchContext& context, const std::string& log_base,
                                  long score_lines, int runs, double grep_ratio,
                                  double count_ratio) {
  const std::string name = "parser: " + millions_of(score_lines) + "M score lines, 100 robots";
  Figure grep;
  grep.name = name;
  grep.baseline = "grep -c 'wins=' " + log_base + ".log";
  grep.max_ratio = grep_ratio;
  grep.max_peak_kb = MAX_PEAK_KB;
  Figure count;
  count.name = name + ", vs lines";
  count.baseline = "line_count " + log_base + ".log (memchr)";
  count.max_ratio = count_ratio;
  count.max_peak_kb = MAX_PEAK_KB;
  measure_against_two(
      grep, count, runs, [&] { return run_parser(context); },
      [&] { return measure_shell(grep.baseline + " >count.txt", context.scratch_dir); },
      [&] {
        return measure_program({context.build_dir + "/bench/line_count", log_base + ".log"},
                               context.scratch_dir, "/dev/null",
                               context.scratch_dir + "/lines.txt");
      });
  return {grep, count};
}

// The smaller log: its time is shown, not held; the memory stays put.
Figure memory_figure(const BenchContext& context, const std::string& log_base, long score_lines) {
  Figure figure;
  figure.name = "parser: " + millions_of(score_lines) + "M score lines, 100 robots";
  figure.baseline = "grep -c 'wins=' " + log_base + ".log";
  figure.max_peak_kb = MAX_PEAK_KB;
  measure_side_by_side(
      figure, 2, [&] { return run_parser(context); },
      [&] { return measure_shell(figure.baseline + " >count.txt", context.scratch_dir); });
  return figure;
}

// A hundred file names as the creator writes them and the simulator prints
// them whole: punctuation (the parentheses of "(c).r" among it), digits,
// capitals, a blank, names that end with another name and 13-character ones.
std::vector<std::string> real_names() {
  std::vector<std::string> names = {
      "(c).r",         "(c)2.r",        "R2-D2.r",       "c-3po.r",    "007.r",     "t1000.r",
      "Sniper.r",      "sniper.r",      "rook.r",        "brook.r",    "k.r",       "ok.r",
      "x.r",           "a&b.r",         "x+y.r",         "big_one.r",  "#1.r",      "don't.r",
      "[x].r",         "!bang.r",       "a,b.r",         "@home.r",    "~tilde.r",  "$cash.r",
      "50%.r",         "my bot.r",      "c:3po.r",       "HAL-9000.r", "{brace}.r", "killer.R",
      "Terminator2.r", "abcdefghijk.r", "(c)killer_1.r", "Mad.Max.r",  "i.r",       "e.r"};
  const char* stems[] = {"hunter", "Tracker", "spin", "JAWS", "bishop", "kami", "cylon",
                         "Leader", "tiger",   "boom", "fox",  "mirage", "zeus", "Viper"};
  const char* marks[] = {"", "2", "-x", "(b)", "_v3", "II", "!"};
  std::set<std::string> taken(names.begin(), names.end());
  for (const char* mark : marks) {
    for (const char* stem : stems) {
      const std::string name = std::string(stem) + mark + ".r";
      if (names.size() < ROBOTS && name.size() <= 13 && taken.insert(name).second) {
        names.push_back(name);
      }
    }
  }
  return names;
}

// Runs of MATCHES_PER_RUN matches between four robots, as the simulator
// appends them: two score lines a match.
std::string four_robot_chunk(const std::vector<std::string>& names) {
  std::string chunk;
  char line[256];
  for (int run = 0; run < RUNS_PER_CHUNK / 2; ++run) {
    const std::string* robots[4];
    int wins[4] = {}, ties = 0;
    for (int r = 0; r < 4; ++r) robots[r] = &names[(run * (2 * r + 1) + r * 37) % ROBOTS];
    for (int match = 1; match <= MATCHES_PER_RUN; ++match) {
      const int outcome = (run * 31 + match * 17) % 9;
      if (outcome < 8)
        ++wins[outcome / 2];
      else
        ++ties;
      std::snprintf(line, sizeof line, "Match %6d:  cycles = %d:\n  Survivors:\n", match,
                    30000 + (run * 13 + match * 101) % 170000);
      chunk += line;
      std::snprintf(line, sizeof line, "   (1) %13s: damage=%% %d  \t\n  Cumulative score:\n",
                    robots[outcome % 4]->c_str(), (match * 37) % 100);
      chunk += line;
      for (int r = 0; r < 4; r += 2) {
        std::snprintf(line, sizeof line,
                      "   (%d) %13s: wins=%d ties=%d  \t   (%d) %13s: wins=%d ties=%d  %s\n", r + 1,
                      robots[r]->c_str(), wins[r], ties, r + 2, robots[r + 1]->c_str(), wins[r + 1],
                      ties, r == 0 ? "" : "\t");
        chunk += line;
      }
      chunk += "\n";
    }
  }
  return chunk;
}

// A log of `chunk` of real names against grep (at most `grep_ratio`), the
// roster found by a directory search, the standings paged through, no file
// written.
Figure real_names_figure(const BenchContext& context, const std::vector<std::string>& names,
                         std::string chunk, const std::string& shape, double grep_ratio) {
  // A directory of its own: no crobots.ini there.
  const std::string dir = context.scratch_dir + "/real";
  ::mkdir(dir.c_str(), 0755);
  ::mkdir((dir + "/robots").c_str(), 0755);
  for (const std::string& name : names) write_text_file(dir + "/robots/" + name, "");
  // Six keys page through the standings of 100 robots; no file is written.
  write_text_file(dir + "/answers.txt", "2\rarobots/\rnnames\r      nnn0\r");
  write_log(dir + "/names.log", chunk, 100);
  // Freed and given back before the timing: a child forked from the bench
  // counts the bench's pages in its peak.
  std::string().swap(chunk);
  ::malloc_trim(0);
  Figure figure;
  figure.name = "parser: 2M score lines, real names, " + shape;
  figure.baseline = "grep -c 'wins=' names.log";
  figure.max_ratio = grep_ratio;
  figure.max_peak_kb = MAX_PEAK_KB;
  measure_side_by_side(
      figure, 7,
      [&] {
        return measure_program({context.build_dir + "/zentorio"}, dir, dir + "/answers.txt",
                               dir + "/screen.txt");
      },
      [&] { return measure_shell(figure.baseline + " >count.txt", dir); });
  std::remove((dir + "/names.log").c_str());
  return figure;
}

std::vector<Figure> parser_bench(const BenchContext& context) {
  const std::vector<std::string> names = robot_names();
  std::string ini = "nohtml\r\nbig\r\n";
  for (const std::string& name : names) ini += name + "\r\n";
  write_text_file(context.scratch_dir + "/crobots.ini", ini);

  std::vector<std::string> files;
  for (const std::string& name : names) files.push_back(name + ".r");
  const std::string chunk = log_chunk(files);
  const long lines_per_chunk = static_cast<long>(RUNS_PER_CHUNK) * MATCHES_PER_RUN;
  std::vector<Figure> figures;
  write_log(context.scratch_dir + "/big.log", chunk, 100);
  figures = parse_figures(context, "big", 100 * lines_per_chunk, 7, 0.6, 1.5);
  write_log(context.scratch_dir + "/big.log", chunk, 10);
  figures.push_back(memory_figure(context, "big", 10 * lines_per_chunk));
  std::remove((context.scratch_dir + "/big.log").c_str());
  const std::vector<std::string> real = real_names();
  figures.push_back(real_names_figure(context, real, log_chunk(real), "2 a match", 0.6));
  figures.push_back(real_names_figure(context, real, four_robot_chunk(real), "4 a match", 0.6));
  return figures;
}

const BenchRegistration registration("parser", parser_bench);

}  // namespace
