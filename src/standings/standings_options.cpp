/*
 * Turns the words of the command line into StandingsOptions in one pass from left to right, and
 * stops at the first word it cannot use with a failure that says why. Logs are gathered on the
 * way, while an option takes its value from behind '=' or from the next word. What depends on
 * several options together is checked after the pass, so that they may come in any order.
 */
#include "standings/standings_options.h"

#include <charconv>
#include <cstdint>

namespace zentorio {

namespace {

// The most seconds --watch waits between two writings: a day.
constexpr int MAX_WATCH_SECONDS = 86400;
// The most points a win or a tie may give.
constexpr std::uint32_t MAX_POINTS = 1000;

// Takes plain decimal digits up to `max`. Nine characters at most keep the number within 32 bits,
// and the comparison of `end` refuses text with something after the digits, such as "3x". `value`
// may already be changed when this returns false: "5000" with a max of 1000 leaves 5000 in it, so
// callers have to drop it then.
bool read_number(std::string_view text, std::uint32_t& value, std::uint32_t max) {
  if (text.empty() || text.size() > 9) {
    return false;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value <= max;
}

}  // namespace

std::string standings_usage() {
  return "Usage: zentorio-standings [--batch FILE] [--points WIN,TIE] [--html FILE]\n"
         "                          [--csv FILE] [--json FILE] [--watch SECONDS] LOG...\n"
         "The standings of a tournament from its simulator logs (- reads standard input;\n"
         "several logs are one tournament), with how sure each place is and who beats whom.\n"
         "  --batch FILE      the robots of the batch file's lines, named as it names them\n"
         "  --points WIN,TIE  the points of a win and of a tie (default 3,1)\n"
         "  --html FILE       a page with the table and three plots\n"
         "  --csv FILE        a row a robot; the pairs go to FILE with -pairs before .csv\n"
         "  --json FILE       the whole result, for scripts\n"
         "  --watch SECONDS   with --batch: the files again every SECONDS while a play of\n"
         "                    the batch file runs, and once more when it ends\n"
         "  -h, --help        this text\n"
         "Exit status: 0 the standings, 1 a log or batch file that cannot be read or holds\n"
         "no match, 2 a command line that cannot be used.\n";
}

std::string pairs_csv_name(const std::string& csv) {
  // The size check leaves a name that is nothing but ".csv" whole, giving ".csv-pairs.csv". The
  // match is by case, and other endings are kept: "out.txt" gives "out.txt-pairs.csv".
  if (csv.size() > 4 && csv.ends_with(".csv")) {
    return csv.substr(0, csv.size() - 4) + "-pairs.csv";
  }
  return csv + "-pairs.csv";
}

Result<StandingsOptions> parse_standings_options(const std::vector<std::string>& arguments) {
  StandingsOptions options;
  bool only_logs = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" has to be caught here, before the test for a leading '-' would make it an option.
    // After "--" even a word such as "--csv" is a log.
    if (only_logs || argument == "-" || !argument.starts_with("-")) {
      options.logs.push_back(argument);
      continue;
    }
    if (argument == "--") {
      only_logs = true;
      continue;
    }
    // Returns at once, so help needs no log and skips the checks at the end. A bad option before
    // it has already failed by then.
    if (argument == "-h" || argument == "--help") {
      options.help = true;
      return options;
    }
    // Every other option takes a value: the next argument, or after '='.
    std::string name = argument;
    std::optional<std::string> value;
    // Splits at the first '=', so a value may hold more of them: "--html=a=b.html" names the file
    // "a=b.html".
    if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    }
    // Checked before a value is looked for, so that an unknown last word is reported as unknown
    // and not as lacking a value. The chain of branches below relies on this list: its last else
    // takes whatever is left as --watch.
    if (name != "--batch" && name != "--points" && name != "--html" && name != "--csv" &&
        name != "--json" && name != "--watch") {
      return Status::failure("unknown option " + argument);
    }
    if (!value) {
      if (i + 1 == arguments.size()) {
        return Status::failure(name + " needs a value");
      }
      // Moves the loop past the value, which would otherwise be read again as a log or an option.
      // The next word is taken whatever it looks like: "--html --csv" names a file "--csv".
      value = arguments[++i];
    }
    // Reached by "--html=" and by an empty next word alike.
    if (value->empty()) {
      return Status::failure(name + " needs a value");
    }
    if (name == "--batch") {
      options.batch = *value;
    } else if (name == "--html") {
      options.html = *value;
    } else if (name == "--csv") {
      options.csv = *value;
    } else if (name == "--json") {
      options.json = *value;
    } else if (name == "--points") {
      const std::size_t comma = value->find(',');
      // Filled aside and copied to the options once both numbers pass, as read_number may write to
      // a number it refuses. The comma test comes first so that the substrings are cut at a real
      // position; in "3,1,0" the tie would be "1,0", which is refused.
      PointsRule rule;
      if (comma == std::string::npos ||
          !read_number(std::string_view(*value).substr(0, comma), rule.win, MAX_POINTS) ||
          !read_number(std::string_view(*value).substr(comma + 1), rule.tie, MAX_POINTS) ||
          rule.win == 0 || rule.tie > rule.win) {
        return Status::failure(
            "--points takes WIN,TIE: two whole numbers up to 1000, a win more than 0 "
            "and a tie no more than a win (got " +
            *value + ")");
      }
      options.rule = rule;
    } else {
      std::uint32_t seconds = 0;
      if (!read_number(*value, seconds, MAX_WATCH_SECONDS) || seconds == 0) {
        return Status::failure("--watch takes the seconds between two writings, 1 to 86400 (got " +
                               *value + ")");
      }
      options.watch_seconds = static_cast<int>(seconds);
    }
  }
  if (options.logs.empty()) {
    return Status::failure("no log given");
  }
  if (options.watch_seconds && !options.batch) {
    return Status::failure("--watch needs --batch: the play it follows is that of a batch file");
  }
  if (options.watch_seconds && !options.html && !options.csv && !options.json) {
    return Status::failure("--watch writes files: give --html, --csv or --json");
  }
  return options;
}

}  // namespace zentorio
