// The creator's batch lines of a tournament, four robots a match, as the
// player's figures play them, and the directory they are played in.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "benchmark.h"

/// The first `lines` lines of the creator's batch file of `robots` robots, 4 a match.
inline std::vector<std::string> tournament(int robots, std::size_t lines) {
  std::vector<std::string> batch;
  char line[160];
  for (int a = 1; a <= robots && batch.size() < lines; ++a)
    for (int b = a + 1; b <= robots && batch.size() < lines; ++b)
      for (int c = b + 1; c <= robots && batch.size() < lines; ++c)
        for (int d = c + 1; d <= robots && batch.size() < lines; ++d) {
          std::snprintf(line, sizeof line, "crobots -m20 -l200000 r%02d.r r%02d.r r%02d.r r%02d.r",
                        a, b, c, d);
          batch.emplace_back(line);
        }
  return batch;
}

/// Makes `dir` a place to play the tournament's lines: the stand-in simulator
/// as bin/crobots, the robot files r01.r to r60.r, an empty cr, and `run` as
/// run.txt, the run the stand-in writes.
inline void make_play_directory(const BenchContext& context, const std::string& dir,
                                const std::string& run) {
  ::mkdir(dir.c_str(), 0755);
  ::mkdir((dir + "/bin").c_str(), 0755);
  ::symlink((context.build_dir + "/bench/simulator_stand_in").c_str(),
            (dir + "/bin/crobots").c_str());
  for (int r = 1; r <= 60; ++r) {
    char robot[32];
    std::snprintf(robot, sizeof robot, "/r%02d.r", r);
    write_text_file(dir + robot, "");
  }
  write_text_file(dir + "/cr", "");
  write_text_file(dir + "/run.txt", run);
}
