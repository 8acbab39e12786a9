// A play's journal over any bytes, whole and torn at any place, as a power cut
// leaves it: no crash, no sanitizer report; every line it says is done or
// about to be appended is a line of the batch file, none of them both; a
// journal cut short is never read as another batch file's, and never says a
// line is done that the whole journal does not; and what it says, written out
// again as records, reads back the same.
//
// Input: the first byte gives the batch file's lines (1 to 200), the second
// where the journal is torn; the rest is the journal, where the bytes 0xF0 to
// 0xF5 stand for the header line, "intent ", "done ", " ;\n", "start " and
// "progress ", so that the fuzzer soon writes records of the journal's form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "chunked_source.h"
#include "fuzz_pieces.h"
#include "play/journal.h"

namespace zentorio {
namespace {

constexpr std::string_view CHECKSUM = "4038471504 1375";

bool same_lines(const LineSet& a, const LineSet& b) {
  if (a.lines() != b.lines() || a.count() != b.count()) return false;
  for (std::size_t line = 1; line <= a.lines(); ++line) {
    if (a.contains(line) != b.contains(line)) return false;
  }
  return true;
}

JournalState read(const std::string& bytes, std::size_t lines) {
  const auto source = chunked(bytes, 1 + bytes.size() % 13);
  return read_journal(source.get(), journal_header(CHECKSUM), lines);
}

void check_lines(const JournalState& state, std::size_t lines) {
  if (state.done.lines() != lines || state.done.count() > lines) __builtin_trap();
  for (const Intent& intent : state.open_intents) {
    if (intent.line < 1 || intent.line > lines || state.done.contains(intent.line)) {
      __builtin_trap();
    }
  }
}

int fuzz_one_input(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t lines = 1 + data[0] % 200;
  const std::string header = journal_header(CHECKSUM) + "\n";
  const std::string bytes =
      with_pieces(data + 2, size - 2, {header, "intent ", "done ", " ;\n", "start ", "progress "});
  const JournalState whole = read(bytes, lines);
  check_lines(whole, lines);

  const std::size_t cut = bytes.empty() ? 0 : data[1] * bytes.size() / 255;
  const JournalState torn = read(bytes.substr(0, cut), lines);
  check_lines(torn, lines);
  // A record the journal writes holds " ;" at its end only, so a cut one
  // never reads as whole; a line of other bytes may hold " ;" inside, and
  // cut there it reads as a record the whole line is not.
  const std::string_view kept(bytes.data(), cut);
  const std::size_t last_start =
      kept.rfind('\n') == std::string_view::npos ? 0 : kept.rfind('\n') + 1;
  const bool cut_inside_a_mark =
      cut < bytes.size() && bytes[cut] != '\n' && kept.substr(last_start).ends_with(" ;");
  if (whole.kind == JournalState::Kind::ours && !cut_inside_a_mark) {
    if (torn.kind == JournalState::Kind::foreign) __builtin_trap();
    for (std::size_t line = 1; line <= lines; ++line) {
      if (torn.done.contains(line) && !whole.done.contains(line)) __builtin_trap();
    }
  }

  if (whole.kind != JournalState::Kind::ours) return 0;
  std::string again = header;
  for (std::size_t line = 1; line <= lines; ++line) {
    if (whole.done.contains(line)) again += done_record(line);
  }
  for (const Intent& intent : whole.open_intents) again += intent_record(intent);
  const JournalState reread = read(again, lines);
  if (reread.kind != JournalState::Kind::ours || !same_lines(reread.done, whole.done)) {
    __builtin_trap();
  }
  if (reread.open_intents.size() != whole.open_intents.size()) __builtin_trap();
  for (std::size_t i = 0; i < whole.open_intents.size(); ++i) {
    const Intent& a = whole.open_intents[i];
    const Intent& b = reread.open_intents[i];
    // The earlier player's intents have no length and checksum, and so no prefixes.
    if (a.line != b.line || a.size != b.size) __builtin_trap();
    if (a.length && a.checksum && a != b) __builtin_trap();
  }
  return 0;
}

}  // namespace
}  // namespace zentorio

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zentorio::fuzz_one_input(data, size);
}
