#include "play/player.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "play/batch_reading.h"
#include "play/compile_check.h"
#include "play/host_list.h"
#include "play/journal.h"
#include "play/play_checks.h"
#include "play/play_loop.h"
#include "play/play_options.h"
#include "play/play_places.h"
#include "play/play_status.h"
#include "play/play_summary.h"
#include "play/play_words.h"
#include "play/recovery.h"
#include "play/remote_runner.h"
#include "play/run_check.h"
#include "text/checksum.h"
#include "text/program_exit.h"

namespace zentorio {

namespace {

std::size_t first_line_of_log(const Batch& batch, std::uint32_t log) {
  return batch.first_line_of_log(log);
}

// Whether the log holds a simulator run: a line that starts with "Match ".
bool holds_runs(FileSystem& disk, const std::string& log) {
  std::unique_ptr<ByteSource> source = disk.open_for_reading(log);
  if (!source) return false;
  std::string window = "\n";
  char buffer[65536];
  for (std::size_t got; (got = source->read_some(buffer, sizeof buffer)) > 0;) {
    window.append(buffer, got);
    if (window.find("\nMatch ") != std::string::npos) return true;
    if (window.size() > 6) window.erase(0, window.size() - 6);
  }
  return false;
}

/// One run of the player.
class Play {
 public:
  Play(const PlayOptions& options, PlayerSystem& system)
      : options_(options),
        system_(system),
        words_(system.os),
        journal_path_(options.batch + ".journal") {}
  Play(const Play&) = delete;
  Play& operator=(const Play&) = delete;

  int run();

 private:
  void read_the_batch();
  int status();
  void recover();
  void lock_logs(bool create);
  void create_cr();
  void start_journal();

