/*
 * Splits a comma-separated list of machines in one pass and gives up at the first entry it cannot
 * accept, naming it in `problem`. Each entry loses its optional count first; what remains is
 * either ":" for this machine or a login that is_login() has to accept.
 */
#include "play/host_list.h"

#include <charconv>

namespace zentorio {

namespace {

bool is_host_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

// A login as ssh takes it on its own: [user@]host, each part plain.
bool is_login(std::string_view login) {
  // Split at the first '@'; a second one falls into the host and is refused there, as in "a@b@c".
  const std::size_t at = login.find('@');
  const std::string_view user = at == std::string_view::npos ? "" : login.substr(0, at);
  const std::string_view host = at == std::string_view::npos ? login : login.substr(at + 1);
  // A name starts with a letter or digit: "-x" would be an option of ssh,
  // ".." a file of hosts to GNU parallel.
  auto starts_plainly = [](std::string_view name) {
    return !name.empty() && is_host_character(name.front()) && name.front() != '.' &&
           name.front() != '-' && name.front() != '_';
  };
  if (!starts_plainly(host) || (at != std::string_view::npos && !starts_plainly(user))) {
    return false;
  }
  for (const char c : user) {
    if (!is_host_character(c)) return false;
  }
  for (const char c : host) {
    if (!is_host_character(c)) return false;
  }
  return true;
}

}  // namespace

std::optional<HostList> read_host_list(std::string_view text, std::string& problem) {
  HostList list;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // Without a further comma the count is npos, which takes the rest of the text. An empty text
    // is thus one empty entry, and refused.
    std::string_view entry =
        text.substr(start, comma == std::string_view::npos ? comma : comma - start);
    std::optional<int> runs;
    const std::size_t slash = entry.find('/');
    if (slash != std::string_view::npos) {
      int count = 0;
      const std::string_view digits = entry.substr(0, slash);
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), count);
      // Each test catches something: "/alpha" has no digits, "4x/alpha" stops before the slash, a
      // number too big for int sets `error`, and "-2/alpha" parses but is below 1.
      if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
          count < 1) {
        problem = "'" + std::string(digits) + "' in '" + std::string(entry) +
                  "' is not a number of runs at once (1 or more)";
        return std::nullopt;
      }
      runs = count;
      entry.remove_prefix(slash + 1);
    }
    if (entry == ":") {
      list.plays_here = true;
      list.runs_here = runs;
    } else if (is_login(entry)) {
      list.hosts.push_back(Host{std::string(entry), runs});
    } else {
      problem = entry.empty() ? std::string("an empty entry")
                              : "'" + std::string(entry) + "' is not a host ([user@]host)";
      return std::nullopt;
    }
    if (comma == std::string_view::npos) {
      return list;
    }
    // After a trailing comma `start` equals the text's size, which substr() allows; the next round
    // then refuses the empty entry.
    start = comma + 1;
  }
}

}  // namespace zentorio
