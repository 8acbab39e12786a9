#include "cycles/cycle_line.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace zentorio {

namespace {

TEST(CycleLineTest, GamesAndTheirCycles) {
  struct Case {
    std::string line;
    bool game;
    std::int64_t cycles;
  };
  const Case cases[] = {
      {"Match      1:  cycles = 1000:", true, 1000},
      {"Match      2:  cycles = 85:", true, 85},
      {"Match      3:  cycles = 200000:", true, 200000},
      {"Match      4:  cycles = 1000000:", true, 1000000},  // the whole run, past six digits
      {"cycles =99:", true, 99},                            // the run stops at the "="
      {"cycles = elapsed 123:", true, 123},                 // anything may stand before it
      {"cycles = 12:34:", true, 12},                        // the first ":" counts
      {"Match 9: cycles = 5: cycles = 6:", true, 5},        // one game a line
      {"cycles = 99999999999999999999999:", true, std::numeric_limits<std::int64_t>::max()},
      // Counted as games that add nothing.
      {"Match      5:  cycles = 200000 :", true, 0},
      {"Match      6:  cycles = 7x:", true, 0},
      {"Match      7:  cycles = :", true, 0},
      {"Match      8:  cycles = 200000", true, 0},
      {"12: cycles = 200000", true, 0},  // a ":" before the keyword is not looked at
      // Not games at all.
      {"Match      1:  Cycles = 1000:", false, 0},
      {"Match      1:  cycles= 1000:", false, 0},
      {"Match      1:  cycles  = 1000:", false, 0},
      {"   (1)      sniper.r: wins=1 ties=0  \t   (2)        rook.r: wins=0 ties=0  ", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    const CycleLine result = read_cycle_line(c.line);
    EXPECT_EQ(result.game, c.game) << c.line;
    EXPECT_EQ(result.cycles, c.cycles) << c.line;
  }
}

}  // namespace

}  // namespace zentorio
