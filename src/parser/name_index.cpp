#include "parser/name_index.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

constexpr std::uint8_t BOUNDARY = 1;
constexpr std::uint8_t NAME_START = 2;
constexpr std::size_t WORDS_BYTES = 16;

unsigned pair_of(const char* bytes) {
  return static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]);
}

std::uint64_t word_at(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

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
  seen_.assign(names_.size(), 0);

  for (std::uint32_t number = 0; number < names_.size(); ++number) {
    const std::string& name = names_[number];
    char bytes[WORDS_BYTES] = {};
    char ones[WORDS_BYTES] = {};
    const std::size_t compared = std::min(name.size(), WORDS_BYTES);
    std::memcpy(bytes, name.data(), compared);
    std::memset(ones, 0xff, compared);
    const Slot slot{{word_at(bytes), word_at(bytes + 8)},
                    {word_at(ones), word_at(ones + 8)},
                    static_cast<std::uint32_t>(name.size()),
                    number};
    kind_[static_cast<unsigned char>(name[0])] |= NAME_START;
    if (name.size() == 1) {
      single_.push_back(slot);
      continue;
    }
    slots_.push_back(slot);
    const unsigned pair = pair_of(name.data());
    pairs_[pair >> 6] |= std::uint64_t{1} << (pair & 63);
  }
  std::stable_sort(slots_.begin(), slots_.end(), [&](const Slot& a, const Slot& b) {
    return pair_of(names_[a.number].data()) < pair_of(names_[b.number].data());
  });
  bucket_.assign(65536, 0);
  bucket_start_.push_back(0);
  for (std::uint32_t s = 0; s < slots_.size(); ++s) {
    const unsigned pair = pair_of(names_[slots_[s].number].data());
    if (s + 1 == slots_.size() || pair_of(names_[slots_[s + 1].number].data()) != pair) {
      bucket_[pair] = static_cast<std::uint16_t>(bucket_start_.size() - 1);
      bucket_start_.push_back(s + 1);
    }
  }
  for (int c = 0; c < 256; ++c) {
    if (is_name_boundary(static_cast<char>(c))) {
      kind_[c] |= BOUNDARY;
    }
  }
}

void NameIndex::note(std::uint32_t number, std::size_t p) {
  if (seen_[number] != stamp_) {
    seen_[number] = stamp_;
    met_.push_back({number, static_cast<std::uint32_t>(p)});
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
  padded_.assign(line);
  padded_.append(WORDS_BYTES, '\0');

  // Every name that stands somewhere after a boundary.
  const std::size_t size = line.size();
  std::uint8_t after_boundary = BOUNDARY;  // the line's start counts as one
  for (std::size_t p = 0; p < size; ++p) {
    const unsigned byte = static_cast<unsigned char>(line[p]);
    const std::uint8_t kind = kind_[byte];
    const bool candidate = (after_boundary & (kind >> 1)) != 0;
    after_boundary = kind & BOUNDARY;
    if (!candidate) {
      continue;
    }
    for (const Slot& slot : single_) {
      if (static_cast<unsigned char>(slot.word[0]) == byte) {
        note(slot.number, p);
      }
    }
    const unsigned pair = pair_of(padded_.data() + p);
    if (p + 1 == size || (pairs_[pair >> 6] >> (pair & 63) & 1) == 0) {
      continue;
    }
    const std::uint16_t bucket = bucket_[pair];
    for (std::uint32_t s = bucket_start_[bucket]; s < bucket_start_[bucket + 1]; ++s) {
      if (stands_at(slots_[s], p, size)) {
        note(slots_[s].number, p);
      }
    }
  }
  // Only the first occurrence of a name counts: it may stand earlier, inside
  // another word (mykiller.r before killer.r).
  for (const auto [number, offset] : met_) {
    const std::string& name = names_[number];
    const std::size_t earlier = line.substr(0, offset + name.size() - 1).find(name);
    const std::size_t first = earlier == std::string_view::npos ? offset : earlier;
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
