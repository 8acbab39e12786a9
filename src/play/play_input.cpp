#include "play/play_input.h"

#include <memory>

#include "text/program_exit.h"

namespace zentorio {

namespace {

// The batch file, read; refused when it has a wrong line.
Step<BatchReading> read_the_batch(const std::string& batch_name, std::unique_ptr<ByteSource> source,
                                  EventWaiter& waiter, Words& words) {
  if (!source) {
    return words.refuse("no batch file " + quoted(batch_name) +
                        " (zentorio's creator writes it, menu choice 1)");
  }
  BatchReading reading;
  try {
    reading = read_batch(*source, [&] { return waiter.stop_signal() != 0; });
  } catch (const RunTimeError&) {
    return words.refuse("cannot read " + quoted(batch_name));
  }
  if (const Stopped stopped = stop_if_signalled(waiter, words)) return *stopped;
  if (reading.problem_count > 0) {
    for (const std::string& problem : reading.problems) words.err(problem);
    if (reading.problem_count > reading.problems.size()) {
      words.err("and " + std::to_string(reading.problem_count - reading.problems.size()) +
                " lines more like these");
    }
    return words.refuse(quoted(batch_name) + " is not played: no line was run");
  }
  return reading;
}

}  // namespace

Step<PlayInput> read_play_input(const std::string& batch_name, std::unique_ptr<ByteSource> batch,
                                const std::string& journal_path, FileSystem& disk,
                                EventWaiter& waiter, Words& words) {
  Step<BatchReading> reading = read_the_batch(batch_name, std::move(batch), waiter, words);
  if (!reading) return reading.stop();
  PlayInput input;
  input.reading = std::move(*reading);
  std::unique_ptr<ByteSource> journal = disk.open_for_reading(journal_path);
  // A journal there and not read would be taken for none: every line would
  // be played again into the logs, and the rename of a new journal over it
  // would fail only once the logs are made. A FIFO would hold the read.
  const std::string move_aside = "; move it aside only to play " + quoted(batch_name) +
                                 " from its first line, with its logs moved aside too";
  if (!journal && disk.identity(journal_path)) {
    return words.refuse("cannot read the journal " + quoted(journal_path) + move_aside);
  }
  if (journal && !journal->size_in_bytes()) {
    return words.refuse("the journal " + quoted(journal_path) + " is not a regular file" +
                        move_aside);
  }
  try {
    input.journal = read_journal(journal.get(), journal_header(input.reading.checksum),
                                 input.reading.batch.size());
  } catch (const RunTimeError&) {
    return words.refuse("cannot read " + quoted(journal_path));
  }
  if (input.journal.kind == JournalState::Kind::foreign) {
    return words.refuse(quoted(journal_path) + " was made for another batch file (" +
                        quoted(batch_name) + " has changed since it was started).\nTo play " +
                        quoted(batch_name) + " from its first line, remove " +
                        quoted(journal_path) + " and move aside the logs it names.");
  }
  return input;
}

}  // namespace zentorio
