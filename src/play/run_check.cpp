/*
 * Decides from how a simulator run ended and what it printed whether the run counts, and says why
 * not in words, an empty text meaning no fault. run_failure looks first at how the run ended, then
 * at complaints about robots, then at the number of matches, and last at their scores through
 * score_fault. It stops at the first fault, so the later checks build on the earlier ones.
 * compile_verdict reads the same kind of outcome for a compile check.
 */
#include "play/run_check.h"

#include "play/batch_reading.h"

namespace zentorio {

namespace {

constexpr std::string_view NOT_COMPILED = "could not compile";

// Counts places that do not overlap. `part` must not be empty: the search would then find the same
// place for ever.
std::size_t count_of(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

// The match headers: lines that start with "Match ".
std::size_t match_count(std::string_view output) {
  // A header at the very start has no line end before it, so the search for "\nMatch " misses it
  // and it is counted apart.
  return (output.starts_with("Match ") ? 1 : 0) + count_of(output, "\nMatch ");
}

// The name in a line "NAME could not compile", or empty.
std::string robot_not_compiled(std::string_view text) {
  const std::size_t at = text.find(NOT_COMPILED);
  if (at == std::string_view::npos) {
    return "";
  }
  // Searches backwards from the complaint for the start of its line. In "banner\n rabbit.r could
  // not compile" the name is what lies between, "rabbit.r" once trimmed.
  const std::size_t line_start = text.rfind('\n', at);
  std::string_view name =
      text.substr(line_start == std::string_view::npos ? 0 : line_start + 1,
                  at - (line_start == std::string_view::npos ? 0 : line_start + 1));
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  // A complaint without a name gives "?", because the caller takes an empty name as no complaint
  // at all.
  return name.empty() ? "?" : std::string(name);
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// What taking a piece off the front of a text found: the piece whole, the
// text ending inside it, or something else there.
enum class Taken { whole, cut, other };

// Takes `part` off the front of `text`.
Taken take(std::string_view& text, std::string_view part) {
  if (text.starts_with(part)) {
    text.remove_prefix(part.size());
    return Taken::whole;
  }
  // An empty text is the front of any part, so it counts as cut. For the part "wins=", "wi" is cut
  // and "ties" is other.
  return part.starts_with(text) ? Taken::cut : Taken::other;
}

// Takes a figure's digits off the front of `text`.
Taken take_digits(std::string_view& text) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  text.remove_prefix(digits);
  // Digits that reach the end of the text count as whole, though more may have been cut off. The
  // caller notices by what has to follow them.
  if (digits == 0) return text.empty() ? Taken::cut : Taken::other;
  return Taken::whole;
}

// Why the matches of `output` do not each give every robot of its line both
// figures, in order, with the run ending after the last one's score; empty
// when they do.
std::string score_fault(std::string_view output, const std::vector<std::string>& robots) {
  const std::string_view SCORE = "Cumulative score:";
  const std::string ends_inside = "its output ends inside the score of its last match";
  std::vector<std::size_t> headers;
  if (output.starts_with("Match ")) headers.push_back(0);
  for (std::size_t at = output.find("\nMatch "); at != std::string_view::npos;
       at = output.find("\nMatch ", at + 1)) {
    // Skips the line end, so that each offset points at the "M" of its header.
    headers.push_back(at + 1);
  }
  for (std::size_t k = 0; k < headers.size(); ++k) {
    // Only the last match can have been cut by the end of the output. An earlier one is followed
    // by another header, so a piece missing there is a fault of the match itself.
    const bool last = k + 1 == headers.size();
    std::string_view match =
        output.substr(headers[k], last ? std::string_view::npos : headers[k + 1] - headers[k]);
    const std::string number = std::to_string(k + 1);
    const std::size_t score = match.find(SCORE);
    if (score == std::string_view::npos) {
      return last ? "its output ends before the score of its last match"
                  : "match " + number + " has no score";
    }
    match.remove_prefix(score + SCORE.size());
    for (std::size_t i = 0; i < robots.size(); ++i) {
      while (!match.empty() && is_blank(match.front())) match.remove_prefix(1);
      std::string name = printed_name(robots[i]);
      // Pads to the simulator's column: "x.r" gets 11 spaces before it, "/sniper.r" gets 5. Blanks
      // between robots are skipped, but this padding has to match exactly.
      if (name.size() < 14) name.insert(0, 14 - name.size(), ' ');
      Taken taken = take(match, "(" + std::to_string(i + 1) + ")" + name + ": ");
      if (taken == Taken::other || (taken == Taken::cut && !last)) {
        return "its matches do not list the robots of its line";
      }
      // Each piece is taken only when the one before was whole, so `taken` keeps the first result
      // that was not.
      if (taken == Taken::whole) taken = take(match, "wins=");
      if (taken == Taken::whole) taken = take_digits(match);
      if (taken == Taken::whole) taken = take(match, " ties=");
      if (taken == Taken::whole) taken = take_digits(match);
      if (taken == Taken::cut && last) return ends_inside;
      if (taken != Taken::whole) {
        return "match " + number + " does not give '" + shown_text(robots[i]) +
               "' both its figures (wins= and ties=)";
      }
    }
    if (last) {
      // The simulator ends its run with the line end of its last score.
      for (const char c : match) {
        if (!is_blank(c)) return "its output goes on after the score of its last match";
      }
      // Without a line end the last figure itself may be cut: "ties=1" could be the front of
      // "ties=12".
      if (match.find('\n') == std::string_view::npos) return ends_inside;
    }
  }
  return "";
}

}  // namespace

// The slash stays in the name: "bots/deep/x.r" gives "/x.r", while "x.r" is returned as it is.
std::string printed_name(std::string_view robot) {
  const std::size_t slash = robot.rfind('/');
  return std::string(slash == std::string_view::npos ? robot : robot.substr(slash));
}

std::optional<std::uint64_t> matches_asked(std::string_view repetitions) {
  if (repetitions.starts_with('+')) repetitions.remove_prefix(1);
  std::uint64_t matches = 0;
  for (const char c : repetitions) {
    // Tested before multiplying, so the sum cannot overflow; it gives up slightly below the
    // largest value. 18446744073709551615 is refused at its last digit, since 1844674407370955161
    // is already one too many.
    if (c < '0' || c > '9' || matches > UINT64_MAX / 10 - 1) return std::nullopt;
    matches = matches * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return matches;
}

std::uint64_t run_output_limit(std::optional<std::uint64_t> matches) {
  // Dividing instead of multiplying keeps the test itself from overflowing. For 100 matches the
  // limit is 1048576 + 100 * 16384 = 2686976 bytes.
  if (!matches || *matches > (UINT64_MAX - RUN_OUTPUT_BASE) / RUN_OUTPUT_PER_MATCH) {
    return UINT64_MAX;
  }
  return RUN_OUTPUT_BASE + *matches * RUN_OUTPUT_PER_MATCH;
}

std::string run_failure(const RunOutcome& run, const RunAsked& asked, int timeout_seconds) {
  const std::vector<std::string>& robots = asked.robots;
  // Asked first, because a run ended for its output may also carry a signal and has lost its
  // output; a later check would give a misleading reason.
  if (run.output_limit_passed != 0) {
    return "it wrote more than " + std::to_string(run.output_limit_passed) +
           " bytes, the most a run of its matches may write";
  }
  if (run.timed_out) {
    return "it took longer than " + std::to_string(timeout_seconds) + " s";
  }
  if (run.signal != 0) {
    return "ended by signal " + std::to_string(run.signal);
  }
  if (!run.exit_code) {
    return "no result came back";
  }
  if (*run.exit_code != 0) {
    return "exit status " + std::to_string(*run.exit_code);
  }
  for (const std::string_view text : {std::string_view(run.errors), std::string_view(run.output)}) {
    const std::string robot = robot_not_compiled(text);
    if (!robot.empty()) {
      return "robot '" + shown_text(robot) + "' could not compile";
    }
  }
  const std::size_t matches = match_count(run.output);
  // Must come before score_fault, which finds no fault in an output without headers.
  if (matches == 0) {
    return "no \"Match\" in its output";
  }
  if (asked.matches && matches != *asked.matches) {
    return "it played " + std::to_string(matches) + " matches of the " +
           std::to_string(*asked.matches) + " its line asks for";
  }
  if (const std::string fault = score_fault(run.output, robots); !fault.empty()) {
    return fault;
  }
  // score_fault does not look past the expected robots in matches before the last, so a robot too
  // many there shows only in this count. Four robots in 10 matches must give 40.
  if (count_of(run.output, "wins=") != robots.size() * matches) {
    return "its matches do not list the robots of its line";
  }
  return "";
}

CompileVerdict compile_verdict(const RunOutcome& run) {
  if (!run.exit_code || *run.exit_code != 0) {
    return CompileVerdict::unknown;
  }
  // The line end between them keeps the end of one text and the start of the other from forming a
  // phrase together. The complaint is looked for first, so it wins when both phrases appear.
  const std::string text = run.output + "\n" + run.errors;
  if (text.find(NOT_COMPILED) != std::string::npos) {
    return CompileVerdict::not_compiled;
  }
  if (text.find("compiled without errors") != std::string::npos) {
    return CompileVerdict::compiled;
  }
  return CompileVerdict::unknown;
}

}  // namespace zentorio
