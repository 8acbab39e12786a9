// Crediting score lines in the simulator's layout (score_layout.h) by the
// names printed in them. A log names the same few robots in millions of
// lines, so the work is done once and remembered, at three depths:
// - what each printed name credits is worked out by the score-line rule
//   itself, once;
// - an entry whose head (number and name columns) repeats, byte for byte, one
//   already read is not read again, only its figures;
// - a line that repeats the last line of its shape byte for byte, but for
//   the digits of its figures, is checked in one pass of a byte scanner, and
//   only the figures of its credits are read.
// For a roster whose names cannot stand anywhere else in such a line, that
// gives exactly what the plain score-line rule of the tests (tests/reference)
// gives; they hold it to that. A name with the bytes of the layout in it,
// such as "(c).r", could stand across a printed name's edge: a roster with one
// is credited by the heads of the entries instead (the robot number and the
// columns), which such a name never leaves when it ends as every name the
// creator writes does, with ".r".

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
#include "parser/score_line.h"
#include "text/byte_scan.h"

namespace zentorio {

/// A roster robot credited by a score line, with the figures read for it.
struct LayoutCredit {
  std::uint32_t position;  ///< 0-based roster position
  std::uint32_t wins;      ///< the figures of the entry its name first stands in
  std::uint32_t ties;
  std::uint32_t entry;  ///< that entry, 0 for the first of its line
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
  /// of the layout only inside a printed name; or every name that does stays
  /// inside an entry's head (see stays_in_its_head), and the lines of entries
  /// of exactly the simulator's shape are credited by their heads.
  bool decides() const { return decides_; }

  /// Whether the lines are credited by the heads of their entries, so that
  /// only a line of entries of exactly the simulator's shape is credited.
  bool by_heads() const { return by_heads_; }

  /// Calls `credit(position, wins, ties)` for the credits of `line`, a score
  /// line in the layout: the first CREDITS_PER_LINE roster positions, in
  /// roster order, whose names stand in its printed names, each with the
  /// figures of the entry it first stands in. False, and no call, when the
  /// line is not in the layout, or when so many printed names are remembered
  /// that its own are not.
  template <typename Credit>
  bool credit_line(std::string_view line, Credit credit);

 private:
  // A printed name (or a head) worked out: the roster positions whose names
  // stand in it, in roster order, at [first, first + count) of positions_.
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
  // Where the figures of an entry stand in its line.
  struct FigurePlaces {
    std::uint32_t wins_at;
    std::uint32_t wins_length;
    std::uint32_t ties_at;
    std::uint32_t ties_length;
  };
  using EntryFigures = std::array<FigurePlaces, MAX_LAYOUT_ENTRIES>;
  static constexpr std::size_t SHAPE_BYTES = 128;
  // The last line credited through its heads, under the digit of its first
  // robot number, the model of the lines of its shape: the bounds of each of
  // its bytes (the byte itself, or any digit where a figure's digits stand),
  // and what it credits. None while size is 0.
  struct Shape {
    std::size_t size = 0;
    std::array<char, SHAPE_BYTES> low;
    std::array<char, SHAPE_BYTES> high;
    std::size_t count = 0;
    std::array<std::uint32_t, CREDITS_PER_LINE> positions;
    std::array<FigurePlaces, CREDITS_PER_LINE> places;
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

  const Shape* same_shape(std::string_view line) const;
  std::size_t credit_repeated(std::string_view line, LayoutCredits& credits, EntryFigures& figures);
  std::optional<std::size_t> credit_read(std::string_view line, LayoutCredits& credits);
  void remember_shape(std::string_view line, const EntryFigures& figures, std::size_t entries,
                      const LayoutCredits& credits, std::size_t count);
  static std::uint32_t figure_at(const char* line, std::uint32_t at, std::uint32_t length);
  std::uint32_t known_for(std::string_view line, const LayoutEntry& entry);
  void work_out(std::string_view printed, bool boundary_before);
  void credit(std::uint32_t known, std::uint32_t number, const LayoutEntry& entry,
              LayoutCredits& credits, std::size_t& kept) const;
  static void credit_one(std::uint32_t position, std::uint32_t number, const LayoutEntry& entry,
                         LayoutCredits& credits, std::size_t& kept);
  static std::array<std::uint64_t, 4> head_words(const char* head);
  static std::size_t head_place(const std::array<std::uint64_t, 4>& words);
  void remember_head(const std::array<std::uint64_t, 4>& words, std::uint32_t known);

