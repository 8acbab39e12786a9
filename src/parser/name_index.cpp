#include "parser/name_index.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "text/byte_scan.h"

namespace zentorio {

namespace {

constexpr std::size_t WORDS_BYTES = 16;
constexpr std::size_t PADDING = 48;  // at least 32 zero bytes after a line
constexpr std::size_t KEY_LENGTHS[] = {8, 4, 2, 1};

std::uint64_t word_at(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

unsigned hash16(std::uint64_t key) {
  return static_cast<unsigned>((key * 0x9E3779B97F4A7C15ULL) >> 48);
}

std::size_t key_bytes_for(std::size_t length) {
  for (const std::size_t bytes : KEY_LENGTHS) {
    if (length >= bytes) {
      return bytes;
    }
  }
  return 0;
}

std::uint64_t mask_of(std::size_t bytes) {
  return bytes >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
}

}  // namespace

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
  seen_.assign(names_.size(), 0);

  std::array<bool, 256> begins_a_name{};
  for (std::uint32_t number = 0; number < names_.size(); ++number) {
    const std::string& name = names_[number];
    char bytes[WORDS_BYTES] = {};
    char ones[WORDS_BYTES] = {};
    const std::size_t compared = std::min(name.size(), WORDS_BYTES);
    std::memcpy(bytes, name.data(), compared);
    std::memset(ones, 0xff, compared);
    slots_.push_back({{word_at(bytes), word_at(bytes + 8)},
                      {word_at(ones), word_at(ones + 8)},
                      static_cast<std::uint32_t>(name.size()),
                      number});
    begins_a_name[static_cast<unsigned char>(name[0])] = true;
    // The pairs a name can begin with: its first two bytes, or any pair for
    // a one-byte name.
    const unsigned first = static_cast<unsigned char>(name[0]);
    for (unsigned second = 0; second < 256; ++second) {
      if (name.size() == 1 || second == static_cast<unsigned char>(name[1])) {
        const unsigned pair = first | second << 8;
        pairs_[pair >> 6] |= std::uint64_t{1} << (pair & 63);
      }
    }
  }
  build_levels();

