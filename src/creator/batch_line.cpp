#include "creator/batch_line.h"

namespace {

// Letters, digits and these characters mean the same to the shell inside a word
// as outside one.
bool is_plain_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("._-+/:,@%").find(c) != std::string_view::npos;
}

bool is_plain_word(std::string_view name) {
  for (const char c : name) {
    if (!is_plain_character(c)) {
      return false;
    }
  }
  return true;
}

// The name in single quotes, each quote inside written as '\''.
std::string single_quoted(std::string_view name) {
  std::string quoted = "'";
  for (const char c : name) {
    if (c == '\'') {
      quoted.append("'\\''");
    } else {
      quoted.push_back(c);
    }
  }
  quoted.push_back('\'');
  return quoted;
}

// The name as one word of the shell: unchanged when plain, else single-quoted.
std::string shell_word(const std::string& name) {
  return is_plain_word(name) ? name : single_quoted(name);
}

}  // namespace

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
