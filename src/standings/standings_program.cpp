/*
 * Turns the command line into one or more passes over the logs, each ending in a table, the files
 * asked for, or an exit code. The options are parsed first, then the output paths are checked
 * against the inputs, then the batch file is read once, and its facts serve each pass. A pass
 * builds a new reading, feeds it the logs in order, turns its tallies into a result and adds the
 * context that the table and the page show. While a play of the batch file runs, passes repeat
 * with a wait between them. Disk, clock, output and waiting are reached through the
 * StandingsSystem handed in.
 */
#include "standings/standings_program.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "play/batch_reading.h"
#include "play/journal.h"
#include "standings/standings_figures.h"
#include "standings/standings_files.h"
#include "standings/standings_options.h"
#include "standings/standings_page.h"
#include "standings/standings_reading.h"
#include "standings/standings_table.h"
#include "text/program_exit.h"
#include "text/text_reader.h"

namespace zentorio {

namespace {

constexpr int STANDINGS = 0;
// Covers more than unreadable input: a failed write, logs without a whole match and a log with NUL
// bytes end with this code too.
constexpr int UNREADABLE = 1;
constexpr int BAD_USAGE = 2;

// A source that notes a NUL byte, which no text log holds.
class NulWatch : public ByteSource {
 public:
  explicit NulWatch(std::unique_ptr<ByteSource> source) : source_(std::move(source)) {}
  std::size_t read_some(char* buffer, std::size_t size) override {
    const std::size_t got = source_->read_some(buffer, size);
    // Once set it stays set, and the search is skipped for the later buffers.
    seen_ = seen_ || std::string_view(buffer, got).find('\0') != std::string_view::npos;
    return got;
  }
  std::optional<std::uint64_t> size_in_bytes() const override { return source_->size_in_bytes(); }
  /// Whether a NUL byte was read; valid while the source lives.
  const bool* seen() const { return &seen_; }

 private:
  std::unique_ptr<ByteSource> source_;
  bool seen_ = false;
};

// What the batch file gives the reading and the page.
struct BatchFacts {
  std::vector<std::string> robots;
  // Runs parallel to robots: planned[i] is the number of matches the batch file plans for
  // robots[i].
  std::vector<std::uint64_t> planned;
  // Empty when the lines differ in repetitions; a run then counts as whole when none of its
  // matches is cut.
  std::optional<std::uint32_t> matches_per_run;
  // Stays 0 when the lines differ in width; the reading then takes a run's width from its widest
  // match so far.
  std::size_t robots_per_match = 0;
  std::string settings;
  std::size_t lines = 0;
  std::string journal_header;
};

class Program {
 public:
  Program(const StandingsOptions& options, StandingsSystem& system)
      : options_(options), system_(system) {}

  int run();

 private:
  bool say(const std::string& text) {
    return system_.write_error("zentorio-standings: " + text + "\n");
  }
  std::optional<BatchFacts> read_batch_file();
  // Why a file to write would replace one read or another written; empty when none would.
  std::string file_clash();
  // One reading of every log: the result, or nothing when a log cannot be read.
  std::optional<StandingsResult> read_logs(const std::optional<BatchFacts>& batch, bool& binary);
  std::optional<JournalProgress> play_progress(const BatchFacts& batch);
  bool write_files(const StandingsResult& result);
  bool write_file(const std::string& path, const std::string& bytes);

