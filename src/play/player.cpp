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
#include "play/play_locks.h"
#include "play/play_loop.h"
#include "play/play_options.h"
#include "play/play_places.h"
#include "play/play_status.h"
#include "play/play_summary.h"
#include "play/play_words.h"
#include "play/remote_runner.h"
#include "play/resume.h"
#include "play/run_check.h"
#include "text/checksum.h"
#include "text/program_exit.h"

namespace zentorio {

namespace {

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

  const PlayOptions& options_;
  PlayerSystem& system_;
  Words words_;
  std::string journal_path_;
  PlayTools tools_;
  std::unique_ptr<FileLock> batch_lock_;
  LogLocks log_locks_;
  BatchReading reading_;
  JournalState journal_;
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
  batch_lock_ = lock_batch(options_.batch, system_.os, words_);
  read_the_batch();
  const Batch& batch = reading_.batch;
  const BeforePlay before{reading_.batch, options_.batch, journal_path_,
                          tools_.hosts && !tools_.hosts->hosts.empty()};
  check_repetitions(before, words_);
  check_robot_files(before, system_.disk, words_);
  check_logs(before, system_.os, words_);
  lock_logs(batch, false, log_locks_, system_.os, words_);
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
  lock_logs(batch, true, log_locks_, system_.os, words_);
  create_cr(system_.disk, words_);
  // The append that a kill may have cut is undone before the journal forgets it.
  for (const std::size_t line :
       recover(batch, journal_.open_intents, options_.batch, system_.disk, words_)) {
    journal_.done.add(line);
  }
  tally.before = journal_.done.count();
  tally.pending = batch.size() - tally.before;
  journal_file_ =
      start_journal(JournalStart{batch, reading_.checksum, journal_, journal_.done, journal_path_},
                    system_.disk, words_);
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
