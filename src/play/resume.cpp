/*
 * Readies a play to go on from where an earlier one stopped. A step that fails returns what
 * words.refuse gives instead of a value, so the caller must look at the result before taking the
 * next step. The lines recover returns belong in the done set that start_journal writes, so
 * recovery comes first.
 */
#include "play/resume.h"

#include "play/recovery.h"

namespace zentorio {

Step<std::vector<std::size_t>> recover(const Batch& batch, const std::vector<Intent>& open_intents,
                                       const std::string& batch_name, FileSystem& disk,
                                       Words& words) {
  const RecoveryPlan plan =
      plan_recovery(disk, open_intents, [&](std::size_t line) { return batch.log(line); });
  // With even one refusal the function returns before cut_back, so no log is cut on part of a
  // plan.
  if (!plan.refusals.empty()) {
    for (const std::string& refusal : plan.refusals) words.err(refusal);
    return words.refuse(quoted(batch_name) + " is not played: no line was run");
  }
  if (const Status cut = cut_back(disk, plan); !cut) {
    return words.refuse(cut.error());
  }
  return plan.whole_lines;
}

Stopped create_cr(FileSystem& disk, Words& words) {
  // A cr that exists is not opened here, so emptying applies just to one newly made.
  if (!disk.identity("cr")) {
    // Made as a file of the player's own: a link planted since the checks is
    // not followed.
    if (const auto made = disk.open_for_appending("cr", AppendMode::emptied); !made) {
      return words.refuse("cannot create the file cr: " + made.error());
    }
  }
  return std::nullopt;
}

Step<std::unique_ptr<JournalFile>> start_journal(const JournalStart& start, FileSystem& disk,
                                                 Words& words) {
  auto journal = std::make_unique<JournalFile>(disk, start.journal_path);
  if (const Status started = journal->start_afresh(journal_header(start.checksum), start.done);
      !started) {
    return words.refuse("cannot write " + quoted(start.journal_path) + ": " + started.error());
  }
  return journal;
}

}  // namespace zentorio
