/*
 * Turns the player's arguments into a PlayOptions, or into a message that says why they cannot be
 * read. One pass walks the words with an index its helpers share: options come first, then at most
 * one word is left for the batch file. The options are handed over only at the very end, so every
 * early return leaves them unset, and that is how a caller tells failure. The usage goes with a
 * mistake in the form of the command line, not with a bad number.
 */
#include "play/play_options.h"

#include <charconv>
#include <utility>

namespace zentorio {

const char* const PLAY_USAGE =
    "Usage: zentorio-play [-j N] [-S HOSTS] [--in-order] [--timeout SECONDS] [BATCH]\n"
    "       zentorio-play --status [BATCH]\n"
    "       zentorio-play -h\n"
    "Plays every line of the batch file BATCH (default: start) in the current\n"
    "directory, each run's output appended whole to the log its line names.\n"
    "\n"
    "  -j N               N simulator runs at once on each machine (default: one a core)\n"
    "  -S HOSTS           also play on these machines over ssh, in GNU parallel's form\n"
    "                     (4/alpha,8/beta,: runs 4 on alpha, 8 on beta and some here);\n"
    "                     each needs crobots on its PATH and gets the robot files and cr\n"
    "  --in-order         play the lines in the batch file's order (default: an order\n"
    "                     that plays every robot's lines evenly)\n"
    "  --timeout SECONDS  a run that takes longer fails and is not appended\n"
    "  --status           tell how far the play of BATCH is, and how long it has left\n"
    "  -h, --help         show this text\n"
    "\n"
    "A line whose run fails is named with why and not appended. The same\n"
    "command plays the failed lines again, and, after a kill or an interruption,\n"
    "the lines that had not finished; the journal BATCH.journal keeps track.\n";

namespace {

// The whole text must be a decimal number from 1 to the largest int. from_chars stops at the first
// character it cannot use, so for 2x it reads 2 and end falls short of the text's end; too large a
// number comes back as an error. A leading zero is refused outright, which covers 0 and 08, and
// value < 1 catches -5, whose sign from_chars accepts.
std::optional<int> positive_number(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text.front() == '0' || error != std::errc() ||
      end != text.data() + text.size() || value < 1) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

OptionsReading read_play_options(const std::vector<std::string>& arguments) {
  OptionsReading reading;
  PlayOptions options;
  std::size_t i = 0;
  // The usage, after the line that says what was wrong.
  auto usage = [&](std::string problem) {
    reading.problem = std::move(problem);
    reading.show_usage = true;
    return reading;
  };
  auto no_value = [&](const std::string& option) { return usage(option + " needs a value"); };
  // The value of an option: the rest of its word ("-j8") or the next word.
  auto value_of = [&](const std::string& argument, std::size_t name_length,
                      std::optional<std::string>& value) {
    // -j8 and --timeout=5 carry their values: the name lengths 2 and 9 cut out 8 and 5, one =
    // being skipped.
    if (argument.size() > name_length) {
      value = argument.substr(argument[name_length] == '=' ? name_length + 1 : name_length);
    } else if (i + 1 < arguments.size()) {
      // Moves the shared index on, so that the loop does not read the value again as an option.
      // The next word is taken whatever it looks like, even --status.
      value = arguments[++i];
    }
  };
  for (; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") {
      ++i;
      break;
    }
    // An empty word or a lone - ends the options and is taken as the batch file.
    if (argument.empty() || argument.front() != '-' || argument == "-") {
      break;
    }
    std::optional<std::string> value;
    if (argument.starts_with("-j")) {
      value_of(argument, 2, value);
      if (!value) return no_value("-j");
      options.jobs = positive_number(*value);
      if (!options.jobs) {
        reading.problem = "-j takes the number of runs at once (1 or more), not '" + *value + "'";
        return reading;
      }
    } else if (argument.starts_with("-S")) {
      value_of(argument, 2, value);
      if (!value) return no_value("-S");
      options.hosts = *value;
    } else if (argument == "--timeout" || argument.starts_with("--timeout=")) {
      value_of(argument, 9, value);
      if (!value) return no_value("--timeout");
      options.timeout_seconds = positive_number(*value);
      if (!options.timeout_seconds) {
        reading.problem =
            "--timeout takes the seconds a run may take (1 or more), not '" + *value + "'";
        return reading;
      }
    } else if (argument == "--in-order") {
      options.in_order = true;
    } else if (argument == "--status") {
      options.status = true;
    } else if (argument == "-h" || argument == "--help") {
      options.help = true;
    } else {
      return usage("unknown option '" + argument + "'");
    }
  }
  // i is at most arguments.size() here, even after a closing --, so the subtraction cannot wrap
  // round.
  if (arguments.size() - i > 1) {
    const std::string& after = arguments[i + 1];
    return usage(after.starts_with("-")
                     ? "the options come before the batch file: '" + after + "' after '" +
                           arguments[i] + "'"
                     : "one batch file at most: '" + arguments[i] + "' and '" + after + "'");
  }
  if (i < arguments.size()) {
    options.batch = arguments[i];
  }
  reading.options = options;
  return reading;
}

}  // namespace zentorio
