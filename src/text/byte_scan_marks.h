// The byte scanner that reading a long log runs over every byte: one pass over
// a buffer that gathers the places where the marks of the lines that matter
// stand, and a bit for every byte that ends a line, so that a line's start
// and end are found only around a mark. It looks at 64 bytes a step, with
// AVX-512 or AVX2 where the processor has it (asked once at run time), else
// with SSE2 where the build has it (the CMake option ZENTORIO_SIMD, on by
// default): one template over the lanes of each. Its portable twin in
// `portable` is compiled by every build, and the tests hold the fast ones to
// it, each on the processors that run it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/byte_scan.h"

#if ZENTORIO_BYTE_SCAN_SSE2
#define ZENTORIO_MARK_SCAN_SSE2 1
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZENTORIO_MARK_SCAN_AVX2 1
#endif
#endif

namespace zentorio {

/// What gather_marks looks for: up to two marks (neither holds a CR, an LF or
/// `stop`, nor begins with the other) and the byte that ends the text.
struct MarkSearch {
  std::string_view first;   ///< a mark, never empty
  std::string_view second;  ///< another mark, or empty for none
  char stop;                ///< a byte that ends the text, such as Ctrl-Z
};

/// What gather_marks found at a place: a value is the place's offset times
/// four plus one of these.
enum MarkPlace : std::uint32_t {
  STOP_PLACE = 0,   ///< the byte `stop`
  FIRST_MARK = 1,   ///< the first mark stands whole
  SECOND_MARK = 2,  ///< the second mark stands whole
};

/// The words of line-end bits that gather_marks writes for `size` bytes.
constexpr std::size_t line_end_words(std::size_t size) { return (size + 63) / 64; }

/// The scanner a word a step, on every machine.
namespace portable {

namespace detail {

// Whether `mark` stands whole at `at`, in a text that ends at `end`.
inline bool stands_at(const char* at, const char* end, std::string_view mark) {
  if (static_cast<std::size_t>(end - at) < mark.size()) {
    return false;
  }
  for (std::size_t i = 0; i < mark.size(); ++i) {
    if (at[i] != mark[i]) {
      return false;
    }
  }
  return true;
}

// The place and line-end bit of the byte at `p`, `offset` bytes into the text.
inline void gather_byte(const char* p, const char* end, std::size_t offset,
                        const MarkSearch& search, std::uint32_t* places, std::size_t& count,
                        std::uint64_t* line_ends) {
  const auto value = static_cast<std::uint32_t>(offset) << 2;
  if (*p == search.stop) {
    places[count++] = value | STOP_PLACE;
  } else if (stands_at(p, end, search.first)) {
    places[count++] = value | FIRST_MARK;
  } else if (!search.second.empty() && stands_at(p, end, search.second)) {
    places[count++] = value | SECOND_MARK;
  }
  if (*p == '\n' || *p == '\r' || *p == search.stop) {
    line_ends[offset / 64] |= std::uint64_t{1} << (offset % 64);
  }
}
}  // namespace detail

/// Writes to `places`, in order, every place of [begin, end) where
/// `search.stop` is or where one of the marks stands whole, and sets in
/// `line_ends` bit i % 64 of word i / 64 for every byte i that is a CR, an LF
/// or `search.stop`, clearing the others. `places` has room for end - begin
/// values, `line_ends` for line_end_words(end - begin) words, and the text is
/// shorter than 2^30 bytes. Returns how many places it wrote.
inline std::size_t gather_marks(const char* begin, const char* end, const MarkSearch& search,
                                std::uint32_t* places, std::uint64_t* line_ends) {
  const std::string_view first = search.first;
  const std::string_view other = search.second.empty() ? first : search.second;
  std::fill(line_ends, line_ends + line_end_words(static_cast<std::size_t>(end - begin)), 0);
  // A word a step passes over eight bytes where neither mark can begin and
  // end (their first and last bytes), and no line ends; the bytes of any other
  // word are looked at one by one.
  const std::size_t reach = 8 + std::max(first.size(), other.size()) - 1;
  std::size_t count = 0;
  const char* p = begin;
  while (p < end) {
    const char* last = end;
    if (static_cast<std::size_t>(end - p) >= reach) {
      const std::uint64_t bytes = detail::word_at(p);
      const std::uint64_t maybe =
          (detail::holding(bytes, first.front()) &
           detail::holding(detail::word_at(p + first.size() - 1), first.back())) |
          (detail::holding(bytes, other.front()) &
           detail::holding(detail::word_at(p + other.size() - 1), other.back())) |
          detail::holding(bytes, search.stop) | detail::holding(bytes, '\n') |
          detail::holding(bytes, '\r');
      if (maybe == 0) {
        p += 8;
        continue;
      }
      last = p + 8;
    }
    for (; p < last; ++p) {
      detail::gather_byte(p, end, static_cast<std::size_t>(p - begin), search, places, count,
                          line_ends);
    }
  }
  return count;
}

}  // namespace portable

#if ZENTORIO_MARK_SCAN_SSE2

namespace mark_scan_detail {

// A mark compared a word at a time: its first eight bytes (or fewer) and the
// rest a byte a step.
struct MarkWord {
  std::uint64_t word = 0;
  std::uint64_t mask = 0;
  std::string_view text;

