#include "play/commit.h"

#include <map>
#include <memory>
#include <optional>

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

Status Committer::commit(const std::vector<FinishedRun>& runs) {
  if (runs.empty()) {
    return Status();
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
      Result<std::unique_ptr<AppendingFile>> opened =
          disk_.open_for_appending(run.log, AppendMode::or_create);
      if (!opened) {
        return Status::failure("cannot append to '" + shown_text(run.log) + "': " + opened.error());
      }
      std::unique_ptr<AppendingFile>& file = *opened;
      // Only a regular file has a length: a log swapped during the play for
      // a link to a device or for a FIFO would swallow the runs, with their
      // lines counted as done.
      const std::optional<std::uint64_t> size = file->size();
      if (!size) {
        return Status::failure("cannot append to '" + shown_text(run.log) +
                               "': it is no longer a regular file");
      }
      OpenLog& entry = logs[file->identity()];
      if (!entry.file) {
        entry.name = run.log;
        entry.size = *size;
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
  if (const Status written = journal_.append(intents, true); !written) {
    return Status::failure("cannot write '" + shown_text(journal_.path()) +
                           "': " + written.error());
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (const Status appended = log_of_run[i]->file->append(runs[i].output); !appended) {
      return Status::failure("cannot append to '" + shown_text(log_of_run[i]->name) +
                             "': " + appended.error());
    }
  }
  for (auto& [identity, log] : logs) {
    if (const Status synced = log.file->sync(); !synced) {
      return Status::failure("cannot append to '" + shown_text(log.name) + "': " + synced.error());
    }
  }
  std::string done;
  for (const FinishedRun& run : runs) {
    done += done_record(run.line);
  }
  if (const Status written = journal_.append(done, false); !written) {
    return Status::failure("cannot write '" + shown_text(journal_.path()) +
                           "': " + written.error());
  }
  return Status();
}

}  // namespace zentorio
