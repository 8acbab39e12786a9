/*
 * Turns batch lines into numbers and back. add looks up each robot name, log and form in a map,
 * appends it to its list when it is new, and stores only the numbers; robots and line follow those
 * numbers back to the texts. finish_reading ends the adding: with the maps emptied, a known name
 * would get a second number.
 */
#include "play/batch.h"

namespace zentorio {

std::uint32_t Batch::number_of(std::vector<std::string>& names,
                               std::map<std::string, std::uint32_t>& index,
                               const std::string& name) {
  // The size before the push is the index the name will have; a name already known keeps its
  // number.
  const auto [entry, added] = index.emplace(name, static_cast<std::uint32_t>(names.size()));
  if (added) {
    names.push_back(name);
  }
  return entry->second;
}

void Batch::add(const BatchLine& line) {
  for (std::size_t i = 0; i < 4; ++i) {
    robots_of_lines_.push_back(
        i < line.robots.size() ? number_of(robot_names_, robot_index_, line.robots[i]) + 1 : 0);
  }
  LineForm form{line.repetitions, line.cycles, number_of(logs_, log_index_, line.log)};
  const auto [entry, added] = form_index_.emplace(form, static_cast<std::uint32_t>(forms_.size()));
  if (added) {
    forms_.push_back(std::move(form));
  }
  forms_of_lines_.push_back(entry->second);
}

void Batch::finish_reading() {
  robot_index_.clear();
  log_index_.clear();
  form_index_.clear();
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
