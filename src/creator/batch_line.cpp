#include "creator/batch_line.h"

#include "shell/format.h"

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

}  // namespace

BatchLineBuilder::BatchLineBuilder(const CreatorSession& session)
    : head_("crobots -m" + session.repetitions_text + " -l" + session.cycles_text),
      tail_(" <cr >>" + session.redirect_base + ".log"),
      robots_per_match_(session.robots_per_match) {
  words_.reserve(session.robot_names.size());
  for (const std::string& name : session.robot_names) {
    const bool quoted = !is_plain_word(name);
    words_.push_back({" " + (quoted ? single_quoted(name) : name), quoted});
  }
  line_.reserve(MAX_JOINED + 1024);
}

std::string_view BatchLineBuilder::line(const Combination& robots) {
  line_.assign(head_);
  // A line is cut to 255 characters; a quoted name that does not fit whole is
  // left out with its blank, so the cut never leaves a quote open and the
  // shell never reads the next line as part of this one.
  std::size_t cut = MAX_JOINED;
  for (int i = 0; i < robots_per_match_; ++i) {
    const RobotWord& word = words_[robots[i] - 1];
    if (word.quoted && line_.size() < cut && line_.size() + word.text.size() > cut) {
      cut = line_.size();
    }
    line_.append(word.text);
  }
  line_.append(tail_);
  if (line_.size() > cut) {
    line_.resize(cut);
  }
  return line_;
}

std::string format_batch_line(const CreatorSession& session, const Combination& robots) {
  return std::string(BatchLineBuilder(session).line(robots));
}
