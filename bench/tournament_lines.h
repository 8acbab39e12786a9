// The creator's batch lines of a tournament, four robots a match, as the
// player's figures play them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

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
