#include "parser/printed_names.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "text/ascii.h"

namespace zentorio {

namespace {

// Enough for any tournament's names with and without paths; a log that
// prints more distinct names leaves the lines of the others to the name index.
constexpr std::size_t MAX_REMEMBERED = 1024;

// The bytes of the text around the columns of an entry in exactly the
// simulator's shape: "   (N)" before them, ": wins=" digits " ties=" digits
// blanks and a tab after them.
// The head of an entry of exactly the simulator's shape as far as names stand
// in it: "   (N)" and the 14 columns, what stands before ": wins=".
constexpr std::size_t HEAD_TEXT = SHAPED_HEAD - 7;

constexpr std::string_view AROUND_COLUMNS = " \t:=()0123456789winste";

// Whether a name could stand in a line of the layout outside a printed name:
// at a layout byte, or at the "wins" or "ties" after a blank.
bool stands_outside_printed_names(std::string_view name) {
  return std::any_of(name.begin(), name.end(), is_layout_byte) ||
         std::string_view("wins").starts_with(name) || std::string_view("ties").starts_with(name);
}

// Whether a name stands, in a line of entries of exactly the simulator's
// shape, only inside the head of one entry, before its ": wins=": it ends
// with a byte that is never written around the columns, so it ends in some
// entry's columns; and it does not begin with an entry's "   (" nor hold one
// after a tab, so it begins in that entry, after its first byte. ".r" ends
// every name the creator writes, whatever bytes stand before it.
bool stays_in_its_head(std::string_view name) {
  return AROUND_COLUMNS.find(name.back()) == std::string_view::npos && !name.starts_with("   (") &&
         name.find("\t   (") == std::string_view::npos;
}

}  // namespace

PrintedNames::PrintedNames(const std::vector<RobotTally>& roster) {
  heads_.assign(HEAD_PLACES + 1, Head{{}, NONE, NONE});
  recent_.fill(static_cast<std::uint32_t>(HEAD_PLACES));
  std::map<std::string, std::uint32_t, std::less<>> numbers;
  for (std::uint32_t position = 0; position < roster.size(); ++position) {
    const std::string& name = roster[position].name;
    if (name.empty()) {
      continue;  // an empty name never stands anywhere
    }
    if (stands_outside_printed_names(name)) {
      by_heads_ = true;
      decides_ = decides_ && stays_in_its_head(name);
    }
    const auto [entry, fresh] = numbers.emplace(name, static_cast<std::uint32_t>(names_.size()));
    if (fresh) {
      names_.push_back(name);
      name_positions_.emplace_back();
    }
    name_positions_[entry->second].push_back(position);
  }
}

// The score-line rule on one printed name, or on one head: a name stands at
// its start when `boundary_before` (for a printed name, a blank stands before
// it; never at a head's start), or after a boundary inside it. No name stands
// across its end: a printed name ends at a layout byte, and only names that
// stay in their heads are credited by heads.
void PrintedNames::work_out(std::string_view printed, bool boundary_before) {
  Known known{std::string(printed), static_cast<std::uint32_t>(positions_.size()), 0};
  for (std::size_t number = 0; number < names_.size(); ++number) {
    for (std::size_t at = printed.find(names_[number]); at != std::string_view::npos;
         at = printed.find(names_[number], at + 1)) {
      if (at == 0 ? boundary_before : is_name_boundary(printed[at - 1])) {
        positions_.insert(positions_.end(), name_positions_[number].begin(),
                          name_positions_[number].end());
        break;
      }
    }
  }
  std::sort(positions_.begin() + known.first, positions_.end());
  known.count = static_cast<std::uint32_t>(positions_.size() - known.first);
  known_.push_back(std::move(known));
}

std::uint32_t PrintedNames::known_for(std::string_view line, const LayoutEntry& entry) {
  if (by_heads_ && !entry.shaped) {
    return NONE;  // only the heads of the simulator's shape are known to hold the names
  }
  const std::string_view text = by_heads_ ? line.substr(entry.offset, HEAD_TEXT) : entry.name;
  KnownIndex& index = by_heads_ ? head_index_ : index_[entry.after_blank];
  const auto found = index.find(text);
  if (found != index.end()) {
    return found->second;
  }
  if (known_.size() == MAX_REMEMBERED) {
    return NONE;
  }
  work_out(text, !by_heads_ && entry.after_blank);
  const auto number = static_cast<std::uint32_t>(known_.size() - 1);
  index.emplace(known_.back().name, number);
  return number;
}

// Adds the positions of a printed name to the lowest positions met so far,
// each with the figures of the first entry it was met in: a position among
// the lowest at the end was among them when first met.
void PrintedNames::credit(std::uint32_t known, std::uint32_t number, const LayoutEntry& entry,
                          LayoutCredits& credits, std::size_t& kept) const {
  const std::uint32_t* const first = positions_.data() + known_[known].first;
  const std::uint32_t* const last = first + known_[known].count;
  for (const std::uint32_t* p = first; p < last; ++p) {
    const std::uint32_t position = *p;
    if (kept == credits.size() && position >= credits[kept - 1].position) {
      return;  // in roster order: the rest are higher still
    }
    std::size_t place = 0;
    while (place < kept && credits[place].position < position) {
      ++place;
    }
    if (place < kept && credits[place].position == position) {
      continue;  // met in an earlier entry
    }
    if (kept < credits.size()) {
      ++kept;
    }
    for (std::size_t i = kept - 1; i > place; --i) {
      credits[i] = credits[i - 1];
    }
    credits[place] = {position, entry.wins, entry.ties, number};
  }
}

void PrintedNames::remember_shape(std::string_view line, const EntryFigures& figures,
                                  std::size_t entries, const LayoutCredits& credits,
                                  std::size_t count) {
  if (line.size() > SHAPE_BYTES) {
    return;  // longer than any line of two robots
  }
  Shape& shape = shapes_[static_cast<unsigned char>(line[4]) % shapes_.size()];
  shape.size = line.size();
  std::memcpy(shape.low.data(), line.data(), line.size());
  std::memcpy(shape.high.data(), line.data(), line.size());
  // The figures of a run mostly have one or two digits: those bounds are set
  // without a call, which costs more than the setting on so few bytes.
  const auto digits = [&](std::uint32_t at, std::uint32_t length) {
    if (length > 2) {
      std::memset(shape.low.data() + at, '0', length);
      std::memset(shape.high.data() + at, '9', length);
      return;
    }
    shape.low[at] = '0';
    shape.high[at] = '9';
    if (length == 2) {
      shape.low[at + 1] = '0';
      shape.high[at + 1] = '9';
    }
  };
  for (std::size_t e = 0; e < entries; ++e) {
    digits(figures[e].wins_at, figures[e].wins_length);
    digits(figures[e].ties_at, figures[e].ties_length);
  }
  shape.count = count;
  for (std::size_t i = 0; i < count; ++i) {
    shape.positions[i] = credits[i].position;
    shape.places[i] = figures[credits[i].entry];
  }
}

// credit_line for a line read whole: its printed names looked up, and the heads
// of its shaped entries remembered.
std::optional<std::size_t> PrintedNames::credit_read(std::string_view line,
                                                     LayoutCredits& credits) {
  LayoutEntries entries;
  const std::size_t count = read_score_layout(line, entries);
  if (count == 0) {
    return std::nullopt;
  }
  std::size_t kept = 0;
  for (std::size_t e = 0; e < count; ++e) {
    const std::uint32_t known = known_for(line, entries[e]);
    if (known == NONE) {
      return std::nullopt;
    }
    credit(known, static_cast<std::uint32_t>(e), entries[e], credits, kept);
    if (entries[e].shaped) {
      remember_head(head_words(line.data() + entries[e].offset), known);
    }
  }
  return kept;
}

void PrintedNames::remember_head(const std::array<std::uint64_t, 4>& words, std::uint32_t known) {
  if (head_count_ == HEAD_PLACES / 2) {
    return;  // the lines of further heads are read whole
  }
  std::size_t place = head_place(words);
  while (heads_[place].known != NONE) {
    if (heads_[place].words == words) {
      return;
    }
    place = (place + 1) % HEAD_PLACES;
  }
  const Known& printed = known_[known];
  heads_[place] = {words, known, printed.count == 1 ? positions_[printed.first] : NONE};
  ++head_count_;
}

}  // namespace zentorio
