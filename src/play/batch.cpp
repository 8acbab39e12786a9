/*
 * Packs lines into numbers as they are added and rebuilds them on request. Names, logs and forms
 * are numbered from 0 in order of first appearance, and the tables of first lines grow in step
 * with those numbers. Adding comes first, then finish_reading, then the lookups.
 */
#include "play/batch.h"

namespace zentorio {

std::uint32_t Batch::number_of(std::vector<std::string>& names,
                               std::unordered_map<std::string, std::uint32_t>& index,
                               const std::string& name) {
  if (const auto found = index.find(name); found != index.end()) {
    return found->second;
  }
  const auto number = static_cast<std::uint32_t>(names.size());
  index.emplace(name, number);
  names.push_back(name);
  return number;
}

void Batch::add(const BatchLine& line) {
  const auto number = static_cast<std::uint32_t>(size() + 1);
  for (std::size_t i = 0; i < 4; ++i) {
    if (i >= line.robots.size()) {
      robots_of_lines_.push_back(0);
      continue;
    }
    const std::uint32_t robot = number_of(robot_names_, robot_index_, line.robots[i]);
    // Stored one up, since 0 marks an empty place: robot 0 is kept as 1.
    robots_of_lines_.push_back(robot + 1);
    if (robot == first_lines_of_robots_.size()) first_lines_of_robots_.emplace_back();
    std::vector<std::uint32_t>& first = first_lines_of_robots_[robot];
    // A robot named twice on one line would otherwise list that line twice; looking at the last
    // entry is enough because line numbers only rise.
    if (first.size() < FIRST_LINES_KEPT && (first.empty() || first.back() != number)) {
      first.push_back(number);
    }
  }
  const std::uint32_t log = number_of(logs_, log_index_, line.log);
  if (log == first_lines_of_logs_.size()) first_lines_of_logs_.push_back(number);
  LineForm form{line.repetitions, line.cycles, log};
  // A run of lines with equal forms is settled by this comparison, without a map lookup.
  if (forms_.empty() || forms_[last_form_] != form) {
    const auto [entry, added] =
        form_index_.emplace(form, static_cast<std::uint32_t>(forms_.size()));
    if (added) {
      forms_.push_back(std::move(form));
    }
    last_form_ = entry->second;
  }
  forms_of_lines_.push_back(last_form_);
}

// No line may be added afterwards: with the indexes empty, a known name would get a second number.
void Batch::finish_reading() {
  robot_index_ = {};
  log_index_ = {};
  form_index_ = {};
  robots_of_lines_.shrink_to_fit();
  forms_of_lines_.shrink_to_fit();
}

LineRobots Batch::robots(std::size_t line) const {
  LineRobots robots;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint32_t number = robots_of_lines_[(line - 1) * 4 + i];
    if (number != 0) {
      robots.numbers[robots.count++] = number - 1;
    }
  }
  return robots;
}

BatchLine Batch::line(std::size_t number) const {
  const LineForm& shape = form(number);
  BatchLine line{shape.repetitions, shape.cycles, {}, logs_[shape.log]};
  const LineRobots robots = this->robots(number);
  for (std::size_t i = 0; i < robots.count; ++i) {
    line.robots.push_back(robot_names_[robots.numbers[i]]);
  }
  return line;
}

}  // namespace zentorio