  const PlayOptions& options_;
  PlayerSystem& system_;
  Words words_;
  std::string journal_path_;
  PlayTools tools_;
  std::unique_ptr<FileLock> batch_lock_;
  std::vector<std::unique_ptr<FileLock>> log_locks_;
  std::set<FileIdentity> locked_logs_;
  BatchReading reading_;
  JournalState journal_;
  std::vector<std::size_t> recovered_whole_;
  ToldPlaces told_;
  std::unique_ptr<JournalFile> journal_file_;
  std::optional<PlayPlaces> places_;  // last: the places go first, then the rest
};

void Play::read_the_batch() {
  std::unique_ptr<ByteSource> source = system_.disk.open_for_reading(options_.batch);
  if (!source || !system_.disk.identity(options_.batch)) {
    words_.refuse("no batch file " + quoted(options_.batch) +
                  " (zentorio's creator writes it, menu choice 1)");
  }
  try {
    reading_ = read_batch(*source, [&] { return system_.waiter.stop_signal() != 0; });
  } catch (const RunTimeError&) {
    words_.refuse("cannot read " + quoted(options_.batch));
  }
  stop_if_signalled(system_.waiter, words_);
  if (reading_.problem_count > 0) {
    for (const std::string& problem : reading_.problems) words_.err(problem);
    if (reading_.problem_count > reading_.problems.size()) {
      words_.err("and " + std::to_string(reading_.problem_count - reading_.problems.size()) +
                 " lines more like these");
    }
    words_.refuse(quoted(options_.batch) + " is not played: no line was run");
  }
  std::unique_ptr<ByteSource> journal = system_.disk.open_for_reading(journal_path_);
  try {
    journal_ =
        read_journal(journal.get(), journal_header(reading_.checksum), reading_.batch.size());
  } catch (const RunTimeError&) {
    words_.refuse("cannot read " + quoted(journal_path_));
  }
  if (journal_.kind == JournalState::Kind::foreign) {
    words_.refuse(quoted(journal_path_) + " was made for another batch file (" +
                  quoted(options_.batch) + " has changed since it was started).\nTo play " +
                  quoted(options_.batch) + " from its first line, remove " + quoted(journal_path_) +
                  " and move aside the logs it names.");
  }
}

int Play::status() {
  StatusFacts facts;
  facts.batch = options_.batch;
  facts.lines = reading_.batch.size();
  facts.played = journal_.done.count();
  facts.moments = journal_.moments;
  facts.running = system_.os.is_locked_elsewhere(options_.batch);
  facts.now_seconds = wall_seconds(system_.clock);
  words_.out(status_text(facts));
  return PLAYED;
}

void Play::recover() {
  const Batch& batch = reading_.batch;
  const RecoveryPlan plan = plan_recovery(system_.disk, journal_.open_intents,
                                          [&](std::size_t line) { return batch.log(line); });
  if (!plan.refusals.empty()) {
    for (const std::string& refusal : plan.refusals) words_.err(refusal);
    words_.refuse(quoted(options_.batch) + " is not played: no line was run");
  }
  if (const Status cut = cut_back(system_.disk, plan); !cut) {
    words_.refuse(cut.error());
  }
  for (const std::size_t line : plan.whole_lines) journal_.done.add(line);
}

void Play::lock_logs(bool create) {
  // One writer a log: a second play naming it would mix its runs in, and a
  // cut-back would meet its bytes.
  const Batch& batch = reading_.batch;
  for (std::uint32_t log = 0; log < batch.logs().size(); ++log) {
    const std::string& name = batch.logs()[log];
    const std::size_t line = first_line_of_log(batch, log);
    std::optional<FileIdentity> identity = system_.disk.identity(name);
    if ((!identity && !create) || (identity && locked_logs_.count(*identity))) {
      continue;  // made after the compile check; or another name of a log locked already
    }
    LockAttempt attempt = system_.os.lock_file(name, create);
    std::unique_ptr<FileLock>& lock = attempt.lock;
    identity = system_.disk.identity(name);
    if (attempt.outcome == LockOutcome::held) {
      words_.refuse("the log " + quoted(name) + " (line " + std::to_string(line) +
                    ") is being played by another zentorio-play");
    }
    if (!lock || !identity) {
      words_.refuse("cannot write the log " + quoted(name) + " (line " + std::to_string(line) +
                    ")");
    }
    locked_logs_.insert(*identity);
    log_locks_.push_back(std::move(lock));
  }
}

void Play::create_cr() {
  if (!system_.disk.identity("cr")) {
    // Made as a file of the player's own: a link planted since the checks is
    // not followed.
    if (const auto made = system_.disk.open_for_appending("cr", AppendMode::emptied); !made) {
      words_.refuse("cannot create the file cr: " + made.error());
    }
  }
}

void Play::start_journal() {
  const Batch& batch = reading_.batch;
  if (journal_.kind == JournalState::Kind::none) {
    // A fresh play onto runs of an earlier one: they will count too.
    std::set<FileIdentity> told;
    for (const std::string& log : batch.logs()) {
      const std::optional<FileIdentity> identity = system_.disk.identity(log);
      const auto file = system_.disk.open_for_appending(log, AppendMode::existing);
      const std::optional<std::uint64_t> size = file ? (*file)->size() : std::nullopt;
      if (!identity || !size || *size == 0 || !told.insert(*identity).second ||
          !holds_runs(system_.disk, log)) {
        continue;
      }
      words_.err("the log " + quoted(log) + " holds runs already (" + std::to_string(*size) +
                 " bytes); this play appends its own after them, and the standings will count "
                 "both");
    }
  }
  journal_file_ = std::make_unique<JournalFile>(system_.disk, journal_path_);
  if (const Status started =
          journal_file_->start_afresh(journal_header(reading_.checksum), journal_.done);
      !started) {
    words_.refuse("cannot write " + quoted(journal_path_) + ": " + started.error());
  }
}

int Play::run() {
  if (options_.help) {
    words_.out(PLAY_USAGE);
    return PLAYED;
  }
  if (options_.status) {
    read_the_batch();
    return status();
  }
  tools_ = check_tools(options_, system_.os, words_);
  if (!system_.disk.identity(options_.batch) || !system_.disk.open_for_reading(options_.batch)) {
    words_.refuse("no batch file " + quoted(options_.batch) +
                  " (zentorio's creator writes it, menu choice 1)");
  }
  // One player a batch file: a second one would play every line again.
  LockAttempt attempt = system_.os.lock_file(options_.batch, false);
  batch_lock_ = std::move(attempt.lock);
  if (attempt.outcome == LockOutcome::held) {
    words_.refuse(quoted(options_.batch) + " is being played already");
  }
  read_the_batch();
  const Batch& batch = reading_.batch;
  const BeforePlay before{reading_.batch, options_.batch, journal_path_,
                          tools_.hosts && !tools_.hosts->hosts.empty()};
  check_repetitions(before, words_);
  check_robot_files(before, system_.disk, words_);
  check_logs(before, system_.os, words_);
  lock_logs(false);
  PlayTally tally;
  tally.before = journal_.done.count();
  tally.pending = batch.size() - tally.before;
  if (tally.pending == 0) {
    if (batch.size() == 0) {
      words_.out("zentorio-play: " + options_.batch + ": 0 lines played, 0 failed, 0 s\n");
    } else {
      words_.out("zentorio-play: every line of " + quoted(options_.batch) +
                 " was played already; to play it again, remove " + quoted(journal_path_) + "\n");
    }
    return PLAYED;
  }
  places_.emplace(
      set_up_places(tools_, options_, reading_.batch, system_.os, system_.runners, words_));
  check_compiles(CompileCheck{reading_.batch, journal_.done, options_.batch}, places_->runners(),
                 system_.waiter, told_, words_);
  lock_logs(true);
  create_cr();
  // The append that a kill may have cut is undone before the journal forgets it.
  recover();
  tally.before = journal_.done.count();
  tally.pending = batch.size() - tally.before;
  start_journal();
  if (tally.before > 0) {
    words_.err(options_.batch + ": " + std::to_string(tally.before) + " of " +
               lines_text(batch.size()) + " played before; this play plays the " +
               lines_text(tally.pending) + " left");
  }
  const LinesPlayed played = play_lines(
      LinesToPlay{batch, journal_.done, options_, cksum_of(reading_.checksum), journal_path_},
      tally, places_->runners(), system_.os, system_.waiter, told_, *journal_file_, words_);
  return play_summary(options_.batch, played.tally, played.end, *journal_file_, system_.clock,
                      words_);
}

}  // namespace

int run_player(const std::vector<std::string>& arguments, PlayerSystem& system) {
  const OptionsReading reading = read_play_options(arguments);
  if (!reading.options) {
    if (!reading.problem.empty()) {
      system.os.write_standard_error("zentorio-play: " + reading.problem + "\n");
    }
    if (reading.show_usage) {
      system.os.write_standard_error(PLAY_USAGE);
    }
    return NOTHING_PLAYED;
  }
  Play play(*reading.options, system);
  int code = NOTHING_PLAYED;
  try {
    code = play.run();
  } catch (const PlayStop& stop) {
    code = stop.code;
  }
  return code;
}

}  // namespace zentorio
