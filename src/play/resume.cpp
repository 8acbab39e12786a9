#include "play/resume.h"

#include <optional>
#include <set>

#include "play/recovery.h"

namespace zentorio {

namespace {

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

}  // namespace

std::vector<std::size_t> recover(const Batch& batch, const std::vector<Intent>& open_intents,
                                 const std::string& batch_name, FileSystem& disk, Words& words) {
  const RecoveryPlan plan =
      plan_recovery(disk, open_intents, [&](std::size_t line) { return batch.log(line); });
  if (!plan.refusals.empty()) {
    for (const std::string& refusal : plan.refusals) words.err(refusal);
    words.refuse(quoted(batch_name) + " is not played: no line was run");
  }
  if (const Status cut = cut_back(disk, plan); !cut) {
    words.refuse(cut.error());
  }
  return plan.whole_lines;
}

void create_cr(FileSystem& disk, Words& words) {
  if (!disk.identity("cr")) {
    // Made as a file of the player's own: a link planted since the checks is
    // not followed.
    if (const auto made = disk.open_for_appending("cr", AppendMode::emptied); !made) {
      words.refuse("cannot create the file cr: " + made.error());
    }
  }
}

std::unique_ptr<JournalFile> start_journal(const JournalStart& start, FileSystem& disk,
                                           Words& words) {
  if (start.journal.kind == JournalState::Kind::none) {
    // A fresh play onto runs of an earlier one: they will count too.
    std::set<FileIdentity> told;
    for (const std::string& log : start.batch.logs()) {
      const std::optional<FileIdentity> identity = disk.identity(log);
      const auto file = disk.open_for_appending(log, AppendMode::existing);
      const std::optional<std::uint64_t> size = file ? (*file)->size() : std::nullopt;
      if (!identity || !size || *size == 0 || !told.insert(*identity).second ||
          !holds_runs(disk, log)) {
        continue;
      }
      words.err("the log " + quoted(log) + " holds runs already (" + std::to_string(*size) +
                " bytes); this play appends its own after them, and the standings will count "
                "both");
    }
  }
  auto journal = std::make_unique<JournalFile>(disk, start.journal_path);
  if (const Status started = journal->start_afresh(journal_header(start.checksum), start.done);
      !started) {
    words.refuse("cannot write " + quoted(start.journal_path) + ": " + started.error());
  }
  return journal;
}

}  // namespace zentorio
