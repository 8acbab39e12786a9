// The order in which a play hands its lines out. By default the robots' lines
// are played evenly: at any moment any two robots have had about as many of
// their lines handed out (in proportion where robots have more lines than
// others), so that standings read mid-play mean something. The batch file's
// own order (combination order) would have played every line of the first
// robot before most of the last one's.
//
// Each line is chosen as it goes out, from a pool of lines drawn in a
// scrambled order from those left, so that neither the time before the first
// run nor the memory grows faster than the batch file: the largest
// tournament (millions of lines) starts at once, in a few megabytes beyond the
// batch itself. A line whose robot order is in flight, or ended under
// RUN_SPACING ago, is held back until it may start (see run_spacing.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "play/batch.h"
#include "play/run_spacing.h"
#include "text/line_set.h"
#include "text/packed_numbers.h"

namespace zentorio {

class EvenPool;

/// The lines still to play, each handed out when it may start.
class PlayOrder {
 public:
  /// The lines of `batch` not in `done`, in the batch file's order. `batch`
  /// must outlive the order.
  static PlayOrder batch_order(const Batch& batch, const LineSet& done);

  /// The lines not in `done` in an even order: each next line is one whose
  /// robots have had least of their lines handed out, counting the lines in
  /// `done` as played. The choice among equals comes from `seed`, so the same
  /// batch file and the same play get the same order.
  static PlayOrder even(const Batch& batch, const LineSet& done, std::uint64_t seed);

  PlayOrder(PlayOrder&&) noexcept;
  PlayOrder& operator=(PlayOrder&&) noexcept;
  ~PlayOrder();

  /// The next line to play, handed out at `now` (steady nanoseconds);
  /// nothing when every line went out, or when those left are held back
  /// (then held_until() says until when).
  std::optional<std::size_t> next(std::int64_t now);
  /// The run of `line`, handed out, ended at `now` (whatever came of it).
  void ended(std::size_t line, std::int64_t now);
  /// Takes `line` back at `now` (its host failed): it goes out again before
  /// the others, once it may start.
  void give_back(std::size_t line, std::int64_t now);
  /// Whether lines are held back, and until when: 0 until a run in flight
  /// ends, else the time the first of them may start; nothing when none is held.
  std::optional<std::int64_t> held_until() const;
  /// The lines not yet gone out.
  std::size_t left() const { return left_; }

 private:
  PlayOrder(const Batch& batch, const LineSet& done);
  /// The next line of the order itself, held or not; 0 when none is left.
  std::size_t draw();
  RobotOrder order_of(std::size_t line) const;
  /// Hands `line` out at `now`; `count`: it had not gone out before.
  void hand_out(std::size_t line, bool count, std::int64_t now);

  /// A line given back (it went out before) or held back.
  struct Held {
    std::size_t line = 0;
    bool counted = false;
    std::uint64_t sequence = 0;  ///< oldest first
  };

  const Batch* batch_;
  LineSet done_;
  std::size_t left_ = 0;
  std::size_t cursor_ = 0;  ///< the batch file's order: the last line looked at
  std::unique_ptr<EvenPool> pool_;
  /// Lines given back or held back, by robot order: they go out before the
  /// others, once they may start.
  std::map<RobotOrder, std::deque<Held>> held_;
  std::uint64_t sequence_ = 0;
  RunSpacing spacing_;
};

}  // namespace zentorio