  for (int c = 0; c < 256; ++c) {
    if (begins_a_name[c]) {
      lowest_start_ = std::min(lowest_start_, static_cast<std::uint8_t>(c));
      highest_start_ = std::max(highest_start_, static_cast<std::uint8_t>(c));
    }
    if (is_name_boundary(static_cast<char>(c))) {
      starts_with_boundary_ = starts_with_boundary_ || begins_a_name[c];
    }
  }
}

void NameIndex::build_levels() {
  const auto key_of = [](const Slot& slot) {
    return slot.word[0] & mask_of(key_bytes_for(slot.length));
  };
  std::stable_sort(slots_.begin(), slots_.end(), [&](const Slot& a, const Slot& b) {
    const std::size_t a_bytes = key_bytes_for(a.length);
    const std::size_t b_bytes = key_bytes_for(b.length);
    return a_bytes != b_bytes ? a_bytes > b_bytes : key_of(a) < key_of(b);
  });
  std::size_t s = 0;
  while (s < slots_.size()) {
    Level level;
    level.key_bytes = key_bytes_for(slots_[s].length);
    level.key_mask = mask_of(level.key_bytes);
    level.filter.assign(65536 / 64, 0);
    std::size_t table = 4;
    while (table < 2 * (slots_.size() - s)) {
      table *= 2;
    }
    level.keys.assign(table, 0);
    level.begin.assign(table, 0);
    level.end.assign(table, 0);  // begin == end: an empty place
    while (s < slots_.size() && key_bytes_for(slots_[s].length) == level.key_bytes) {
      const std::uint64_t key = key_of(slots_[s]);
      std::size_t last = s + 1;
      while (last < slots_.size() && key_bytes_for(slots_[last].length) == level.key_bytes &&
             key_of(slots_[last]) == key) {
        ++last;
      }
      const unsigned hash = hash16(key);
      level.filter[hash >> 6] |= std::uint64_t{1} << (hash & 63);
      std::size_t place = hash & (table - 1);
      while (level.begin[place] != level.end[place]) {
        place = (place + 1) & (table - 1);
      }
      level.keys[place] = key;
      level.begin[place] = static_cast<std::uint32_t>(s);
      level.end[place] = static_cast<std::uint32_t>(last);
      s = last;
    }
    levels_.push_back(std::move(level));
  }
}

template <typename Visit>
void NameIndex::for_each_start(std::size_t size, Visit visit) const {
  // A boundary byte can begin a name only when some name begins with one.
  const bool boundary_starts = starts_with_boundary_;
  // The places of 64 bytes are gathered into one mask by a byte scanner before
  // they are visited: a loop over the set bits of each 16 bytes ends at a
  // branch that is hard to foretell, and a line holds few places; a byte a step
  // makes the whole parser 20% slower. The bytes that begin names lie between
  // the lowest and the highest of them.
  std::uint64_t carry = 1;  // the line's start counts as a boundary
  for (std::size_t block = 0; block < size; block += 64) {
    const std::size_t count = std::min<std::size_t>(64, size - block);
    const ByteMasks masks = classify_bytes(padded_.data() + block, count, NAME_BOUNDARIES,
                                           lowest_start_, highest_start_);
    std::uint64_t starts = ((masks.in_set << 1) | carry) & masks.in_range;
    carry = masks.in_set >> 63;
    if (!boundary_starts) {
      starts &= ~masks.in_set;
    }
    while (starts != 0) {
      visit(block + static_cast<std::size_t>(__builtin_ctzll(starts)));
      starts &= starts - 1;
    }
  }
}

// Inline: it runs for every name a score line holds, and a call costs more
// than its work.
inline void NameIndex::note(const Slot& slot, std::size_t p) {
  if (seen_[slot.number] != stamp_) {
    seen_[slot.number] = stamp_;
    met_.push_back({&slot, static_cast<std::uint32_t>(p)});
  }
}

bool NameIndex::stands_at(const Slot& slot, std::size_t p, std::size_t size) const {
  if (slot.length > size - p) {
    return false;
  }
  const char* at = padded_.data() + p;
  if (((word_at(at) & slot.mask[0]) != slot.word[0]) ||
      ((word_at(at + 8) & slot.mask[1]) != slot.word[1])) {
    return false;
  }
  return slot.length <= WORDS_BYTES ||
         std::memcmp(at + WORDS_BYTES, names_[slot.number].data() + WORDS_BYTES,
                     slot.length - WORDS_BYTES) == 0;
}

void NameIndex::copy_padded(std::string_view line) {
  if (!line.empty()) {
    std::memcpy(padded_.data(), line.data(), line.size());
  }
  std::memset(padded_.data() + line.size(), 0, PADDING);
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
  const std::size_t size = line.size();
  if (padded_.size() < size + PADDING) {
    padded_.resize(size + PADDING);
  }
  copy_padded(line);

  // Every name that stands somewhere after a boundary.
  for_each_start(size, [&](std::size_t p) {
    const std::uint64_t word = word_at(padded_.data() + p);
    const auto pair = static_cast<unsigned>(word & 0xffff);
    if ((pairs_[pair >> 6] >> (pair & 63) & 1) == 0) {
      return;
    }
    for (const Level& level : levels_) {
      if (level.key_bytes > size - p) {
        continue;
      }
      const std::uint64_t key = word & level.key_mask;
      const unsigned hash = hash16(key);
      if ((level.filter[hash >> 6] >> (hash & 63) & 1) == 0) {
        continue;
      }
      const std::size_t table = level.keys.size();
      for (std::size_t place = hash & (table - 1); level.begin[place] != level.end[place];
           place = (place + 1) & (table - 1)) {
        if (level.keys[place] == key) {
          for (std::uint32_t s = level.begin[place]; s < level.end[place]; ++s) {
            if (stands_at(slots_[s], p, size)) {
              note(slots_[s], p);
            }
          }
          break;
        }
      }
    }
  });

  // The starts are visited in line order, so each name was noted at its first
  // occurrence after a boundary: the one it is credited at.
  for (const auto [slot, offset] : met_) {
    for (const std::uint32_t position : positions_[slot->number]) {
      hits_.push_back({position, offset});
    }
  }
  // Roster order; a line names two or three robots, so an insertion sort.
  for (std::size_t i = 1; i < hits_.size(); ++i) {
    for (std::size_t j = i; j > 0 && hits_[j].position < hits_[j - 1].position; --j) {
      std::swap(hits_[j], hits_[j - 1]);
    }
  }
  if (hits_.size() > limit) {
    hits_.resize(limit);
  }
  return hits_;
}

}  // namespace zentorio
