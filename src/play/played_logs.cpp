#include "play/played_logs.h"

#include <optional>
#include <string>

namespace zentorio {

namespace {

// One log of the batch, as the messages name it.
struct LogNamed {
  const std::string& name;
  std::string which;  ///< "the log 'x.log' of line 4"
};

std::string not_regular(const LogNamed& log, TargetKind kind) {
  return log.which + " is " + target_kind_text(kind) +
         ", not a regular file: the runs appended to it would be lost";
}

// Why the log could not be opened. Asked by name after the fact, for the
// message only: nothing is played either way.
PlayStop refuse_unopened(const LogNamed& log, OperatingSystem& os, Words& words) {
  const std::optional<PathTarget> target = os.path_target(log.name, true);
  if (!target) {
    return words.refuse("cannot write " + log.which +
                        ": a directory on its way is missing, or its links go round");
  }
  if (target->kind != TargetKind::missing && target->kind != TargetKind::regular) {
    return words.refuse(not_regular(log, target->kind));
  }
  return words.refuse("cannot write " + log.which);
}

// A log not there yet: it is made after the compile check, where its name
// leads; that place must be none of the play's files, in a directory the
// player may write.
Stopped check_place(const LogNamed& log, const ForbiddenFiles& forbidden, OperatingSystem& os,
                    Words& words) {
  const std::optional<PathTarget> target = os.path_target(log.name, true);
  if (!target) {
    return words.refuse("cannot write " + log.which +
                        ": a directory on its way is missing, or its links go round");
  }
  if (const std::string is = forbidden.place(target->path); !is.empty()) {
    return words.refuse(log.which +
                        (target->through_link ? " leads, through a link, to " : " is ") + is +
                        ": it is not played");
  }
  if (!os.is_writable_directory(target->path.substr(0, target->path.rfind('/') + 1))) {
    return words.refuse("cannot write " + log.which);
  }
  return std::nullopt;
}

// Whether the log holds a simulator run: a line that starts with "Match ".
bool holds_runs(LockableFile& file) {
  constexpr std::size_t CHUNK = 65536;
  std::string window = "\n";
  for (std::uint64_t at = 0; at < file.facts().size; at += CHUNK) {
    const Result<std::string> read = file.read_at(at, CHUNK);
    if (!read || read->empty()) return false;
    window += *read;
    if (window.find("\nMatch ") != std::string::npos) return true;
    window.erase(0, window.size() - 6);
  }
  return false;
}

}  // namespace

Stopped open_played_logs(const Batch& batch, const ForbiddenFiles& forbidden, bool create,
                         PlayedLogs& logs, OperatingSystem& os, Words& words) {
  logs.opened.resize(batch.logs().size());
  for (std::uint32_t number = 0; number < batch.logs().size(); ++number) {
    if (logs.opened[number]) continue;
    const std::size_t line = batch.first_line_of_log(number);
    const LogNamed log{batch.logs()[number], "the log " + quoted(batch.logs()[number]) +
                                                 " of line " + std::to_string(line)};
    LockOpening opening = os.open_to_lock(log.name, create);
    if (opening.missing) {
      if (const Stopped stopped = check_place(log, forbidden, os, words)) return stopped;
      continue;
    }
    if (!opening.file) {
      return refuse_unopened(log, os, words);
    }
    const OpenFileFacts& facts = opening.file->facts();
    if (facts.kind != TargetKind::regular) {
      return words.refuse(not_regular(log, facts.kind));
    }
    if (logs.locked_ids.count(facts.identity)) {
      logs.opened[number] = true;  // another name of a log locked already
      continue;
    }
    if (const std::string is = forbidden.file(facts.identity); !is.empty()) {
      // Whether the name is a link only changes the words.
      const std::optional<PathTarget> target = os.path_target(log.name, true);
      return words.refuse(
          log.which + (target && target->through_link ? " leads, through a link, to " : " is ") +
          is + ": it is not played");
    }
    if (opening.file->lock() == LockOutcome::held) {
      return words.refuse("the log " + quoted(log.name) + " (line " + std::to_string(line) +
                          ") is being played by another zentorio-play");
    }
    logs.locked_ids.insert(facts.identity);
    logs.locked.push_back({log.name, std::move(opening.file)});
    logs.opened[number] = true;
  }
  return std::nullopt;
}

void tell_runs_already_there(const PlayedLogs& logs, Words& words) {
  for (const LockedLog& log : logs.locked) {
    const std::uint64_t size = log.file->facts().size;
    if (size == 0 || !holds_runs(*log.file)) continue;
    words.err("the log " + quoted(log.name) + " holds runs already (" + std::to_string(size) +
              " bytes); this play appends its own after them, and the standings will count both");
  }
}

}  // namespace zentorio
