#include "parser/log_reading.h"

#include <cstdint>
#include <cstring>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/ascii.h"
#include "shell/format.h"
#include "shell/program_stop.h"

namespace {

// The first '=' at or after `from`. The figures stand a few bytes after the
// name, so the line is looked at sixteen bytes a step where SSE2 is there and
// a byte a step elsewhere and in the last bytes of the line; a library search
// costs more on so few bytes.
std::size_t next_equals(std::string_view line, std::size_t from) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i equals = _mm_set1_epi8('=');
  for (; i + 16 <= line.size(); i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, equals)));
    if (found != 0) {
      return i + static_cast<std::size_t>(__builtin_ctz(found));
    }
  }
#endif
  for (; i < line.size(); ++i) {
    if (line[i] == '=') {
      return i;
    }
  }
  return std::string_view::npos;
}

// Whether a line holds an 'M', which "Match" needs, and a 'w', which "wins="
// needs. Most log lines are short and are neither match headers nor score
// lines: one pass over a line, sixteen bytes a step where SSE2 is there and
// eight elsewhere, with no branch on the bytes, spares two library searches on
// each of them. The last step may overlap bytes already seen: for a yes or no
// that costs nothing, and it spares a loop over the tail.
struct LineMarks {
  bool capital_m = false;
  bool w = false;
};

LineMarks marks_of(std::string_view line) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t highs = 0x8080808080808080ULL;
  // The high bit of some byte is set when `word` holds `byte`, and only then.
  const auto holding = [](std::uint64_t word, std::uint64_t byte) {
    const std::uint64_t y = word ^ (ones * byte);
    return (y - ones) & ~y & highs;
  };
  const std::size_t size = line.size();
  LineMarks marks;
  if (size < 8) {
    for (const char c : line) {
      marks.capital_m = marks.capital_m || c == 'M';
      marks.w = marks.w || c == 'w';
    }
    return marks;
  }
  std::uint64_t capital_m = 0;
  std::uint64_t w = 0;
#if defined(__SSE2__)
  if (size >= 16) {
    const __m128i capital_ms = _mm_set1_epi8('M');
    const __m128i ws = _mm_set1_epi8('w');
    __m128i seen_m = _mm_setzero_si128();
    __m128i seen_w = _mm_setzero_si128();
    const auto take16 = [&](std::size_t at) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at));
      seen_m = _mm_or_si128(seen_m, _mm_cmpeq_epi8(bytes, capital_ms));
      seen_w = _mm_or_si128(seen_w, _mm_cmpeq_epi8(bytes, ws));
    };
    std::size_t at = 0;
    for (; at + 16 <= size; at += 16) {
      take16(at);
    }
    if (at < size) {
      take16(size - 16);
    }
    marks.capital_m = _mm_movemask_epi8(seen_m) != 0;
    marks.w = _mm_movemask_epi8(seen_w) != 0;
    return marks;
  }
#endif
  const auto take = [&](std::size_t at) {
    std::uint64_t word;
    std::memcpy(&word, line.data() + at, sizeof word);
    capital_m |= holding(word, 'M');
    w |= holding(word, 'w');
  };
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    take(at);
  }
  if (at < size) {
    take(size - 8);  // the last eight bytes, overlapping some already seen
  }
  marks.capital_m = capital_m != 0;
  marks.w = w != 0;
  return marks;
}

}  // namespace

bool read_figure(std::string_view line, std::size_t equals, std::uint32_t& figure) {
  std::size_t i = equals + 1;
  if (i >= line.size() || !is_digit(line[i])) {
    return false;
  }
  std::uint32_t value = 0;
  for (; i < line.size() && is_digit(line[i]); ++i) {
    value = value * 10u + static_cast<std::uint32_t>(line[i] - '0');
  }
  figure = value;
  return true;
}

void open_log(Console& console, FileSystem& disk, ParserState& state, ProgramVariables& program) {
  if (program.batch_mode) {
    program.batch_file->read_line(program.html_title, MAX_HTML_TITLE);
    program.batch_file->read_line(program.log_base, MAX_LOG_BASE);
    if (auto log = disk.open_for_reading(program.log_base + ".log")) {
      state.log_file = std::make_unique<TextReader>(std::move(log));
      return;
    }
    stop_program(1);
  }
  console.write_line();
  console.write_line("Inserisci il path completo e il nome del file LOG :");
  console.write("Non includere l'estensione <.log> ->  ");
  program.log_base = console.read_text_answer(MAX_LOG_BASE);
  if (auto log = disk.open_for_reading(program.log_base + ".log")) {
    state.log_file = std::make_unique<TextReader>(std::move(log));
    return;
  }
  console.write_line("Errore nell'apertura del file " + program.log_base + ".log");
  stop_program(1);
}

bool starts_a_run(std::string_view line) {
  const std::size_t match = line.find("Match");
  if (match == std::string_view::npos) {
    return false;
  }
  const std::size_t colon = line.find(':', match);
  if (colon == std::string_view::npos) {
    return false;
  }
  std::size_t first = colon;
  while (first > 0 && is_digit(line[first - 1])) {
    --first;
  }
  const std::string_view digits = line.substr(first, colon - first);
  const std::size_t significant = digits.find_first_not_of('0');
  return significant != std::string_view::npos && digits.substr(significant) == "1";
}

void scan_score_line(NameIndex& index, std::string_view line, ParserState& state) {
  if (line.find("wins=") == std::string_view::npos) {
    return;
  }
  for (const NameIndex::Hit& hit : index.qualified(line, 2)) {
    ++state.roster[hit.position].games;
    const std::size_t wins_equals = next_equals(line, hit.offset);
    if (wins_equals == std::string_view::npos) {
      continue;  // a cut line: the figures keep their values
    }
    read_figure(line, wins_equals, state.run_wins[hit.position]);
    const std::size_t ties_equals = next_equals(line, wins_equals + 1);
    if (ties_equals != std::string_view::npos) {
      read_figure(line, ties_equals, state.run_ties[hit.position]);
    }
  }
}

void close_run(ParserState& state) {
  for (std::size_t i = 0; i < state.roster.size(); ++i) {
    state.roster[i].wins += state.run_wins[i];
    state.roster[i].ties += state.run_ties[i];
    state.run_wins[i] = 0;
    state.run_ties[i] = 0;
  }
}

void parse_log(Console& console, ParserState& state, const ProgramVariables& program) {
  console.write("Parsing file -> " + program.log_base + ".log...");
  console.flush();  // a large log takes a while: the user sees what is going on
  state.log_file->show_progress(console.progress());
  state.run_wins.assign(state.roster.size(), 0);
  state.run_ties.assign(state.roster.size(), 0);
  NameIndex index(state.roster);
  std::string_view line;
  while (state.log_file->next_line(line, MAX_LOG_LINE)) {
    const LineMarks marks = marks_of(line);
    if (marks.capital_m && starts_a_run(line)) {
      close_run(state);
    }
    if (marks.w) {
      scan_score_line(index, line, state);
    }
  }
  close_run(state);
  state.log_file.reset();
  console.write_line("OK!");
}
