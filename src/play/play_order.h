// The order in which a play hands its lines out. By default the robots' lines
// are played evenly: at any moment any two robots have had about as many of
// their lines played (within 2 for the creator's tournaments, and in
// proportion where robots have more lines than others), so that standings
// read mid-play mean something. The batch file's own order (combination
// order) would have played every line of the first robot before most of the
// last one's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "play/batch.h"
#include "text/line_set.h"
#include "text/packed_numbers.h"

namespace zentorio {

/// The lines still to play, in the order they go out.
class PlayOrder {
 public:
  /// The lines not in `done`, in the batch file's order.
  static PlayOrder batch_order(const Batch& batch, const LineSet& done);

  /// The lines not in `done` in an even order: each next line is one whose
  /// robots have played least, counting the lines in `done` as played. The
  /// choice among equals comes from `seed`, so the same batch file gets the
  /// same order. Ordering millions of lines takes seconds: `stopped` is asked
  /// now and then, and when it says so the order ends where it is.
  static PlayOrder even(
      const Batch& batch, const LineSet& done, std::uint64_t seed,
      const std::function<bool()>& stopped = [] { return false; });

  /// The next line to play; nothing when every line went out.
  std::optional<std::size_t> next();
  /// Takes `line` back (its host failed): it goes out again before the others.
  void give_back(std::size_t line);
  /// The lines not yet gone out.
  std::size_t left() const { return order_.size() - position_ + given_back_.size(); }

 private:
  PackedNumbers order_;
  std::size_t position_ = 0;
  std::deque<std::size_t> given_back_;
};

}  // namespace zentorio
