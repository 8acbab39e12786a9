// The player's words: where its results and messages go, how it names files
// and lines in them, and the refusal that ends a play once it is said.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/operating_system.h"
#include "play/batch.h"
#include "play/dispatcher.h"
#include "play/play_progress.h"
#include "play/play_stop.h"

namespace zentorio {

/// Exit statuses of the player.
constexpr int PLAYED = 0;
constexpr int NOT_ALL_PLAYED = 1;
constexpr int NOTHING_PLAYED = 2;

/// Of the lines naming a robot, so many are listed in a message (the batch
/// keeps one more, for the "...").
constexpr std::size_t LINES_LISTED = FIRST_LINES_KEPT - 1;

/// A name in a message: quoted, with what a terminal must not see shown safely.
std::string quoted(std::string_view name);

/// "1 line", "2 lines".
std::string lines_text(std::size_t count);

/// The first lines naming robot number `robot`: "line 4", "lines 1, 3, 5, ...".
std::string lines_naming(const Batch& batch, std::uint32_t robot);

/// Robots named in a message: "'a.r'", "'a.r' and 'b.r'", "'a.r', 'b.r', ... and 4 more".
std::string robots_text(const std::vector<std::string>& names);

/// The player's words: results on standard output, the rest on standard
/// error, with the progress line taken off a terminal before each.
class Words {
 public:
  explicit Words(OperatingSystem& os) : os_(os) {}
  /// Writes a result on standard output; false when it could not be written.
  bool out(std::string_view text);
  /// Writes one message line on standard error, after the program's name.
  void err(std::string_view line);
  /// Writes `message`; the play's end with exit status 2: nothing was played.
  PlayStop refuse(std::string_view message);
  /// Writes the progress line's change, if any.
  void progress(const std::string& text);
  /// Takes the progress line off the terminal.
  void clear_progress();
  /// The progress line the messages clear first, or none.
  void follow(PlayProgress* progress) { progress_ = progress; }

 private:
  OperatingSystem& os_;
  PlayProgress* progress_ = nullptr;
};

/// The play's end when a stop signal came during a step that does not wait
/// (reading or ordering a large batch file), as soon as the step gives back.
Stopped stop_if_signalled(EventWaiter& waiter, Words& words);

}  // namespace zentorio
