#include "text/work_progress.h"

#include <string>

namespace zentorio {

namespace {

// Work done sooner than this needs no figure.
constexpr std::int64_t SHOWN_AFTER_NS = 1'000'000'000;

}  // namespace

WorkProgress::WorkProgress(ConsoleWriter& screen, Clock& clock)
    : screen_(&screen), clock_(&clock) {}

void WorkProgress::start(std::uint64_t total) {
  total_ = total;
  started_ = clock_->steady_nanoseconds();
  next_update_ = total == 0 ? std::numeric_limits<std::uint64_t>::max() : 0;
}

void WorkProgress::update(std::uint64_t done) {
  const double share = static_cast<double>(done) / static_cast<double>(total_);
  const auto percent = static_cast<std::uint64_t>(share >= 1.0 ? 100.0 : share * 100.0);
  // The first unit count of the next percent, so that the clock is read at
  // most once a percent.
  next_update_ = percent >= 100
                     ? std::numeric_limits<std::uint64_t>::max()
                     : static_cast<std::uint64_t>(static_cast<double>(total_) *
                                                  static_cast<double>(percent + 1) / 100.0);
  if (next_update_ <= done) {
    next_update_ = done + 1;
  }
  if (clock_->steady_nanoseconds() - started_ > SHOWN_AFTER_NS) {
    std::string figure(1, ' ');
    figure.append(std::to_string(percent));
    figure.push_back('%');
    screen_->show_progress(figure);
  }
}

}  // namespace zentorio
