// Whether a simulator run may go into the log. The simulator plays on without
// a robot it cannot compile (and exits 0), so a run counts only when it ended
// well, it played the matches its line asks for, every match's score lists
// exactly its line's robots, each with both its figures (wins= and ties=), as
// the simulator prints them: from the last "/" of the name, right-aligned in
// 14 columns; and the run ends where the simulator ends one, with the line
// end of its last match's score (a run cut inside it, even with exit status 0,
// would count a robot's last match wrong).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentorio {

/// How a run ended and what it wrote.
struct RunOutcome {
  std::string output;            ///< standard output: what goes into the log
  std::string errors;            ///< standard error: the simulator's banner and complaints
  std::optional<int> exit_code;  ///< nothing when it was ended by a signal or no result came back
  int signal = 0;                ///< the signal that ended it
  bool timed_out = false;        ///< ended because it took longer than the play allows
  /// The limit its output and error output passed, when it was ended for
  /// writing more than a run may (0: it was not); `output` is then dropped.
  std::uint64_t output_limit_passed = 0;
};

/// The most a run may write, its output and error output together, before it
/// is ended and fails: far more than any simulator run writes, so that one
/// gone wrong can fill neither the player's memory nor a log. Each place of
/// the play holds its runs to it. So much for any run (a compile check's
/// listing included) ...
constexpr std::uint64_t RUN_OUTPUT_BASE = 1 << 20;
/// ... and so much more for each match its line asks for (a match of four
/// robots prints under 400 bytes).
constexpr std::uint64_t RUN_OUTPUT_PER_MATCH = 16 << 10;

/// The most a run of `matches` matches may write (nothing: past counting).
std::uint64_t run_output_limit(std::optional<std::uint64_t> matches);

/// The name of `robot` as the simulator prints it in its matches.
std::string printed_name(std::string_view robot);

/// The longest printed name the simulator prints whole: it keeps a name in 14
/// bytes, its end included, and prints a longer one with garbage after it.
constexpr std::size_t PRINTED_NAME_MAX = 13;

/// What a line asks of its run.
struct RunAsked {
  std::vector<std::string> robots;
  /// The matches its -m asks for; nothing when it is past counting.
  std::optional<std::uint64_t> matches;
};

/// What the line `repetitions` (the digits after -m, a "+" allowed) asks.
std::optional<std::uint64_t> matches_asked(std::string_view repetitions);

/// Why the run of a line that asked `asked` must not be appended, worded to
/// follow "line N failed (": empty when it may be. `timeout_seconds` is the
/// limit it was held to, for the words of a run that took longer.
std::string run_failure(const RunOutcome& run, const RunAsked& asked, int timeout_seconds);

/// What the simulator's compile-only mode said of a robot file.
enum class CompileVerdict {
  compiled,      ///< "compiled without errors"
  not_compiled,  ///< "could not compile"
  unknown,       ///< neither: not a simulator that checks robots this way
};

/// The verdict of `crobots -c FILE`, from what it wrote.
CompileVerdict compile_verdict(const RunOutcome& run);

}  // namespace zentorio
