#include "play/play_loop.h"

#include "play/commit_queue.h"
#include "play/play_order.h"
#include "play/play_progress.h"
#include "play/run_check.h"
#include "play/said_excerpt.h"
#include "text/shown_text.h"

namespace zentorio {

namespace {

constexpr std::int64_t SECOND = 1000000000;
// The journal notes the lines played at most this often, for --status.
constexpr std::int64_t MOMENT_EVERY = 10 * SECOND;

// What the loop's steps share while the lines play.
struct Loop {
  const LinesToPlay& lines;
  Clock& clock;
  Words& words;
  PlayOrder& order;
  PlayProgress& progress;
  CommitQueue& commits;
  PlayTally& tally;
  std::int64_t last_moment;
  std::vector<FinishedRun> ready = {};
  bool commit_failed = false;
};

// The next line in the play's order, as a run of the simulator.
std::optional<Job> next_line(Loop& loop) {
  const std::optional<std::size_t> line = loop.order.next(loop.clock.steady_nanoseconds());
  if (!line) return std::nullopt;
  const BatchLine text = loop.lines.batch.line(*line);
  Job job{*line, false, {"crobots", "-m" + text.repetitions, "-l" + text.cycles}};
  job.argv.insert(job.argv.end(), text.robots.begin(), text.robots.end());
  return job;
}

// A run that ended: ready to commit when it played, else said and counted.
bool take_run(Loop& loop, JobResult& result) {
  loop.order.ended(result.job.id, loop.clock.steady_nanoseconds());
  const BatchLine line = loop.lines.batch.line(result.job.id);
  const std::string failure =
      run_failure(result.run, RunAsked{line.robots, matches_asked(line.repetitions)},
                  loop.lines.options.timeout_seconds.value_or(0));
  if (failure.empty()) {
    loop.ready.push_back(FinishedRun{result.job.id, line.log, std::move(result.run.output)});
    return true;
  }
  ++loop.tally.failed;
  const std::string number = std::to_string(result.job.id);
  loop.words.err("line " + number + " failed (" + failure +
                 "), not appended: " + shown_text(batch_line_text(line)));
  // What the simulator said on its error output tells why, after the
  // banner it writes every time; for the runs that played it is only that.
  if (std::string said = said_excerpt(result.run.errors); !said.empty()) {
    said.pop_back();
    loop.words.err("line " + number + ", the simulator says:\n" + said);
  }
  return true;
}

// Whether the commits stopped on a failure, which is said once.
bool commits_stopped(Loop& loop) {
  if (loop.commit_failed) return true;
  const std::string failure = loop.commits.failure();
  if (failure.empty()) return false;
  loop.words.err(failure);
  loop.commit_failed = true;
  return true;
}

// After each wait's results: the runs ready go to the commits, a moment is
// noted now and then, and the progress line is brought up to date.
bool commit_ready(Loop& loop) {
  loop.commits.add(std::move(loop.ready));
  loop.ready.clear();
  if (commits_stopped(loop)) return false;
  PlayTally& tally = loop.tally;
  tally.played = loop.commits.committed();
  const std::int64_t now = loop.clock.steady_nanoseconds();
  if (now - loop.last_moment >= MOMENT_EVERY) {
    loop.last_moment = now;
    loop.commits.note(moment_record(
        false, {wall_seconds(loop.clock), tally.before + tally.played, tally.failed}));
  }
  loop.words.progress(loop.progress.update(tally.played, tally.failed, now));
  return true;
}

}  // namespace

Step<LinesPlayed> play_lines(const LinesToPlay& lines, PlayTally tally, std::vector<Runner*> places,
                             OperatingSystem& os, EventWaiter& waiter, ToldPlaces& told,
                             JournalFile& journal, Words& words) {
  Clock& clock = os.clock();
  PlayOrder order = lines.options.in_order ? PlayOrder::batch_order(lines.batch, lines.done)
                                           : PlayOrder::even(lines.batch, lines.done, lines.seed);
  if (const Stopped stopped = stop_if_signalled(waiter, words)) return *stopped;
  // What reading and ordering a large batch file took is not kept for the play.
  os.release_free_memory();
  tally.started = clock.steady_nanoseconds();
  PlayProgress progress(lines.options.batch, lines.batch.size(), tally.before, tally.started,
                        os.standard_error_is_terminal());
  words.follow(&progress);
  if (const Status noted =
          journal.append(moment_record(true, {wall_seconds(clock), tally.before}), false);
      !noted) {
    words.follow(nullptr);
    return words.refuse("cannot write " + quoted(lines.journal_path) + ": " + noted.error());
  }
  // From here the journal and the logs are written by the commits' own
  // thread: a place whose run ended gets its next line while the disk syncs.
  CommitQueue commits(os.disk(), journal, os.start_worker());
  Loop loop{lines, clock, words, order, progress, commits, tally, tally.started};
  DispatchWork work;
  work.next_job = [&] { return next_line(loop); };
  work.give_back = [&](Job job) { order.give_back(job.id, clock.steady_nanoseconds()); };
  work.held_until = [&] { return order.held_until(); };
  work.finished = [&](JobResult& result) { return take_run(loop, result); };
  work.after_results = [&] { return commit_ready(loop); };
  work.complain = [&](std::string_view text) { words.err(text); };
  const DispatchEnd end = dispatch(places, waiter, work, told);
  commits.wait();
  commits_stopped(loop);
  tally.played = commits.committed();
  words.clear_progress();
  words.follow(nullptr);
  const int signal = end == DispatchEnd::signalled ? waiter.stop_signal() : 0;
  return LinesPlayed{tally, PlayEnd{signal, loop.commit_failed, end == DispatchEnd::places_gone}};
}

}  // namespace zentorio
