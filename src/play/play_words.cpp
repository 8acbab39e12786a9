/*
 * Builds the phrases of the player's messages and writes them out. Results go to standard output
 * and the rest to standard error, but both first erase the progress line a terminal may show, so
 * that a message does not run into it. Refusals and stop signals are said here and handed back as
 * the exit status to end with.
 */
#include "play/play_words.h"

#include "text/shown_text.h"

namespace zentorio {

std::string quoted(std::string_view name) { return "'" + shown_text(name) + "'"; }

std::string lines_text(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " line" : " lines");
}

std::string lines_naming(const Batch& batch, std::uint32_t robot) {
  std::string lines;
  std::size_t listed = 0;
  for (const std::uint32_t line : batch.first_lines_of_robot(robot)) {
    // The batch keeps one line more than is listed; reaching it shows that there are more, and the
    // dots take its place.
    if (listed++ == LINES_LISTED) {
      return "lines " + lines + ", ...";
    }
    lines += (lines.empty() ? "" : ", ") + std::to_string(line);
  }
  return (listed == 1 ? "line " : "lines ") + lines;
}

std::string robots_text(const std::vector<std::string>& names) {
  constexpr std::size_t NAMED = 5;
  std::string text;
  // Six names are still written in full, so the shortest list cut is seven: five named and 2 more.
  const std::size_t named = names.size() > NAMED + 1 ? NAMED : names.size();
  for (std::size_t i = 0; i < named; ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += quoted(names[i]);
  }
  if (named < names.size()) text += " and " + std::to_string(names.size() - named) + " more";
  return text;
}

bool Words::out(std::string_view text) {
  clear_progress();
  return os_.write_standard_output(text);
}

void Words::err(std::string_view line) {
  clear_progress();
  os_.write_standard_error("zentorio-play: " + std::string(line) + "\n");
}

PlayStop Words::refuse(std::string_view message) {
  err(message);
  return PlayStop{NOTHING_PLAYED};
}

void Words::progress(const std::string& text) {
  if (!text.empty()) os_.write_standard_error(text);
}

void Words::clear_progress() {
  if (progress_) os_.write_standard_error(progress_->clear());
}

Stopped stop_if_signalled(EventWaiter& waiter, Words& words) {
  if (const int signal = waiter.stop_signal(); signal != 0) {
    words.err("interrupted; the same command plays the lines left");
    // Signal 15 gives exit status 143.
    return PlayStop{128 + signal};
  }
  return std::nullopt;
}

}  // namespace zentorio
