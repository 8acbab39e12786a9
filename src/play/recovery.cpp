#include "play/recovery.h"

#include <algorithm>
#include <map>
#include <optional>

#include "play/batch_reading.h"
#include "text/checksum.h"

namespace zentorio {

namespace {

// The open intents of one log, lowest size first: the order they were appended in.
struct LogIntents {
  std::string name;
  std::vector<Intent> intents;
};

// The cksum of the log's `length` bytes from `offset`; nothing when they are not all there.
std::optional<std::uint32_t> cksum_at(AppendingFile& log, std::uint64_t offset,
                                      std::uint64_t length) {
  Cksum sum;
  for (std::uint64_t done = 0; done < length;) {
    const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(length - done, 1 << 20));
    const Result<std::string> bytes = log.read_at(offset + done, piece);
    if (!bytes || bytes->size() != piece) {
      return std::nullopt;
    }
    sum.add(*bytes);
    done += piece;
  }
  return sum.value();
}

// Whether the log holds `intent`'s bytes whole at its place.
bool holds_whole(AppendingFile& log, const Intent& intent, std::uint64_t log_size) {
  return intent.length && intent.checksum && log_size >= intent.size + *intent.length &&
         cksum_at(log, intent.size, *intent.length) == intent.checksum;
}

// Whether everything the log holds from `intent`'s place on is the start of
// its bytes: an append of its own that a kill or a power cut stopped short,
// which ends at a page boundary of the log.
bool holds_its_start(AppendingFile& log, const Intent& intent, std::uint64_t log_size) {
  const std::uint64_t tail = log_size - intent.size;
  const std::vector<std::uint64_t> lengths = prefix_lengths(intent.size, *intent.length);
  const auto at = std::find(lengths.begin(), lengths.end(), tail);
  const auto place = static_cast<std::size_t>(at - lengths.begin());
  return at != lengths.end() && place < intent.prefixes.size() &&
         cksum_at(log, intent.size, tail) == intent.prefixes[place];
}

void plan_log(FileSystem& disk, const LogIntents& log, RecoveryPlan& plan) {
  const Result<std::unique_ptr<AppendingFile>> opened =
      disk.open_for_appending(log.name, AppendMode::existing);
  // A log gone (moved aside) holds nothing to cut; a device is never cut.
  const std::optional<std::uint64_t> size = opened ? (*opened)->size() : std::nullopt;
  if (!size) {
    return;
  }
  AppendingFile& file = **opened;
  for (const Intent& intent : log.intents) {
    if (*size <= intent.size) {
      return;  // nothing of this append, nor of any later one, reached the log
    }
    if (holds_whole(file, intent, *size)) {
      plan.whole_lines.push_back(intent.line);
      continue;
    }
    // The earlier player recorded no length: what follows is taken to be its
    // own cut-short append, as it always did.
    if (!intent.length || holds_its_start(file, intent, *size)) {
      plan.cuts.push_back(LogCut{log.name, intent.size});
      return;
    }
    plan.refusals.push_back(
        "'" + shown_text(log.name) + "' holds, from byte " + std::to_string(intent.size) +
        ", bytes that are neither the run of line " + std::to_string(intent.line) +
        " that a killed play was appending there nor the part of it that got in: another "
        "program wrote to the log since, and cutting it back would lose what it wrote. "
        "Nothing is cut; the run cut short stays in the log. Move the log aside to play its "
        "lines into a new one, or cut it back to " +
        std::to_string(intent.size) + " bytes yourself (truncate -s " +
        std::to_string(intent.size) + ") to drop that run and all after it.");
    return;
  }
}

}  // namespace

RecoveryPlan plan_recovery(FileSystem& disk, const std::vector<Intent>& open_intents,
                           const std::function<std::string(std::size_t line)>& log_of) {
  // Two names of one file are one log.
  std::map<FileIdentity, LogIntents> logs;
  for (const Intent& intent : open_intents) {
    const std::string name = log_of(intent.line);
    const std::optional<FileIdentity> identity = disk.identity(name);
    if (!identity) {
      continue;
    }
    LogIntents& log = logs[*identity];
    if (log.name.empty()) {
      log.name = name;
    }
    log.intents.push_back(intent);
  }
  RecoveryPlan plan;
  for (auto& [identity, log] : logs) {
    std::stable_sort(log.intents.begin(), log.intents.end(),
                     [](const Intent& a, const Intent& b) { return a.size < b.size; });
    plan_log(disk, log, plan);
  }
  return plan;
}

Status cut_back(FileSystem& disk, const RecoveryPlan& plan) {
  for (const LogCut& cut : plan.cuts) {
    const Result<std::unique_ptr<AppendingFile>> file =
        disk.open_for_appending(cut.log, AppendMode::existing);
    const Status done = file ? (*file)->truncate(cut.size) : file.status();
    if (!done) {
      return Status::failure("cannot cut '" + shown_text(cut.log) + "' back to " +
                             std::to_string(cut.size) +
                             " bytes, where the run cut short began: " + done.error());
    }
  }
  return Status();
}

}  // namespace zentorio
