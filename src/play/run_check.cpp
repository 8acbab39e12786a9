#include "play/run_check.h"

#include "play/batch_reading.h"

namespace zentorio {

namespace {

constexpr std::string_view NOT_COMPILED = "could not compile";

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
  return (output.starts_with("Match ") ? 1 : 0) + count_of(output, "\nMatch ");
}

// The name in a line "NAME could not compile", or empty.
std::string robot_not_compiled(std::string_view text) {
  const std::size_t at = text.find(NOT_COMPILED);
  if (at == std::string_view::npos) {
    return "";
  }
  const std::size_t line_start = text.rfind('\n', at);
  std::string_view name =
      text.substr(line_start == std::string_view::npos ? 0 : line_start + 1,
                  at - (line_start == std::string_view::npos ? 0 : line_start + 1));
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  return name.empty() ? "?" : std::string(name);
}

}  // namespace

std::string printed_name(std::string_view robot) {
  const std::size_t slash = robot.rfind('/');
  return std::string(slash == std::string_view::npos ? robot : robot.substr(slash));
}

std::optional<std::uint64_t> matches_asked(std::string_view repetitions) {
  if (repetitions.starts_with('+')) repetitions.remove_prefix(1);
  std::uint64_t matches = 0;
  for (const char c : repetitions) {
    if (c < '0' || c > '9' || matches > UINT64_MAX / 10 - 1) return std::nullopt;
    matches = matches * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return matches;
}

std::uint64_t run_output_limit(std::optional<std::uint64_t> matches) {
  if (!matches || *matches > (UINT64_MAX - RUN_OUTPUT_BASE) / RUN_OUTPUT_PER_MATCH) {
    return UINT64_MAX;
  }
  return RUN_OUTPUT_BASE + *matches * RUN_OUTPUT_PER_MATCH;
}

std::string run_failure(const RunOutcome& run, const RunAsked& asked, int timeout_seconds) {
  const std::vector<std::string>& robots = asked.robots;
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
  if (matches == 0) {
    return "no \"Match\" in its output";
  }
  if (asked.matches && matches != *asked.matches) {
    return "it played " + std::to_string(matches) + " matches of the " +
           std::to_string(*asked.matches) + " its line asks for";
  }
  bool listed = count_of(run.output, "wins=") == robots.size() * matches;
  for (std::size_t i = 0; listed && i < robots.size(); ++i) {
    std::string name = printed_name(robots[i]);
    if (name.size() < 14) name.insert(0, 14 - name.size(), ' ');
    listed = count_of(run.output, "(" + std::to_string(i + 1) + ")" + name + ": wins=") == matches;
  }
  if (!listed) {
    return "its matches do not list the robots of its line";
  }
  return "";
}

CompileVerdict compile_verdict(const RunOutcome& run) {
  if (!run.exit_code || *run.exit_code != 0) {
    return CompileVerdict::unknown;
  }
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
