#include "play/commit.h"

#include <map>
#include <memory>

#include "play/batch_reading.h"

namespace zentorio {

namespace {

// An open log of the group, measured once: two names of one file are one log.
struct OpenLog {
  std::string name;
  std::unique_ptr<AppendingFile> file;
  std::uint64_t size = 0;
};

}  // namespace

bool Committer::commit(const std::vector<FinishedRun>& runs, std::string& why) {
  if (runs.empty()) {
    return true;
  }
  // Each log is opened by its name and measured for every group, so that a
  // log moved aside during the play, or written by `sh start` meanwhile,
  // gets the length that is really there.
  std::map<FileIdentity, OpenLog> logs;
  std::vector<OpenLog*> log_of_run;
  std::map<std::string, OpenLog*> by_name;
  for (const FinishedRun& run : runs) {
    OpenLog*& log = by_name[run.log];
    if (log == nullptr) {
      std::string reason;
      std::unique_ptr<AppendingFile> file =
          disk_.open_for_appending(run.log, AppendMode::or_create, reason);
      if (!file) {
        why = "cannot append to '" + shown_text(run.log) + "': " + reason;
        return false;
      }
      OpenLog& entry = logs[file->identity()];
      if (!entry.file) {
        entry.name = run.log;
        // A device has no length; its intent says 0, and it is never cut.
        entry.size = file->size().value_or(0);
        entry.file = std::move(file);
      }
      log = &entry;
    }
    log_of_run.push_back(log);
  }

  std::string intents;
  std::map<OpenLog*, std::uint64_t> end;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    OpenLog* log = log_of_run[i];
    const auto [at, added] = end.emplace(log, log->size);
    intents += intent_record(intent_of(runs[i].line, at->second, runs[i].output));
    at->second += runs[i].output.size();
  }
  std::string reason;
  if (!journal_.append(intents, true, reason)) {
    why = "cannot write '" + shown_text(journal_.path()) + "': " + reason;
    return false;
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (!log_of_run[i]->file->append(runs[i].output)) {
      why = "cannot append to '" + shown_text(log_of_run[i]->name) +
            "': " + log_of_run[i]->file->error();
      return false;
    }
  }
  for (auto& [identity, log] : logs) {
    if (!log.file->sync()) {
      why = "cannot append to '" + shown_text(log.name) + "': " + log.file->error();
      return false;
    }
  }
  std::string done;
  for (const FinishedRun& run : runs) {
    done += done_record(run.line);
  }
  if (!journal_.append(done, false, reason)) {
    why = "cannot write '" + shown_text(journal_.path()) + "': " + reason;
    return false;
  }
  return true;
}

}  // namespace zentorio