  explicit MarkWord(std::string_view mark) : text(mark) {
    char bytes[8] = {};
    char ones[8] = {};
    const std::size_t head = std::min<std::size_t>(mark.size(), 8);
    std::memcpy(bytes, mark.data(), head);
    std::memset(ones, 0xff, head);
    word = portable::detail::word_at(bytes);
    mask = portable::detail::word_at(ones);
  }
  // Whether the mark stands at `at`, where eight bytes may be read.
  bool stands_at(const char* at) const {
    if ((portable::detail::word_at(at) & mask) != word) {
      return false;
    }
    for (std::size_t i = 8; i < text.size(); ++i) {
      if (at[i] != text[i]) {
        return false;
      }
    }
    return true;
  }
};

// The places of a 64-byte block whose candidates are `candidates`: each is
// compared whole, so that only marks and stops are written.
inline void write_places(const char* block, const char* begin, std::uint64_t candidates,
                         const MarkWord& first, const MarkWord& second, bool two_marks, char stop,
                         std::uint32_t* places, std::size_t& count) {
  for (; candidates != 0; candidates &= candidates - 1) {
    const char* const at = block + __builtin_ctzll(candidates);
    const auto value = static_cast<std::uint32_t>(at - begin) << 2;
    if (first.stands_at(at)) {
      places[count++] = value | FIRST_MARK;
    } else if (two_marks && second.stands_at(at)) {
      places[count++] = value | SECOND_MARK;
    } else if (*at == stop) {
      places[count++] = value | STOP_PLACE;
    }
  }
}

// The bytes after the last whole step, by the portable twin: its places and
// line-end bits are moved to where they stand in the whole text.
inline std::size_t gather_rest(const char* begin, const char* p, const char* end,
                               const MarkSearch& search, std::uint32_t* places, std::size_t count,
                               std::uint64_t* line_ends) {
  const auto done = static_cast<std::size_t>(p - begin);  // a multiple of 64
  const std::size_t rest =
      portable::gather_marks(p, end, search, places + count, line_ends + done / 64);
  for (std::size_t i = count; i < count + rest; ++i) {
    places[i] += static_cast<std::uint32_t>(done) << 2;
  }
  return count + rest;
}

// The bytes a step reads from its start: 64 and the longest mark, and eight
// for a comparison of a candidate whole.
inline std::size_t step_reach(const MarkSearch& search) {
  return 63 + std::max<std::size_t>({search.first.size(), search.second.size(), 8});
}

// What a kernel asks of a processor's lanes: `Bytes` of a step loaded or
// filled with one byte, compared into `Hits`, which combine and turn into a
// bit a byte. Every kernel is the one template below over these; a value
// crosses a call only by reference, so that the template compiles for any
// processor, and each entry point inlines it whole (flatten) for its own.
struct Sse2Lanes {
  static constexpr std::size_t WIDTH = 16;
  using Bytes = __m128i;
  using Hits = __m128i;
  static void load(Bytes& bytes, const char* at) {
    bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
  static void fill(Bytes& bytes, char byte) { bytes = _mm_set1_epi8(byte); }
  static void equal(Hits& hits, const Bytes& a, const Bytes& b) { hits = _mm_cmpeq_epi8(a, b); }
  static void both(Hits& hits, const Hits& other) { hits = _mm_and_si128(hits, other); }
  static void either(Hits& hits, const Hits& other) { hits = _mm_or_si128(hits, other); }
  static std::uint64_t bits(const Hits& hits) {
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
  }
};

#if ZENTORIO_MARK_SCAN_AVX2
#define ZENTORIO_AVX2 gnu::target("avx2")
struct Avx2Lanes {
  static constexpr std::size_t WIDTH = 32;
  using Bytes = __m256i;
  using Hits = __m256i;
  [[ZENTORIO_AVX2]] static void load(Bytes& bytes, const char* at) {
    bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  }
  [[ZENTORIO_AVX2]] static void fill(Bytes& bytes, char byte) { bytes = _mm256_set1_epi8(byte); }
  [[ZENTORIO_AVX2]] static void equal(Hits& hits, const Bytes& a, const Bytes& b) {
    hits = _mm256_cmpeq_epi8(a, b);
  }
  [[ZENTORIO_AVX2]] static void both(Hits& hits, const Hits& other) {
    hits = _mm256_and_si256(hits, other);
  }
  [[ZENTORIO_AVX2]] static void either(Hits& hits, const Hits& other) {
    hits = _mm256_or_si256(hits, other);
  }
  [[ZENTORIO_AVX2]] static std::uint64_t bits(const Hits& hits) {
    return static_cast<unsigned>(_mm256_movemask_epi8(hits));
  }
};
#undef ZENTORIO_AVX2

// AVX-512 compares into mask registers: its hits are the bits themselves.
#define ZENTORIO_AVX512 gnu::target("avx512f,avx512bw")
struct Avx512Lanes {
  static constexpr std::size_t WIDTH = 64;
  using Bytes = __m512i;
  using Hits = __mmask64;
  [[ZENTORIO_AVX512]] static void load(Bytes& bytes, const char* at) {
    bytes = _mm512_loadu_si512(at);
  }
  [[ZENTORIO_AVX512]] static void fill(Bytes& bytes, char byte) { bytes = _mm512_set1_epi8(byte); }
  [[ZENTORIO_AVX512]] static void equal(Hits& hits, const Bytes& a, const Bytes& b) {
    hits = _mm512_cmpeq_epi8_mask(a, b);
  }
  static void both(Hits& hits, const Hits& other) { hits &= other; }
  static void either(Hits& hits, const Hits& other) { hits |= other; }
  static std::uint64_t bits(const Hits& hits) { return hits; }
};
#undef ZENTORIO_AVX512
#endif

// gather_marks a 64-byte block a step, Lanes::WIDTH bytes at a time: the
// bytes where a mark's first and last bytes stand, or `stop`, are candidates
// compared whole; a CR, an LF or `stop` ends a line.
template <class Lanes, bool TWO_MARKS>
std::size_t gather_marks_in_lanes(const char* begin, const char* end, const MarkSearch& search,
                                  std::uint32_t* places, std::uint64_t* line_ends) {
  using Bytes = typename Lanes::Bytes;
  using Hits = typename Lanes::Hits;
  const std::string_view first = search.first;
  const std::string_view second = TWO_MARKS ? search.second : search.first;
  const MarkWord first_word(first);
  const MarkWord second_word(second);
  Bytes first_starts, first_ends, second_starts, second_ends, stops, lfs, crs;
  Lanes::fill(first_starts, first.front());
  Lanes::fill(first_ends, first.back());
  Lanes::fill(second_starts, second.front());
  Lanes::fill(second_ends, second.back());
  Lanes::fill(stops, search.stop);
  Lanes::fill(lfs, '\n');
  Lanes::fill(crs, '\r');
  const std::size_t reach = step_reach(search);
  std::size_t count = 0;
  const char* p = begin;
  for (; static_cast<std::size_t>(end - p) >= reach; p += 64) {
    std::uint64_t candidates = 0;
    std::uint64_t ends = 0;
    for (std::size_t part = 0; part < 64; part += Lanes::WIDTH) {
      const char* const at = p + part;
      Bytes bytes, last;
      Hits stopping, found, also, ending;
      Lanes::load(bytes, at);
      Lanes::equal(stopping, bytes, stops);
      Lanes::load(last, at + first.size() - 1);
      Lanes::equal(found, bytes, first_starts);
      Lanes::equal(also, last, first_ends);
      Lanes::both(found, also);
      if constexpr (TWO_MARKS) {
        Hits second_found;
        Lanes::load(last, at + second.size() - 1);
        Lanes::equal(second_found, bytes, second_starts);
        Lanes::equal(also, last, second_ends);
        Lanes::both(second_found, also);
        Lanes::either(found, second_found);
      }
      Lanes::either(found, stopping);
      Lanes::equal(ending, bytes, lfs);
      Lanes::equal(also, bytes, crs);
      Lanes::either(ending, also);
      Lanes::either(ending, stopping);
      candidates |= Lanes::bits(found) << part;
      ends |= Lanes::bits(ending) << part;
    }
    line_ends[(p - begin) / 64] = ends;
    write_places(p, begin, candidates, first_word, second_word, TWO_MARKS, search.stop, places,
                 count);
  }
  return gather_rest(begin, p, end, search, places, count, line_ends);
}

template <bool TWO_MARKS>
[[gnu::flatten]] inline std::size_t gather_marks_sse2(const char* begin, const char* end,
                                                      const MarkSearch& search,
                                                      std::uint32_t* places,
                                                      std::uint64_t* line_ends) {
  return gather_marks_in_lanes<Sse2Lanes, TWO_MARKS>(begin, end, search, places, line_ends);
}

#if ZENTORIO_MARK_SCAN_AVX2

template <bool TWO_MARKS>
[[gnu::flatten, gnu::target("avx2")]] std::size_t gather_marks_avx2(const char* begin,
                                                                    const char* end,
                                                                    const MarkSearch& search,
                                                                    std::uint32_t* places,
                                                                    std::uint64_t* line_ends) {
  return gather_marks_in_lanes<Avx2Lanes, TWO_MARKS>(begin, end, search, places, line_ends);
}

template <bool TWO_MARKS>
[[gnu::flatten, gnu::target("avx512f,avx512bw")]] std::size_t gather_marks_avx512(
    const char* begin, const char* end, const MarkSearch& search, std::uint32_t* places,
    std::uint64_t* line_ends) {
  return gather_marks_in_lanes<Avx512Lanes, TWO_MARKS>(begin, end, search, places, line_ends);
}

// Whether the processor and the system run AVX-512 (its byte instructions),
// asked once.
inline bool runs_avx512() {
  static const bool runs = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
  }();
  return runs;
}

// Whether the processor and the system run AVX2, asked once.
inline bool runs_avx2() {
  static const bool runs = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return runs;
}

#endif

}  // namespace mark_scan_detail

/// gather_marks sixteen bytes a step, wherever the build has SSE2.
namespace sse2 {
/// See portable::gather_marks.
inline std::size_t gather_marks(const char* begin, const char* end, const MarkSearch& search,
                                std::uint32_t* places, std::uint64_t* line_ends) {
  return search.second.empty()
             ? mark_scan_detail::gather_marks_sse2<false>(begin, end, search, places, line_ends)
             : mark_scan_detail::gather_marks_sse2<true>(begin, end, search, places, line_ends);
}
}  // namespace sse2

#if ZENTORIO_MARK_SCAN_AVX2
/// gather_marks 64 bytes a step, for processors that run AVX-512.
namespace avx512 {
/// Whether this processor runs it.
inline bool available() { return mark_scan_detail::runs_avx512(); }
/// See portable::gather_marks; only where available().
inline std::size_t gather_marks(const char* begin, const char* end, const MarkSearch& search,
                                std::uint32_t* places, std::uint64_t* line_ends) {
  return search.second.empty()
             ? mark_scan_detail::gather_marks_avx512<false>(begin, end, search, places, line_ends)
             : mark_scan_detail::gather_marks_avx512<true>(begin, end, search, places, line_ends);
}
}  // namespace avx512

/// gather_marks 32 bytes a step, for processors that run AVX2.
namespace avx2 {
/// Whether this processor runs it.
inline bool available() { return mark_scan_detail::runs_avx2(); }
/// See portable::gather_marks; only where available().
inline std::size_t gather_marks(const char* begin, const char* end, const MarkSearch& search,
                                std::uint32_t* places, std::uint64_t* line_ends) {
  return search.second.empty()
             ? mark_scan_detail::gather_marks_avx2<false>(begin, end, search, places, line_ends)
             : mark_scan_detail::gather_marks_avx2<true>(begin, end, search, places, line_ends);
}
}  // namespace avx2
#endif

/// See portable::gather_marks: the fastest twin this machine runs.
inline std::size_t gather_marks(const char* begin, const char* end, const MarkSearch& search,
                                std::uint32_t* places, std::uint64_t* line_ends) {
#if ZENTORIO_MARK_SCAN_AVX2
  if (avx512::available()) {
    return avx512::gather_marks(begin, end, search, places, line_ends);
  }
  if (avx2::available()) {
    return avx2::gather_marks(begin, end, search, places, line_ends);
  }
#endif
  return sse2::gather_marks(begin, end, search, places, line_ends);
}

#else

/// See portable::gather_marks.
inline std::size_t gather_marks(const char* begin, const char* end, const MarkSearch& search,
                                std::uint32_t* places, std::uint64_t* line_ends) {
  return portable::gather_marks(begin, end, search, places, line_ends);
}

#endif

}  // namespace zentorio
