#include "creator/batch_line.h"

namespace zentorio {

BatchLineBuilder::BatchLineBuilder(const CreatorSession& session)
    : head_("crobots -m" + session.repetitions_text + " -l" + session.cycles_text),
      tail_(std::string(" <cr >>").append(shell_word(session.redirect_base + ".log"))),
      robots_per_match_(session.robots_per_match) {
  words_.reserve(session.robot_names.size());
  for (const std::string& name : session.robot_names) {
    words_.push_back(std::string(" ").append(shell_word(name)));
  }
}

std::string_view BatchLineBuilder::line(const Combination& robots) {
  // A line is never cut: a cut would drop the redirection, or leave a quote
  // open so that the shell reads the next line as part of this one.
  line_.assign(head_);
  for (int i = 0; i < robots_per_match_; ++i) {
    line_.append(words_[robots[i] - 1]);
  }
  line_.append(tail_);
  return line_;
}

std::string format_batch_line(const CreatorSession& session, const Combination& robots) {
  return std::string(BatchLineBuilder(session).line(robots));
}

}  // namespace zentorio
