// The journal beside a batch file (BATCH.journal), which lets a play that was
// killed go on where it stopped, with no run lost, doubled or cut.
//
// It starts with a header that binds it to the batch file's checksum; then
// come records, each a line that counts only with its closing " ;", so that
// one cut short by a power cut is never read:
//
//   intent LINE SIZE LENGTH CHECKSUM PREFIX... ;
//                                        the run of LINE is about to be appended
//                                        to its log, whose length is SIZE; it is
//                                        LENGTH bytes with that cksum; each PREFIX
//                                        is the cksum of its bytes up to a page
//                                        boundary of the log (APPEND_PAGE), where
//                                        an append cut short by a kill or a power
//                                        cut ends
//   done LINE ;                          the run of LINE is in its log
//   start SECONDS LINES ;                a play began (the wall clock's seconds
//                                        since the epoch, lines played by then)
//   progress SECONDS LINES [FAILED] ;    lines played by then, and the lines
//                                        this play failed (left out when none)
//
// An intent written by the earlier player has no LENGTH and CHECKSUM; a
// progress record of the earlier player has no FAILED (its readers take the
// first two figures, so they read the new records too).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "text/clock.h"
#include "text/line_set.h"

namespace zentorio {

/// The first record of the journal of a batch file of cksum `checksum`.
std::string journal_header(std::string_view checksum);

/// The granule of a file's growth: an append that a kill or a power cut
/// stops short ends at a multiple of it (the system writes a page at a time).
constexpr std::uint64_t APPEND_PAGE = 4096;

/// An append the journal announced.
struct Intent {
  std::size_t line = 0;
  std::uint64_t size = 0;  ///< the log's length before it
  /// What was to be appended: its length and cksum (not known for the earlier player's).
  std::optional<std::uint64_t> length;
  std::optional<std::uint32_t> checksum;
  /// The cksums of its first bytes up to each page boundary of the log within
  /// it, in order: what tells a cut-short append of its own from other bytes.
  std::vector<std::uint32_t> prefixes;
  bool operator==(const Intent&) const = default;
};

/// The intent of appending `bytes` to a log of `size` bytes for `line`.
Intent intent_of(std::size_t line, std::uint64_t size, std::string_view bytes);

/// The length of each prefix of an append at `size` that ends at a page
/// boundary, shorter than `length`, in order.
std::vector<std::uint64_t> prefix_lengths(std::uint64_t size, std::uint64_t length);

/// A moment of a play: the wall clock's seconds since the epoch, the lines played by
/// then, and the lines this play failed by then.
struct PlayMoment {
  std::int64_t seconds = 0;
  std::size_t lines = 0;
  std::size_t failed = 0;
};

/// What a journal says.
struct JournalState {
  enum class Kind {
    none,     ///< no journal (or only a header cut short while it was written)
    ours,     ///< the journal of this batch file
    foreign,  ///< made for another batch file
  };
  Kind kind = Kind::none;
  LineSet done;
  /// The appends announced and not recorded as done, in the order announced.
  std::vector<Intent> open_intents;
  /// The moments recorded since the last play began, that start first.
  std::vector<PlayMoment> moments;
};

/// Reads the journal `source` (nullptr: there is none) of a batch file whose
/// header is `header` and which has `lines` lines. A read error throws RunTimeError.
JournalState read_journal(ByteSource* source, std::string_view header, std::size_t lines);

/// The records, as written.
std::string intent_record(const Intent& intent);
std::string done_record(std::size_t line);
std::string moment_record(bool start, const PlayMoment& moment);

/// The wall clock in seconds since the epoch, as a moment notes it.
std::int64_t wall_seconds(Clock& clock);

/// The journal being written.
class JournalFile {
 public:
  JournalFile(FileSystem& disk, std::string path) : disk_(disk), path_(std::move(path)) {}

  /// Puts a journal of `header` and the done records of `done` in place of
  /// the earlier one, whole or not at all, and durably; then opens it to
  /// append.
  Status start_afresh(std::string_view header, const LineSet& done);

  /// Appends `records`, durably when `durable` is set.
  Status append(std::string_view records, bool durable);

  const std::string& path() const { return path_; }

 private:
  FileSystem& disk_;
  std::string path_;
  std::unique_ptr<AppendingFile> file_;
};

}  // namespace zentorio
