#include "parser/printed_names.h"

#include <algorithm>
#include <map>

namespace {

// Enough for any tournament's names with and without paths; a log that
// prints more distinct names leaves the lines of the others to the name index.
constexpr std::size_t MAX_REMEMBERED = 1024;

// Whether a name could stand in a line of the layout outside a printed name:
// at a layout byte, or at the "wins" or "ties" after a blank.
bool stands_outside_printed_names(std::string_view name) {
  return std::any_of(name.begin(), name.end(), is_layout_byte) ||
         std::string_view("wins").starts_with(name) || std::string_view("ties").starts_with(name);
}

}  // namespace

PrintedNames::PrintedNames(const std::vector<RobotTally>& roster) {
  std::map<std::string, std::uint32_t, std::less<>> numbers;
  for (std::uint32_t position = 0; position < roster.size(); ++position) {
    const std::string& name = roster[position].name;
    if (name.empty()) {
      continue;  // an empty name never stands anywhere
    }
    decides_ = decides_ && !stands_outside_printed_names(name);
    const auto [entry, fresh] = numbers.emplace(name, static_cast<std::uint32_t>(names_.size()));
    if (fresh) {
      names_.push_back(name);
      positions_.emplace_back();
    }
    positions_[entry->second].push_back(position);
  }
}

// The score-line rule on one printed name: a name stands at its start when a
// blank stands before it, or after a boundary inside it; no name stands across
// its end, which is a layout byte.
PrintedNames::Positions PrintedNames::work_out(std::string_view printed, bool after_blank) const {
  Positions positions;
  for (std::size_t number = 0; number < names_.size(); ++number) {
    for (std::size_t at = printed.find(names_[number]); at != std::string_view::npos;
         at = printed.find(names_[number], at + 1)) {
      if (at == 0 ? after_blank : is_name_boundary(printed[at - 1])) {
        positions.insert(positions.end(), positions_[number].begin(), positions_[number].end());
        break;
      }
    }
  }
  std::sort(positions.begin(), positions.end());
  return positions;
}

const PrintedNames::Positions* PrintedNames::positions_in(const LayoutEntry& entry) {
  Recent* recent = entry.number < recent_.size() ? &recent_[entry.number][entry.after_blank]
                                                 : nullptr;
  if (recent != nullptr && recent->name != nullptr && *recent->name == entry.name) {
    return recent->positions;
  }
  Remembered& remembered = remembered_[entry.after_blank];
  auto found = remembered.find(entry.name);
  if (found == remembered.end()) {
    if (remembered_count_ == MAX_REMEMBERED) {
      return nullptr;
    }
    ++remembered_count_;
    found = remembered.emplace(std::string(entry.name), work_out(entry.name, entry.after_blank))
                .first;
  }
  if (recent != nullptr) {
    *recent = {&found->first, &found->second};
  }
  return &found->second;
}

std::optional<std::size_t> PrintedNames::credited(const LayoutEntries& entries,
                                                  std::size_t count,
                                                  std::array<LayoutHit, CREDITS_PER_LINE>& hits) {
  // The lowest positions met, each with the first entry it was met in: a
  // position among the lowest at the end was among them when first met.
  std::size_t kept = 0;
  for (std::uint32_t e = 0; e < count; ++e) {
    const Positions* positions = positions_in(entries[e]);
    if (positions == nullptr) {
      return std::nullopt;
    }
    for (const std::uint32_t position : *positions) {
      if (kept == hits.size() && position >= hits[kept - 1].position) {
        break;  // in roster order: the rest are higher still
      }
      std::size_t place = 0;
      while (place < kept && hits[place].position < position) {
        ++place;
      }
      if (place < kept && hits[place].position == position) {
        continue;  // met in an earlier entry
      }
      if (kept < hits.size()) {
        ++kept;
      }
      for (std::size_t i = kept - 1; i > place; --i) {
        hits[i] = hits[i - 1];
      }
      hits[place] = {position, e};
    }
  }
  return kept;
}
