// Crediting score lines in the simulator's layout (score_layout.h) by the
// names printed in them. A log names the same few robots in millions of
// lines, so what each printed name credits is worked out once, by the
// score-line rule itself, and remembered; and an entry whose head (number and
// name columns) repeats, byte for byte, one already read is not read again.
// For a roster whose names cannot stand anywhere else in such a line, that
// gives exactly what names_credited_plainly (score_line_rule.h) gives; the
// tests hold it to that.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "parser/robot_tally.h"
#include "parser/score_layout.h"
#include "parser/score_line_rule.h"

/// A roster robot credited by a score line, with the figures read for it.
struct LayoutCredit {
  std::uint32_t position;  ///< 0-based roster position
  std::uint32_t wins;      ///< the figures of the entry its name first stands in
  std::uint32_t ties;
};

/// The credits of one score line.
using LayoutCredits = std::array<LayoutCredit, CREDITS_PER_LINE>;

/// What the printed names of the layout credit, for one roster.
class PrintedNames {
 public:
  /// The printed names of `roster`, none remembered yet.
  explicit PrintedNames(const std::vector<RobotTally>& roster);

  /// Whether the layout decides for this roster: no name holds a layout byte
  /// or is the start of "wins" or "ties", so that a name can stand in a line
  /// of the layout only inside a printed name.
  bool decides() const { return decides_; }

  /// The number of credits of `line`, a score line in the layout, written to
  /// `credits`: the first CREDITS_PER_LINE roster positions, in roster order,
  /// whose names stand in its printed names, each with the figures of the
  /// entry it first stands in. Nothing when the line is not in the layout, or
  /// when so many printed names are remembered that its own are not.
  std::optional<std::size_t> credit_line(std::string_view line, LayoutCredits& credits) {
    const std::size_t kept = credit_repeated(line, credits);
    if (kept != NOT_REPEATED) {
      return kept;
    }
    return credit_read(line, credits);
  }

 private:
  // A printed name worked out: the roster positions whose names stand in it,
  // in roster order, at [first, first + count) of positions_.
  struct Known {
    std::string name;
    std::uint32_t first;
    std::uint32_t count;
  };
  // The head of a shaped entry read, as four words (the last overlapping the
  // third; all zero for an empty place of heads_), and what it credits: its
  // printed name, and its one roster position when it has one.
  struct Head {
    std::array<std::uint64_t, 4> words;
    std::uint32_t known;
    std::uint32_t position;
  };
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  using KnownIndex = std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>>;
  static constexpr std::uint32_t NONE = ~std::uint32_t{0};
  static constexpr std::size_t NOT_REPEATED = ~std::size_t{0};
  // The places of the heads read: twice as many as are kept, 2^11 (head_place).
  static constexpr std::size_t HEAD_PLACES = 2048;

  std::size_t credit_repeated(std::string_view line, LayoutCredits& credits);
  std::optional<std::size_t> credit_read(std::string_view line, LayoutCredits& credits);
  std::uint32_t known_for(const LayoutEntry& entry);
  void work_out(std::string_view printed, bool after_blank);
  void credit(std::uint32_t known, const LayoutEntry& entry, LayoutCredits& credits,
              std::size_t& kept) const;
  static void credit_one(std::uint32_t position, const LayoutEntry& entry,
                         LayoutCredits& credits, std::size_t& kept);
  static std::array<std::uint64_t, 4> head_words(const char* head);
  static std::size_t head_place(const std::array<std::uint64_t, 4>& words);
  void remember_head(const std::array<std::uint64_t, 4>& words, std::uint32_t known);

  std::vector<std::string> names_;                          // distinct names
  std::vector<std::vector<std::uint32_t>> name_positions_;  // distinct name -> roster positions
  bool decides_ = true;
  std::vector<Known> known_;
  std::vector<std::uint32_t> positions_;
  std::array<KnownIndex, 2> index_;  // by whether a blank stands before the name
  // The heads read, by open addressing: a tournament prints a few hundred.
  std::vector<Head> heads_;
  std::size_t head_count_ = 0;
  // The place of the head last met under each robot number (by its digit):
  // a simulator run prints the same names under the same numbers match after
  // match. HEAD_PLACES, an empty place after the others, until one is met.
  std::array<std::uint32_t, 10> recent_;
};

