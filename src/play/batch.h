// A batch file as the player holds it: each line's robots and form by number,
// each robot name, log and form once, so that the creator's largest
// tournament (millions of lines) takes a few bytes a line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "batch/batch_line.h"
#include "text/packed_numbers.h"

namespace zentorio {

/// What a line holds apart from its robots: the words after -m and -l, and its log.
struct LineForm {
  std::string repetitions;
  std::string cycles;
  std::uint32_t log = 0;  ///< the number of the log in Batch::logs()
  auto operator<=>(const LineForm&) const = default;
};

/// The robots of one line, by number in Batch::robot_names().
struct LineRobots {
  std::array<std::uint32_t, 4> numbers{};
  std::size_t count = 0;
};

/// Of the lines naming a robot, so many are kept: what messages list.
constexpr std::size_t FIRST_LINES_KEPT = 6;

/// Every line of a batch file. Lines are numbered from 1, as in the file.
class Batch {
 public:
  /// Adds the next line of the file.
  void add(const BatchLine& line);
  /// Drops what adding lines needed and reading them does not.
  void finish_reading();

  /// The number of lines.
  std::size_t size() const { return forms_of_lines_.size(); }
  LineRobots robots(std::size_t line) const;
  const LineForm& form(std::size_t line) const { return forms_[forms_of_lines_[line - 1]]; }
  const std::string& log(std::size_t line) const { return logs_[form(line).log]; }
  /// The line as the simulator gets it.
  BatchLine line(std::size_t line) const;

  /// Every robot name, in the order they first come.
  const std::vector<std::string>& robot_names() const { return robot_names_; }
  /// Every log, in the order they first come.
  const std::vector<std::string>& logs() const { return logs_; }

  /// The first lines naming robot number `robot`, at most FIRST_LINES_KEPT, in order.
  const std::vector<std::uint32_t>& first_lines_of_robot(std::uint32_t robot) const {
    return first_lines_of_robots_[robot];
  }
  /// The first line naming log number `log`.
  std::size_t first_line_of_log(std::uint32_t log) const { return first_lines_of_logs_[log]; }

 private:
  std::uint32_t number_of(std::vector<std::string>& names,
                          std::unordered_map<std::string, std::uint32_t>& index,
                          const std::string& name);

  std::vector<std::string> robot_names_;
  std::vector<std::string> logs_;
  std::vector<LineForm> forms_;
  /// Four places a line, each a robot's number + 1 (0: none).
  PackedNumbers robots_of_lines_;
  PackedNumbers forms_of_lines_;
  std::unordered_map<std::string, std::uint32_t> robot_index_;
  std::unordered_map<std::string, std::uint32_t> log_index_;
  std::map<LineForm, std::uint32_t> form_index_;
  /// The form of the line added last: the next one has it too, mostly.
  std::uint32_t last_form_ = 0;
  /// The first lines naming each robot (at most FIRST_LINES_KEPT), and the first of each log.
  std::vector<std::vector<std::uint32_t>> first_lines_of_robots_;
  std::vector<std::size_t> first_lines_of_logs_;
};

}  // namespace zentorio
