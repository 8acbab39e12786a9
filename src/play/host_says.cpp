/*
 * Picks short causes, a status number and path facts out of raw process output by plain text
 * matching, without touching the disk. The line helpers build on each other: lines_of splits,
 * trimmed strips, and first_line, last_line and robot_not_found choose a line. An empty string
 * means that nothing was found.
 */
#include "play/host_says.h"

#include <charconv>

namespace zentorio {

void keep_ends(std::string& messages) {
  if (messages.size() > KEPT_MESSAGES) {
    // Cuts out the middle: of 5000 bytes, 904 go from offset 2048 on, leaving 2048 at each end.
    messages.erase(KEPT_MESSAGES / 2, messages.size() - KEPT_MESSAGES);
  }
}

std::optional<int> take_status(std::string& errors) {
  if (errors.size() < 3 || errors.back() != '\n') return std::nullopt;
  // Starts before the final line end to find the one that precedes the status, without which there
  // is no status line.
  const std::size_t start = errors.rfind('\n', errors.size() - 2);
  if (start == std::string::npos) return std::nullopt;
  const std::string digits = errors.substr(start + 1, errors.size() - start - 2);
  int status = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), status);
  // The end check refuses digits followed by other text, such as "12a".
  if (digits.empty() || digits.size() > 3 || error != std::errc() ||
      end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  // The line end before the status goes too: "oops\n2\n" gives 2 and leaves "oops".
  errors.erase(start);
  return status;
}

std::string trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  while (!text.empty() && (text.front() == '\n' || text.front() == ' ')) text.remove_prefix(1);
  return std::string(text);
}

// The views point into `text`, which must outlive them. Empty lines are kept, but a final line end
// adds none: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string first_line(std::string_view text) {
  for (const std::string_view line : lines_of(text)) {
    if (!trimmed(line).empty()) return trimmed(line);
  }
  return "";
}

std::string last_line(std::string_view text) {
  const std::vector<std::string_view> lines = lines_of(text);
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (!trimmed(*line).empty()) return trimmed(*line);
  }
  return "";
}

std::string cause_with(const std::string& cause, const std::string& said) {
  return said.empty() ? cause : cause + ": " + said;
}

bool lies_inside(std::string_view directory, std::string_view path) {
  while (!directory.empty() && directory.back() == '/') directory.remove_suffix(1);
  // The slash test keeps "/a/bc" from counting as inside "/a/b"; the directory itself, with or
  // without a slash at its end, is refused by its length.
  if (directory.empty() || path.size() <= directory.size() + 1 ||
      path.substr(0, directory.size()) != directory || path[directory.size()] != '/') {
    return false;
  }
  std::string_view rest = path.substr(directory.size() + 1);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view name = rest.substr(0, slash);
    // One such name could lead back out, as in "x/../../y", so the path is refused wherever it
    // stands.
    if (name == "." || name == "..") return false;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return true;
}

std::string robot_not_found(std::string_view said, const std::vector<std::string>& robots) {
  for (const std::string_view line : lines_of(said)) {
    if (line.find("not found") == std::string_view::npos) continue;
    for (const std::string& robot : robots) {
      if (line.find(robot) != std::string_view::npos) return trimmed(line);
    }
  }
  return "";
}

}  // namespace zentorio
