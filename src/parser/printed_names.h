// The roster names that stand in the names printed in score lines of the
// simulator's layout (score_layout.h). A log names the same few robots in
// millions of lines, so what each printed name credits is worked out once, by
// the score-line rule itself, and remembered. For a roster whose names cannot
// stand anywhere else in such a line, that gives exactly what
// names_credited_plainly (score_line_rule.h) gives; the tests hold it to that.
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

/// A roster robot credited by a line in the simulator's layout.
struct LayoutHit {
  std::uint32_t position;  ///< 0-based roster position
  std::uint32_t entry;     ///< the entry its name first stands in: its figures are that entry's
};

/// What the printed names of the layout credit, for one roster.
class PrintedNames {
 public:
  /// The printed names of `roster`, none remembered yet.
  explicit PrintedNames(const std::vector<RobotTally>& roster);

  /// Whether the layout decides for this roster: no name holds a layout byte
  /// or is the start of "wins" or "ties", so that a name can stand in a line
  /// of the layout only inside a printed name.
  bool decides() const { return decides_; }

  /// The first CREDITS_PER_LINE roster positions, in roster order, whose
  /// names stand in the printed names of `entries` (the first `count` of
  /// them), each with the entry it first stands in; nothing when so many
  /// printed names are remembered that this line's are not.
  std::optional<std::size_t> credited(const LayoutEntries& entries, std::size_t count,
                                      std::array<LayoutHit, CREDITS_PER_LINE>& hits);

 private:
  // The roster positions whose names stand in a printed name, in roster order.
  using Positions = std::vector<std::uint32_t>;
  struct Recent {
    const std::string* name = nullptr;
    const Positions* positions = nullptr;
  };
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  using Remembered = std::unordered_map<std::string, Positions, TextHash, std::equal_to<>>;

  const Positions* positions_in(const LayoutEntry& entry);
  Positions work_out(std::string_view printed, bool after_blank) const;

  std::vector<std::string> names_;                     // distinct names
  std::vector<std::vector<std::uint32_t>> positions_;  // distinct name -> roster positions
  bool decides_ = true;
  std::array<Remembered, 2> remembered_;  // by whether a blank stands before the name
  std::size_t remembered_count_ = 0;
  // The last printed name of each robot number and kind: a simulator run
  // prints the same names under the same numbers match after match.
  std::array<std::array<Recent, 2>, 8> recent_{};
};
