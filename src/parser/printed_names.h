// Crediting score lines in the simulator's layout (score_layout.h) by the
// names printed in them. A log names the same few robots in millions of
// lines, so what each printed name credits is worked out once, by the
// score-line rule itself, and remembered; and an entry that repeats, byte for
// byte, the head of the last entry under its robot number is not read again.
// For a roster whose names cannot stand anywhere else in such a line, that
// gives exactly what names_credited_plainly (score_line_rule.h) gives; the
// tests hold it to that.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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
  std::optional<std::size_t> credit_line(std::string_view line, LayoutCredits& credits);

 private:
  // A printed name worked out: the roster positions whose names stand in it,
  // in roster order, at [first, first + count) of positions_.
  struct Known {
    std::string name;
    std::uint32_t first;
    std::uint32_t count;
  };
  // The head of the last shaped entry read under a robot number, as words.
  struct Head {
    std::array<std::uint64_t, 4> words;
    std::uint32_t known;
  };
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  using KnownIndex = std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>>;
  static constexpr std::uint32_t NONE = ~std::uint32_t{0};

  std::optional<std::size_t> credit_repeated(std::string_view line, LayoutCredits& credits) const;
  std::uint32_t known_for(const LayoutEntry& entry);
  void work_out(std::string_view printed, bool after_blank);
  void credit(std::uint32_t known, const LayoutEntry& entry, LayoutCredits& credits,
              std::size_t& kept) const;

  std::vector<std::string> names_;                          // distinct names
  std::vector<std::vector<std::uint32_t>> name_positions_;  // distinct name -> roster positions
  bool decides_ = true;
  std::vector<Known> known_;
  std::vector<std::uint32_t> positions_;
  std::array<KnownIndex, 2> index_;  // by whether a blank stands before the name
  // By robot number: a simulator run prints the same names under the same
  // numbers match after match.
  std::array<Head, 10> heads_;
};
