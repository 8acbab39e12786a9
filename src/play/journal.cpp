/*
 * Turns the progress of a play into journal records and reads them back. Reading runs one way:
 * RecordReader joins bytes into lines, fields_of and number_of take a line apart, and read_journal
 * folds the records into one JournalState. The functions that build records put the fields where
 * read_journal expects them, so the two sides must change together. JournalFile writes such
 * records as ready-made text, and start_afresh has to succeed before append can write.
 */
#include "play/journal.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "text/checksum.h"

namespace zentorio {

namespace {

// The fields of a record, without its closing " ;", into `fields`.
void fields_of(std::string_view record, std::vector<std::string_view>& fields) {
  // The views point into the characters of `record`, so they hold only until the caller reads the
  // next line into it.
  fields.clear();
  while (!record.empty()) {
    const std::size_t blank = record.find(' ');
    // A blank at 0 is a leading or doubled one and makes no field.
    if (blank != 0) {
      fields.push_back(record.substr(0, blank));
    }
    if (blank == std::string_view::npos) {
      break;
    }
    record.remove_prefix(blank + 1);
  }
}

// The whole text has to be one number that fits: "12x" stops short of the end, and a value too
// large, or a minus sign for an unsigned type, is an error; each gives nullopt.
template <typename Number>
std::optional<Number> number_of(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

// Reads the records of a journal one line at a time.
class RecordReader {
 public:
  explicit RecordReader(ByteSource& source) : source_(source) {}
  bool next(std::string& record) {
    record.clear();
    for (;;) {
      if (start_ == end_) {
        end_ = source_.read_some(buffer_, sizeof buffer_);
        start_ = 0;
        // At the end of the source, bytes after the last line end still come out as a record;
        // whether they count is left to the " ;" test in read_journal.
        if (end_ == 0) {
          return !record.empty();
        }
      }
      const std::string_view bytes(buffer_ + start_, end_ - start_);
      const std::size_t line_end = bytes.find('\n');
      if (line_end == std::string_view::npos) {
        record.append(bytes);
        start_ = end_;
        continue;
      }
      record.append(bytes.substr(0, line_end));
      start_ += line_end + 1;
      return true;
    }
  }

 private:
  ByteSource& source_;
  char buffer_[1 << 16];
  std::size_t start_ = 0;
  std::size_t end_ = 0;
};

}  // namespace

std::string journal_header(std::string_view checksum) {
  // There is no line end here, because read_journal compares this with a record stripped of its
  // own; start_afresh adds one.
  return "zentorio-play journal 1 " + std::string(checksum) + " ;";
}

JournalState read_journal(ByteSource* source, std::string_view header, std::size_t lines) {
  JournalState state;
  state.done = LineSet(lines);
  if (source == nullptr) {
    return state;
  }
  // On the heap, since the reader holds a 64 KiB buffer.
  auto reader = std::make_unique<RecordReader>(*source);
  std::string record;
  std::vector<std::string_view> fields;
  std::size_t records = 0;
  bool torn_first = false;
  // Only the intents not yet done are kept, each with the place of its
  // line's first one (the journal of a whole play has one for every line).
  std::map<std::size_t, std::pair<std::size_t, Intent>> intents;
  // The place given to the next intent; a repeated line uses one up too, which leaves gaps but
  // keeps the order.
  std::size_t announced = 0;
  while (reader->next(record)) {
    if (++records == 1) {
      if (record == header) {
        state.kind = JournalState::Kind::ours;
      } else {
        // A header cut short by a power cut is the start of this one; any
        // other first line is no journal of this batch file's, and is kept.
        torn_first = !record.ends_with(" ;") && header.starts_with(record);
      }
      continue;
    }
    // By now `records` is 2, so a torn first line with more after it ends up foreign, not none.
    if (state.kind != JournalState::Kind::ours) {
      break;
    }
    if (!record.ends_with(" ;")) {
      continue;
    }
    fields_of(std::string_view(record).substr(0, record.size() - 2), fields);
    if (fields.size() < 2) {
      continue;
    }
    const std::optional<std::size_t> line = number_of<std::size_t>(fields[1]);
    if (fields[0] == "done" && line) {
      state.done.add(*line);
      intents.erase(*line);
    } else if (fields[0] == "intent" && line && *line >= 1 && *line <= lines &&
               fields.size() >= 3 && !state.done.contains(*line)) {
      Intent intent;
      intent.line = *line;
      const auto size = number_of<std::uint64_t>(fields[2]);
      if (!size) continue;
      intent.size = *size;
      // With fewer than five fields the length and checksum stay unset, as in "intent 4 1200 ;".
      if (fields.size() >= 5) {
        intent.length = number_of<std::uint64_t>(fields[3]);
        intent.checksum = number_of<std::uint32_t>(fields[4]);
        for (std::size_t i = 5; i < fields.size(); ++i) {
          const auto prefix = number_of<std::uint32_t>(fields[i]);
          // A prefix is known by its position, so the list ends at the first unreadable one;
          // skipping it would shift the later ones to wrong boundaries.
          if (!prefix) break;
          intent.prefixes.push_back(*prefix);
        }
      }
      // For a line already announced this changes nothing and returns the old entry, which keeps
      // its place and takes over the newer intent.
      const auto [entry, added] = intents.try_emplace(intent.line, announced, intent);
      if (!added) entry->second.second = std::move(intent);
      ++announced;
    } else if ((fields[0] == "start" || fields[0] == "progress") && fields.size() >= 3) {
      const auto seconds = number_of<std::int64_t>(fields[1]);
      const auto played = number_of<std::size_t>(fields[2]);
      if (!seconds || !played) continue;
      if (fields[0] == "start") state.moments.clear();
      const auto failed = fields.size() >= 4 ? number_of<std::size_t>(fields[3]) : std::nullopt;
      state.moments.push_back(PlayMoment{*seconds, *played, failed.value_or(0)});
    }
  }
  if (records > 0 && state.kind != JournalState::Kind::ours && !(torn_first && records == 1)) {
    state.kind = JournalState::Kind::foreign;
    return state;
  }
  // The map runs by line number, so the intents are sorted back by place; places are unique, so
  // the order is fully determined.
  std::vector<std::pair<std::size_t, Intent>> open;
  for (auto& [line, intent] : intents) open.push_back(std::move(intent));
  std::sort(open.begin(), open.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [place, intent] : open) state.open_intents.push_back(std::move(intent));
  return state;
}

std::string intent_record(const Intent& intent) {
  std::string record = "intent " + std::to_string(intent.line) + " " + std::to_string(intent.size);
  // The reader goes by position: prefixes without both figures before them would be read as the
  // length and checksum.
  if (intent.length && intent.checksum) {
    record += " " + std::to_string(*intent.length) + " " + std::to_string(*intent.checksum);
    for (const std::uint32_t prefix : intent.prefixes) {
      record += " " + std::to_string(prefix);
    }
  }
  return record + " ;\n";
}

std::vector<std::uint64_t> prefix_lengths(std::uint64_t size, std::uint64_t length) {
  std::vector<std::uint64_t> lengths;
  // With size 4000 and length 5000 the boundaries 4096 and 8192 give 96 and 4192. An append that
  // starts or ends exactly on a boundary gets no entry for it: the one would be empty, the other
  // is the whole append.
  for (std::uint64_t end = (size / APPEND_PAGE + 1) * APPEND_PAGE; end < size + length;
       end += APPEND_PAGE) {
    lengths.push_back(end - size);
  }
  return lengths;
}

Intent intent_of(std::size_t line, std::uint64_t size, std::string_view bytes) {
  Intent intent{line, size, bytes.size(), cksum_of(bytes), {}};
  Cksum sum;
  std::uint64_t summed = 0;
  // One running sum serves all prefixes, adding just the bytes since the last boundary. For 5000
  // bytes at 4000 it adds 96, then 4096; the last 808 count only in the full checksum.
  for (const std::uint64_t length : prefix_lengths(size, bytes.size())) {
    sum.add(bytes.substr(summed, length - summed));
    summed = length;
    intent.prefixes.push_back(sum.value());
  }
  return intent;
}

std::string done_record(std::size_t line) { return "done " + std::to_string(line) + " ;\n"; }

std::int64_t wall_seconds(Clock& clock) { return clock.wall_nanoseconds() / 1000000000; }

std::string moment_record(bool start, const PlayMoment& moment) {
  return std::string(start ? "start " : "progress ") + std::to_string(moment.seconds) + " " +
         std::to_string(moment.lines) +
         (moment.failed > 0 ? " " + std::to_string(moment.failed) : std::string()) + " ;\n";
}

Status JournalFile::start_afresh(std::string_view header, const LineSet& done) {
  const std::string fresh = path_ + ".new";
  // The old handle is let go first, so after a failure below append reports "not open" rather than
  // writing to a journal that may have been replaced.
  file_.reset();
  Result<std::unique_ptr<AppendingFile>> opened =
      disk_.open_for_appending(fresh, AppendMode::emptied);
  if (!opened) {
    return opened.status();
  }
  std::unique_ptr<AppendingFile>& file = *opened;
  // The half-written journal goes; the reason of the failure is what is told.
  auto give_up = [&](const Status& failure) {
    file.reset();
    static_cast<void>(disk_.remove_file(fresh));
    return failure;
  };
  std::string records = std::string(header) + "\n";
  for (std::size_t line = 1; line <= done.lines(); ++line) {
    if (done.contains(line)) {
      records += done_record(line);
    }
    // Written out in pieces of about 64 KiB, so a long batch file does not build up in memory; the
    // pieces stay under the ".new" name until the rename.
    if (records.size() >= (1 << 16)) {
      if (const Status appended = file->append(records); !appended) return give_up(appended);
      records.clear();
    }
  }
  if (!records.empty()) {
    if (const Status appended = file->append(records); !appended) return give_up(appended);
  }
  // The bytes must be durable before the rename, or a power cut could leave the journal's name on
  // a file without its contents.
  if (const Status synced = file->sync(); !synced) return give_up(synced);
  file.reset();
  if (const Status renamed = disk_.rename_durably(fresh, path_); !renamed) {
    return give_up(renamed);
  }
  // The new journal is already in place here, so a failure to reopen it leaves it there, but
  // closed to append.
  Result<std::unique_ptr<AppendingFile>> reopened =
      disk_.open_for_appending(path_, AppendMode::existing);
  if (!reopened) {
    return reopened.status();
  }
  file_ = std::move(*reopened);
  return Status();
}

Status JournalFile::append(std::string_view records, bool durable) {
  if (!file_) {
    return Status::failure("not open");
  }
  if (const Status appended = file_->append(records); !appended) {
    return appended;
  }
  // Without `durable` the records may still be lost to a power cut after this returns success.
  return durable ? file_->sync() : Status();
}

}  // namespace zentorio
