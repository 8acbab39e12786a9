#include "parser/name_index.h"

#include <algorithm>
#include <map>

namespace {

constexpr std::uint32_t NONE = UINT32_MAX;

}  // namespace

bool is_name_boundary(char c) {
  return c == ' ' || c == '.' || c == '/' || c == ':' || c == '\\';
}

NameIndex::NameIndex(const std::vector<RobotTally>& roster) {
  std::map<std::string, std::uint32_t, std::less<>> numbers;
  for (std::uint32_t position = 0; position < roster.size(); ++position) {
    const std::string& name = roster[position].name;
    if (name.empty()) {
      continue;  // an empty name never occurs
    }
    const auto [entry, fresh] = numbers.emplace(name, static_cast<std::uint32_t>(names_.size()));
    if (fresh) {
      names_.push_back(name);
      positions_.emplace_back();
    }
    positions_[entry->second].push_back(position);
  }
  for (const std::string& name : names_) {
    for (const char c : name) {
      std::uint16_t& column = column_[static_cast<unsigned char>(c)];
      if (column == 0) {
        column = static_cast<std::uint16_t>(width_++);
      }
    }
  }
  next_.assign(width_, 0);
  terminal_.assign(1, NONE);
  for (std::uint32_t number = 0; number < names_.size(); ++number) {
    std::uint32_t state = 0;
    for (const char c : names_[number]) {
      const std::size_t slot = state * width_ + column_[static_cast<unsigned char>(c)];
      if (next_[slot] == 0) {
        next_[slot] = static_cast<std::uint32_t>(terminal_.size());
        terminal_.push_back(NONE);
        next_.resize(next_.size() + width_, 0);
      }
      state = next_[slot];
    }
    terminal_[state] = number;
  }
  // Column 0 (a byte in no name) always leads nowhere.
  seen_.assign(names_.size(), 0);
}

std::span<const NameIndex::Hit> NameIndex::qualified(std::string_view line, std::size_t limit) {
  hits_.clear();
  met_.clear();
  if (names_.empty() || limit == 0) {
    return hits_;
  }
  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    stamp_ = 1;
  }
  // Every name that stands somewhere after a boundary.
  for (std::size_t p = 0; p < line.size(); ++p) {
    if (p > 0 && !is_name_boundary(line[p - 1])) {
      continue;
    }
    std::uint32_t state = 0;
    for (std::size_t i = p; i < line.size(); ++i) {
      state = step(state, line[i]);
      if (state == 0) {
        break;
      }
      const std::uint32_t number = terminal_[state];
      if (number != NONE && seen_[number] != stamp_) {
        seen_[number] = stamp_;
        met_.push_back(number);
      }
    }
  }
  // Only the first occurrence of a name counts: it may stand earlier, inside
  // another word (mykiller.r before killer.r).
  for (const std::uint32_t number : met_) {
    const std::size_t first = line.find(names_[number]);
    if (first == 0 || is_name_boundary(line[first - 1])) {
      for (const std::uint32_t position : positions_[number]) {
        hits_.push_back({position, static_cast<std::uint32_t>(first)});
      }
    }
  }
  std::sort(hits_.begin(), hits_.end(),
            [](const Hit& a, const Hit& b) { return a.position < b.position; });
  if (hits_.size() > limit) {
    hits_.resize(limit);
  }
  return hits_;
}
