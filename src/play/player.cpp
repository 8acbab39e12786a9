#include "play/player.h"

#include <memory>
#include <optional>

#include "play/batch_lock.h"
#include "play/compile_check.h"
#include "play/journal.h"
#include "play/play_checks.h"
#include "play/play_input.h"
#include "play/play_loop.h"
#include "play/play_options.h"
#include "play/play_places.h"
#include "play/play_status.h"
#include "play/play_summary.h"
#include "play/play_words.h"
#include "play/played_logs.h"
#include "play/resume.h"
#include "text/checksum.h"

namespace zentorio {

namespace {

// zentorio-play --status.
int show_status(const PlayOptions& options, PlayerSystem& system, Words& words) {
  const Step<PlayInput> input =
      read_play_input(options.batch, system.disk.open_for_reading(options.batch),
                      options.batch + ".journal", system.disk, system.waiter, words);
  if (!input) return input.stop().code;
  StatusFacts facts;
  facts.batch = options.batch;
  facts.lines = input->reading.batch.size();
  facts.played = input->journal.done.count();
  facts.moments = input->journal.moments;
  facts.running = system.os.is_locked_elsewhere(options.batch);
  facts.now_seconds = wall_seconds(system.clock);
  if (!words.out(status_text(facts))) return words.refuse("cannot write the standard output").code;
  return PLAYED;
}

// The steps once the lines left are known: the places, the compile check,
// the logs made and locked, recovery and the journal, then the lines and the
// summary.
int play_pending(const PlayOptions& options, const PlayTools& tools, PlayInput& input,
                 const ForbiddenFiles& forbidden, PlayedLogs& logs, PlayerSystem& system,
                 Words& words) {
  const std::string journal_path = options.batch + ".journal";
  const Batch& batch = input.reading.batch;
  LineSet& done = input.journal.done;
  ToldPlaces told;
  std::unique_ptr<JournalFile> journal;
  // Declared last, so that the places go first: their runs end before the
  // journal and the locks go.
  const Step<PlayPlaces> places =
      set_up_places(tools, options, batch, system.os, system.runners, words);
  if (!places) return places.stop().code;
  if (const Stopped stopped = check_compiles(CompileCheck{batch, done, options.batch},
                                             places->runners(), system.waiter, told, words)) {
    return stopped->code;
  }
  if (const Stopped stopped = open_played_logs(batch, forbidden, true, logs, system.os, words)) {
    return stopped->code;
  }
  if (const Stopped stopped = create_cr(system.disk, words)) return stopped->code;
  // The append that a kill may have cut is undone before the journal forgets it.
  const Step<std::vector<std::size_t>> recovered =
      recover(batch, input.journal.open_intents, options.batch, system.disk, words);
  if (!recovered) return recovered.stop().code;
  for (const std::size_t line : *recovered) done.add(line);
  PlayTally tally;
  tally.before = done.count();
  tally.pending = batch.size() - tally.before;
  if (input.journal.kind == JournalState::Kind::none) {
    // A fresh play onto runs of an earlier one: they will count too.
    tell_runs_already_there(logs, words);
  }
  Step<std::unique_ptr<JournalFile>> started =
      start_journal(JournalStart{input.reading.checksum, done, journal_path}, system.disk, words);
  if (!started) return started.stop().code;
  journal = std::move(*started);
  if (tally.before > 0) {
    words.err(options.batch + ": " + std::to_string(tally.before) + " of " +
              lines_text(batch.size()) + " played before; this play plays the " +
              lines_text(tally.pending) + " left");
  }
  const Step<LinesPlayed> played =
      play_lines(LinesToPlay{batch, done, options, cksum_of(input.reading.checksum), journal_path},
                 tally, places->runners(), system.os, system.waiter, told, *journal, words);
  if (!played) return played.stop().code;
  return play_summary(options.batch, played->tally, played->end, *journal, system.clock, words);
}

// The play, step by step; a step that ends it gives the exit status.
int play(const PlayOptions& options, PlayerSystem& system, Words& words) {
  if (options.help) {
    // Asked for, the usage is the result: one that cannot be written is no success.
    if (!words.out(PLAY_USAGE)) return words.refuse("cannot write the standard output").code;
    return PLAYED;
  }
  if (options.status) {
    return show_status(options, system, words);
  }
  const std::string journal_path = options.batch + ".journal";
  const Step<PlayTools> tools = check_tools(options, system.os, words);
  if (!tools) return tools.stop().code;
  // One player a batch file: a second one would play every line again.
  Step<LockedBatch> locked_batch = lock_batch(options.batch, system.os, words);
  if (!locked_batch) return locked_batch.stop().code;
  Step<PlayInput> input = read_play_input(options.batch, std::move(locked_batch->source),
                                          journal_path, system.disk, system.waiter, words);
  if (!input) return input.stop().code;
  const Batch& batch = input->reading.batch;
  const BeforePlay before{batch, options.batch, journal_path,
                          tools->hosts && !tools->hosts->hosts.empty()};
  if (const Stopped stopped = check_repetitions(before, words)) return stopped->code;
  if (const Stopped stopped = check_robot_files(before, system.disk, words)) return stopped->code;
  ForbiddenFiles forbidden =
      forbidden_files(options.batch, journal_path, batch.robot_names(), system.os);
  if (const Stopped stopped = check_cr(forbidden, system.os, words)) return stopped->code;
  note_forbidden(forbidden, "cr", "the file cr, the simulator's input", true, system.os);
  PlayedLogs logs;
  if (const Stopped stopped = open_played_logs(batch, forbidden, false, logs, system.os, words)) {
    return stopped->code;
  }
  if (input->journal.done.count() == batch.size()) {
    if (batch.size() == 0) {
      words.out("zentorio-play: " + options.batch + ": 0 lines played, 0 failed, 0 s\n");
    } else {
      words.out("zentorio-play: every line of " + quoted(options.batch) +
                " was played already; to play it again, remove " + quoted(journal_path) + "\n");
    }
    return PLAYED;
  }
  return play_pending(options, *tools, *input, forbidden, logs, system, words);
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
  Words words(system.os);
  return play(*reading.options, system, words);
}

}  // namespace zentorio
