// The name index against the plain score-line rule: seeded random rosters and
// lines made of what trips such code up, at every credit limit.
#include "parser/name_index.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "parsed_log.h"
#include "random_logs.h"
#include "score_line_rule.h"

namespace zentorio {

namespace {

bool same_hits(std::span<const NameHit> fast, const std::vector<NameHit>& plain) {
  if (fast.size() != plain.size()) return false;
  for (std::size_t i = 0; i < fast.size(); ++i) {
    if (fast[i].position != plain[i].position || fast[i].offset != plain[i].offset) return false;
  }
  return true;
}

constexpr std::uint32_t SEED = 20261222;

TEST(NameIndexTest, SeededRandomRostersAndLinesHitAsThePlainRule) {
  RandomLogs random(SEED);
  for (int r = 0; r < 4000; ++r) {
    const std::vector<std::string> names = random.roster();
    const std::vector<RobotTally> roster = roster_of(names);
    NameIndex index(roster);
    for (int l = 0; l < 6; ++l) {
      const std::string line = random.line(names);
      for (const std::size_t limit : {1u, 2u, 3u}) {
        ASSERT_TRUE(
            same_hits(index.qualified(line, limit), names_credited_plainly(roster, line, limit)))
            << "seed " << SEED << ", roster " << r << ", limit " << limit << ": " << line;
      }
    }
  }
}

}  // namespace

}  // namespace zentorio