  std::vector<std::string> names_;                          // distinct names
  std::vector<std::vector<std::uint32_t>> name_positions_;  // distinct name -> roster positions
  bool decides_ = true;
  bool by_heads_ = false;  // some name holds a layout byte: credited by heads
  std::vector<Known> known_;
  std::vector<std::uint32_t> positions_;
  std::array<KnownIndex, 2> index_;  // by whether a blank stands before the name
  KnownIndex head_index_;            // by the head's number and columns, by heads
  // The heads read, by open addressing: a tournament prints a few hundred.
  std::vector<Head> heads_;
  std::size_t head_count_ = 0;
  // The place of the head last met under each robot number (by its digit):
  // a simulator run prints the same names under the same numbers match after
  // match. HEAD_PLACES, an empty place after the others, until one is met.
  std::array<std::uint32_t, 10> recent_;
  // The shapes by the digit of a line's first robot number: a match of four
  // robots writes lines of (1) and (2) and lines of (3) and (4) in turn.
  std::array<Shape, 10> shapes_;
};

template <typename Credit>
bool PrintedNames::credit_line(std::string_view line, Credit credit) {
  if (const Shape* shape = same_shape(line)) {
    for (std::size_t i = 0; i < shape->count; ++i) {
      const FigurePlaces& places = shape->places[i];
      credit(shape->positions[i], figure_at(line.data(), places.wins_at, places.wins_length),
             figure_at(line.data(), places.ties_at, places.ties_length));
    }
    return true;
  }
  LayoutCredits credits;
  EntryFigures figures;
  std::size_t kept = credit_repeated(line, credits, figures);
  if (kept == NOT_REPEATED) {
    const std::optional<std::size_t> read = credit_read(line, credits);
    if (!read) {
      return false;
    }
    kept = *read;
  }
  for (std::size_t i = 0; i < kept; ++i) {
    credit(credits[i].position, credits[i].wins, credits[i].ties);
  }
  return true;
}

// The last line of the shape of `line`, when `line` has it: the same bytes
// but for the digits of the figures. Inline, as the rest: it runs for
// millions of lines, and a call costs more than its work.
inline const PrintedNames::Shape* PrintedNames::same_shape(std::string_view line) const {
  if (line.size() < 5 || line.size() > SHAPE_BYTES) {
    return nullptr;
  }
  const Shape& shape = shapes_[static_cast<unsigned char>(line[4]) % shapes_.size()];
  if (shape.size != line.size() ||
      !within_bounds(line.data(), shape.low.data(), shape.high.data(), line.size())) {
    return nullptr;
  }
  return &shape;
}

inline std::uint32_t PrintedNames::figure_at(const char* line, std::uint32_t at,
                                             std::uint32_t length) {
  const char* const p = line + at;
  const auto digit = [](char c) { return static_cast<std::uint32_t>(c - '0'); };
  // The figures of a run mostly have one or two digits: those are read
  // without a loop, which costs more than the reading on millions of lines.
  if (length == 1) {
    return digit(p[0]);
  }
  if (length == 2) {
    return digit(p[0]) * 10u + digit(p[1]);
  }
  std::uint32_t value = 0;  // wrapping past 32 bits, as read_figure
  for (std::uint32_t i = 0; i < length; ++i) {
    value = value * 10u + digit(p[i]);
  }
  return value;
}

// The entries of a line repeat heads already read: only their figures are
// read, their places noted in `figures`, and the line becomes the model of its
// shape. NOT_REPEATED when an entry does not repeat a head, or the line is not
// in the layout.
inline std::size_t PrintedNames::credit_repeated(std::string_view line, LayoutCredits& credits,
                                                 EntryFigures& figures) {
  const char* const begin = line.data();
  const char* p = begin;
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
    const char* const wins = p + SHAPED_HEAD;
    const char* const ties_text = read_layout_figure(wins, end, entry.wins);
    if (ties_text == nullptr || end - ties_text < 6 || std::memcmp(ties_text, " ties=", 6) != 0) {
      return NOT_REPEATED;
    }
    const char* const ties = ties_text + 6;
    const char* const after = read_layout_figure(ties, end, entry.ties);
    p = after ? read_layout_separator(after, end) : nullptr;
    if (p == nullptr) {
      return NOT_REPEATED;
    }
    figures[count] = {
        static_cast<std::uint32_t>(wins - begin), static_cast<std::uint32_t>(ties_text - wins),
        static_cast<std::uint32_t>(ties - begin), static_cast<std::uint32_t>(after - ties)};
    const auto number = static_cast<std::uint32_t>(count);
    if (head->position != NONE) {
      credit_one(head->position, number, entry, credits, kept);
    } else {
      credit(head->known, number, entry, credits, kept);
    }
    if (p == end) {
      remember_shape(line, figures, count + 1, credits, kept);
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
inline void PrintedNames::credit_one(std::uint32_t position, std::uint32_t number,
                                     const LayoutEntry& entry, LayoutCredits& credits,
                                     std::size_t& kept) {
  const LayoutCredit credit{position, entry.wins, entry.ties, number};
  if (kept == 0) {
    credits[0] = credit;
    kept = 1;
  } else if (position < credits[0].position) {
    credits[1] = credits[0];
    credits[0] = credit;
    kept = 2;
  } else if (position != credits[0].position && (kept == 1 || position < credits[1].position)) {
    credits[1] = credit;
    kept = 2;
  }
}

}  // namespace zentorio