  // Held by reference, so the options and the system must outlive the program; run_standings keeps
  // both alive until run returns.
  const StandingsOptions& options_;
  StandingsSystem& system_;
};

std::optional<BatchFacts> Program::read_batch_file() {
  std::unique_ptr<ByteSource> source = system_.disk.open_for_reading(*options_.batch);
  if (!source) {
    say("cannot open the batch file " + shown_text(*options_.batch));
    return std::nullopt;
  }
  BatchReading reading = read_batch(*source);
  // One bad line refuses the whole batch file, after every problem listed has been said.
  if (reading.problem_count > 0) {
    for (const std::string& problem : reading.problems) {
      say(shown_text(*options_.batch) + ": " + problem);
    }
    say(shown_text(*options_.batch) +
        " holds lines that are not simulator lines of the "
        "creator's form");
    return std::nullopt;
  }
  const Batch& batch = reading.batch;
  if (batch.size() == 0) {
    say("the batch file " + shown_text(*options_.batch) + " holds no line");
    return std::nullopt;
  }
  BatchFacts facts;
  facts.robots = batch.robot_names();
  // Sized before the loop below, which adds to it by robot number.
  facts.planned.assign(facts.robots.size(), 0);
  facts.lines = batch.size();
  facts.journal_header = journal_header(reading.checksum);
  std::map<std::string, std::size_t> forms;  // "-mR -lC, K a match" and its lines
  std::optional<std::uint32_t> matches;
  bool same = true;
  std::optional<std::size_t> width;
  bool same_width = true;
  for (std::size_t line = 1; line <= batch.size(); ++line) {
    const LineForm& form = batch.form(line);
    const LineRobots robots = batch.robots(line);
    std::uint64_t repetitions = 0;
    // Reads the digits as a number, "250" giving 2, 25, 250. The bound stops it below 1000000000,
    // so the narrowing to 32 bits further down loses nothing.
    for (const char c : form.repetitions) {
      if (c >= '0' && c <= '9' && repetitions < 100000000) {
        repetitions = repetitions * 10 + static_cast<std::uint64_t>(c - '0');
      }
    }
    for (std::size_t k = 0; k < robots.count; ++k) {
      facts.planned[robots.numbers[k]] += repetitions;
    }
    // The first line sets the measure for the rest: repetitions of 250, 250 and 100 make same
    // false, and matches_per_run is left empty.
    if (!matches) {
      matches = static_cast<std::uint32_t>(repetitions);
    }
    same = same && *matches == repetitions;
    if (!width) {
      width = robots.count;
    }
    same_width = same_width && *width == robots.count;
    ++forms["-m" + form.repetitions + " -l" + form.cycles + ", " + std::to_string(robots.count) +
            " a match"];
  }
  if (same) {
    facts.matches_per_run = matches;
  }
  if (same_width && width) {
    facts.robots_per_match = *width;
  }
  // The map gives the forms in text order, so the order of the batch lines does not matter. Three
  // lines of -m250 -l80000 with two robots give "-m250 -l80000, 2 a match (3 lines)".
  for (const auto& [form, lines] : forms) {
    facts.settings += (facts.settings.empty() ? "" : "; ") + form + " (" + std::to_string(lines) +
                      (lines == 1 ? " line)" : " lines)");
  }
  return facts;
}

std::optional<StandingsResult> Program::read_logs(const std::optional<BatchFacts>& batch,
                                                  bool& binary) {
  ReadingSetup setup;
  setup.rule = options_.rule;
  if (batch) {
    setup.robots = batch->robots;
    setup.planned = batch->planned;
    setup.matches_per_run = batch->matches_per_run;
    setup.robots_per_match = batch->robots_per_match;
  }
  // Optional so that only the construction stands in the try while the reading outlives it. It is
  // new in each pass, as a reading kept from the pass before would count the same runs again.
  std::optional<StandingsReading> reading;
  try {
    // Throws when two robots share what follows the last slash: a/x.r and b/x.r would both be x.r
    // in the log.
    reading.emplace(setup);
  } catch (const std::invalid_argument& alike) {
    say("two robots of the batch file are printed alike in the log (" + shown_text(alike.what()) +
        "): their results cannot be told apart");
    return std::nullopt;
  }
  bool stdin_read = false;
  for (const std::string& log : options_.logs) {
    std::unique_ptr<ByteSource> source;
    if (log == "-") {
      if (stdin_read) {
        say("standard input (-) is given twice");
        return std::nullopt;
      }
      stdin_read = true;
      source = system_.standard_input();
    } else {
      source = system_.disk.open_for_reading(log);
    }
    if (!source) {
      say("cannot open the log " + shown_text(log));
      return std::nullopt;
    }
    auto watch = std::make_unique<NulWatch>(std::move(source));
    // Taken before the watch moves into the reader. The move hands over the pointer and not the
    // object, so the flag can be read for as long as the reader lives.
    const bool* seen = watch->seen();
    TextReader reader(std::move(watch));
    try {
      reading->read_log(reader);
    } catch (const RunTimeError&) {
      say("cannot read the log " + shown_text(log));
      return std::nullopt;
    }
    // The remaining logs are still read, so the table can be shown; run() then stops before the
    // files are written.
    if (*seen) {
      binary = true;
      reading->note_binary();
    }
  }
  // finish moves the tallies out of the reading, so it comes once, after the last log.
  StandingsTallies tallies = reading->finish();
  StandingsResult result = standings_of(tallies, options_.rule);
  result.context.logs = options_.logs;
  result.context.batch = options_.batch.value_or("");
  if (batch) {
    result.context.settings = batch->settings;
  }
  result.context.date = system_.local_time(system_.now());
  return result;
}

std::optional<JournalProgress> Program::play_progress(const BatchFacts& batch) {
  const std::string path = *options_.batch + ".journal";
  std::unique_ptr<ByteSource> source = system_.disk.open_for_reading(path);
  JournalState journal;
  try {
    journal = read_journal(source.get(), batch.journal_header, batch.lines);
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
  if (journal.kind != JournalState::Kind::ours) {
    return std::nullopt;
  }
  JournalProgress progress;
  progress.lines = batch.lines;
  progress.lines_played = journal.done.count();
  const std::int64_t now = system_.now();
  progress.as_of = system_.local_time(now);
  // The time left at the pace of this play: lines since it began, over the seconds.
  if (journal.moments.size() >= 2) {
    const PlayMoment& first = journal.moments.front();
    const PlayMoment& last = journal.moments.back();
    // Both differences must be above zero for a pace that can be divided by; otherwise no time
    // left is given. With moments of 10 lines at second 100 and 40 lines at second 160 the pace is
    // 0.5 lines a second, so 60 lines still to play give 120 seconds.
    if (last.seconds > first.seconds && last.lines > first.lines &&
        progress.lines >= progress.lines_played) {
      const double pace = static_cast<double>(last.lines - first.lines) /
                          static_cast<double>(last.seconds - first.seconds);
      progress.seconds_left = static_cast<std::int64_t>(
          static_cast<double>(progress.lines - progress.lines_played) / pace);
    }
  }
  return progress;
}

bool Program::write_file(const std::string& path, const std::string& bytes) {
  std::unique_ptr<ByteSink> sink = system_.disk.open_for_writing(path);
  if (!sink) {
    say("cannot create " + shown_text(path));
    return false;
  }
  try {
    sink->write_all(bytes.data(), bytes.size());
    // Inside the try, so that a failure raised only on closing is reported as well.
    sink->close();
  } catch (const RunTimeError&) {
    say("cannot write " + shown_text(path) + " (the earlier file, if any, is kept)");
    return false;
  }
  return true;
}

bool Program::write_files(const StandingsResult& result) {
  bool written = true;
  if (options_.csv) {
    // The call stands before written: the other way round, one failed file would keep the later
    // ones from being tried.
    written = write_file(*options_.csv, robots_csv(result)) && written;
    written = write_file(pairs_csv_name(*options_.csv), pairs_csv(result)) && written;
  }
  if (options_.json) {
    written = write_file(*options_.json, standings_json(result)) && written;
  }
  if (options_.html) {
    written = write_file(*options_.html, standings_page(result)) && written;
  }
  return written;
}

std::string Program::file_clash() {
  std::vector<std::pair<std::string, std::string>> read;  // what a file is, its path
  for (const std::string& log : options_.logs) {
    if (log != "-") {
      read.emplace_back("the log", log);
    }
  }
  if (options_.batch) {
    read.emplace_back("the batch file", *options_.batch);
    // Listed because play_progress reads it during a watch, though no option names it.
    read.emplace_back("the play's journal", *options_.batch + ".journal");
  }
  std::vector<std::pair<std::string, std::string>> written;
  if (options_.csv) {
    written.emplace_back("--csv", *options_.csv);
    written.emplace_back("--csv (its pairs)", pairs_csv_name(*options_.csv));
  }
  if (options_.json) {
    written.emplace_back("--json", *options_.json);
  }
  if (options_.html) {
    written.emplace_back("--html", *options_.html);
  }
  // The same file by its name, or by its identity when it is there (a link, "./x").
  const auto same = [&](const std::string& a, const std::string& b) {
    if (a == b) {
      return true;
    }
    const std::optional<FileIdentity> one = system_.disk.identity(a);
    // Two files that do not exist yet both have no identity, and would compare equal without the
    // first test.
    return one && one == system_.disk.identity(b);
  };
  for (std::size_t i = 0; i < written.size(); ++i) {
    const auto& [option, path] = written[i];
    for (const auto& [what, input] : read) {
      if (same(path, input)) {
        return option + " " + shown_text(path) + " would be written over " + what + " " +
               shown_text(input) + ": give the file another name";
      }
    }
    // Looks only at the outputs before this one, so each pair is compared once.
    for (std::size_t k = 0; k < i; ++k) {
      if (same(path, written[k].second)) {
        return option + " and " + written[k].first + " name the same file " + shown_text(path) +
               ": give each its own name";
      }
    }
  }
  return "";
}

int Program::run() {
  // Comes before any reading or writing, so a clash leaves every file as it was.
  const std::string clash = file_clash();
  if (!clash.empty()) {
    say(clash);
    return BAD_USAGE;
  }
  std::optional<BatchFacts> batch;
  if (options_.batch) {
    batch = read_batch_file();
    if (!batch) {
      return UNREADABLE;
    }
  }
  for (bool first = true;; first = false) {
    // Asked before the logs are read: a play that ends during the reading still counts as running,
    // and the next pass picks up its last lines. The batch option must be set whenever
    // watch_seconds is, as it is dereferenced here.
    const bool running = options_.watch_seconds && system_.play_runs(*options_.batch);
    bool binary = false;
    std::optional<StandingsResult> result = read_logs(batch, binary);
    if (!result) {
      return UNREADABLE;
    }
    if (running) {
      result->context.partial = play_progress(*batch);
      // Without a usable journal the result is still marked partial, with the batch's line count
      // and the date of this reading.
      if (!result->context.partial) {
        result->context.partial = JournalProgress{0, batch->lines, result->context.date, {}};
      }
      result->context.refresh_seconds = *options_.watch_seconds;
    }
    const bool no_match = result->notes.matches == 0;
    // The table and warnings appear on the first pass and on the one that finds the play over;
    // passes between them only renew the files.
    if (first || !running) {
      // A table of no match would be all zeros, "every place settled"; it is said instead.
      if ((!no_match || running) && !system_.write_output(standings_text(*result))) {
        return UNREADABLE;
      }
      const std::string warnings = reading_warnings(*result);
      if (!warnings.empty()) {
        system_.write_error(warnings);
      }
    }
    // During a play, having no whole match yet is no failure, and the watch goes on.
    if (no_match && !running) {
      say("the logs hold no whole match");
      return UNREADABLE;
    }
    if (binary) {
      // Figures of a file that is not a log are shown, never written as a result.
      say("a log holds bytes no simulator log holds: no file is written");
      return UNREADABLE;
    }
    if (!write_files(*result)) {
      return UNREADABLE;
    }
    if (!running) {
      return STANDINGS;
    }
    // Being asked to stop ends the watch as a success, with the files of this pass in place.
    if (!system_.wait(*options_.watch_seconds)) {
      return STANDINGS;
    }
  }
}

}  // namespace

int run_standings(const std::vector<std::string>& arguments, StandingsSystem& system) {
  const Result<StandingsOptions> options = parse_standings_options(arguments);
  if (!options) {
    system.write_error("zentorio-standings: " + options.error() +
                       "\nTry 'zentorio-standings -h'.\n");
    return BAD_USAGE;
  }
  if (options->help) {
    return system.write_output(standings_usage()) ? STANDINGS : UNREADABLE;
  }
  Program program(*options, system);
  return program.run();
}

}  // namespace zentorio
