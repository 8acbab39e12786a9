/*
 * Turns names into a fresh roster, runs tally_log over a log string, and copies the counts into
 * vectors that a test can compare as one value.
 */
#include "parsed_log.h"

#include "chunked_source.h"
#include "parser/log_reading.h"
#include "text/text_reader.h"

namespace zentorio {

std::vector<RobotTally> roster_of(const std::vector<std::string>& names) {
  std::vector<RobotTally> roster;
  for (const std::string& name : names) roster.push_back(new_robot(name));
  return roster;
}

Tallies tallies_of(const std::vector<RobotTally>& roster) {
  Tallies t;
  for (const RobotTally& robot : roster) {
    t.games.push_back(robot.games);
    t.wins.push_back(robot.wins);
    t.ties.push_back(robot.ties);
  }
  return t;
}

std::vector<RobotTally> tally_in_memory(const std::vector<std::string>& names,
                                        const std::string& log, std::size_t step) {
  // A step of 1 hands the log over byte by byte, splitting lines between reads.
  TextReader reader(chunked(log, step));
  return tally_log(reader, roster_of(names));
}

}  // namespace zentorio