// The entries of a line repeat the heads of the last entries under their
// numbers: only their figures are read. NOT_REPEATED when an entry does not
// repeat one, or the line is not in the layout. Inline, as what it calls: it
// runs for millions of lines, and a call costs more than its work.
inline std::size_t PrintedNames::credit_repeated(std::string_view line,
                                                 LayoutCredits& credits) {
  const char* p = line.data();
  const char* const end = p + line.size();
  std::size_t kept = 0;
  for (std::size_t count = 0; count < MAX_LAYOUT_ENTRIES; ++count) {
    // The shortest shaped entry: its head and "0 ties=0".
    if (static_cast<std::size_t>(end - p) < SHAPED_HEAD + 8) {
      return NOT_REPEATED;
    }
    const std::array<std::uint64_t, 4> words = head_words(p);
    std::uint32_t& recent = recent_[static_cast<unsigned char>(p[4]) % recent_.size()];
    const Head* head = &heads_[recent];
    if (((words[0] ^ head->words[0]) | (words[1] ^ head->words[1]) | (words[2] ^ head->words[2]) |
         (words[3] ^ head->words[3])) != 0) {
      std::size_t place = head_place(words);
      for (;;) {
        head = &heads_[place];
        if (((words[0] ^ head->words[0]) | (words[1] ^ head->words[1]) |
             (words[2] ^ head->words[2]) | (words[3] ^ head->words[3])) == 0) {
          break;
        }
        if (head->known == NONE) {
          return NOT_REPEATED;  // an empty place: a head not read yet
        }
        place = (place + 1) % HEAD_PLACES;
      }
      recent = static_cast<std::uint32_t>(place);
    }
    LayoutEntry entry;
    const char* const figures = read_layout_figures(p + SHAPED_HEAD, end, entry);
    p = figures ? read_layout_separator(figures, end) : nullptr;
    if (p == nullptr) {
      return NOT_REPEATED;
    }
    if (head->position != NONE) {
      credit_one(head->position, entry, credits, kept);
    } else {
      credit(head->known, entry, credits, kept);
    }
    if (p == end) {
      return kept;
    }
  }
  return NOT_REPEATED;
}

inline std::array<std::uint64_t, 4> PrintedNames::head_words(const char* head) {
  std::array<std::uint64_t, 4> words;
  std::memcpy(&words[0], head, 8);
  std::memcpy(&words[1], head + 8, 8);
  std::memcpy(&words[2], head + 16, 8);
  std::memcpy(&words[3], head + SHAPED_HEAD - 8, 8);
  return words;
}

inline std::size_t PrintedNames::head_place(const std::array<std::uint64_t, 4>& words) {
  const std::uint64_t mixed = (words[0] * 0x9E3779B97F4A7C15ULL) ^
                              (words[1] * 0xC2B2AE3D27D4EB4FULL) ^
                              (words[2] * 0x165667B19E3779F9ULL) ^ words[3];
  return static_cast<std::size_t>((mixed ^ (mixed >> 29)) * 0x94D049BB133111EBULL >> 53);
}

// Adds one position to the lowest positions met so far (see credit).
inline void PrintedNames::credit_one(std::uint32_t position, const LayoutEntry& entry,
                                     LayoutCredits& credits, std::size_t& kept) {
  const LayoutCredit credit{position, entry.wins, entry.ties};
  if (kept == 0) {
    credits[0] = credit;
    kept = 1;
  } else if (position < credits[0].position) {
    credits[1] = credits[0];
    credits[0] = credit;
    kept = 2;
  } else if (position != credits[0].position &&
             (kept == 1 || position < credits[1].position)) {
    credits[1] = credit;
    kept = 2;
  }
}
