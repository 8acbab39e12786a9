// Byte scanners: the loops over a text's bytes that reading a long log runs
// millions of times. Each looks at sixteen bytes a step with SSE2 where the
// build has it (the CMake option ZENTORIO_SIMD, on by default) and has a
// portable twin in `portable`, which every build compiles and the tests hold
// the fast one to. They are inline: a call for each line or each 64 bytes of
// it costs the parser more than the scan itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if ZENTORIO_SIMD && defined(__SSE2__)
#include <emmintrin.h>
#define ZENTORIO_BYTE_SCAN_SSE2 1
#endif

namespace zentorio {

/// One bit a byte, bit i for the i-th byte of a block of at most 64.
struct ByteMasks {
  std::uint64_t in_set = 0;    ///< the byte is one of the set
  std::uint64_t in_range = 0;  ///< the byte lies between the lowest and the highest
};

/// The scanners a byte or a word a step, on every machine.
namespace portable {

namespace detail {
constexpr std::uint64_t ONES = 0x0101010101010101ULL;
constexpr std::uint64_t HIGHS = 0x8080808080808080ULL;

// The high bit of some byte is set when `word` holds `byte`, and only then.
constexpr std::uint64_t holding(std::uint64_t word, char byte) {
  const std::uint64_t y = word ^ (ONES * static_cast<unsigned char>(byte));
  return (y - ONES) & ~y & HIGHS;
}

inline std::uint64_t word_at(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}
}  // namespace detail

/// The first byte of [begin, end) equal to `a`, `b` or `c`; `end` when none is.
inline const char* find_first_of(const char* begin, const char* end, char a, char b, char c) {
  const char* p = begin;
  while (end - p >= 8) {
    const std::uint64_t word = detail::word_at(p);
    if ((detail::holding(word, a) | detail::holding(word, b) | detail::holding(word, c)) != 0) {
      break;
    }
    p += 8;
  }
  while (p < end && *p != a && *p != b && *p != c) {
    ++p;
  }
  return p;
}

/// The masks of the `count` (at most 64) bytes at `bytes`: which are one of
/// `set`, and which lie in [lowest, highest] (lowest <= highest).
template <std::size_t N>
ByteMasks classify_bytes(const char* bytes, std::size_t count, const std::array<char, N>& set,
                         std::uint8_t lowest, std::uint8_t highest) {
  ByteMasks masks;
  for (std::size_t i = 0; i < count && i < 64; ++i) {
    const char c = bytes[i];
    for (const char member : set) {
      if (c == member) {
        masks.in_set |= std::uint64_t{1} << i;
      }
    }
    const auto u = static_cast<std::uint8_t>(c);
    if (u >= lowest && u <= highest) {
      masks.in_range |= std::uint64_t{1} << i;
    }
  }
  return masks;
}

/// Whether every byte of `text` lies between the bytes of `low` and `high` at
/// its place (as unsigned bytes), all three `size` bytes.
inline bool within_bounds(const char* text, const char* low, const char* high, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < static_cast<unsigned char>(low[i]) || byte > static_cast<unsigned char>(high[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace portable

#if ZENTORIO_BYTE_SCAN_SSE2

/// The first byte of [begin, end) equal to `a`, `b` or `c`; `end` when none is.
inline const char* find_first_of(const char* begin, const char* end, char a, char b, char c) {
  const __m128i as = _mm_set1_epi8(a);
  const __m128i bs = _mm_set1_epi8(b);
  const __m128i cs = _mm_set1_epi8(c);
  const char* p = begin;
  for (; end - p >= 16; p += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, as), _mm_cmpeq_epi8(chunk, bs)),
                     _mm_cmpeq_epi8(chunk, cs));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
    if (mask != 0) {
      return p + __builtin_ctz(mask);
    }
  }
  // The last bytes a word or a byte a step: those after `end` may not be read.
  return portable::find_first_of(p, end, a, b, c);
}

/// The masks of the `count` (at most 64) bytes at `bytes`: which are one of
/// `set`, and which lie in [lowest, highest] (lowest <= highest). Reads whole sixteen-byte steps,
/// up to 15 bytes past `count`, which the caller's buffer must hold.
template <std::size_t N>
ByteMasks classify_bytes(const char* bytes, std::size_t count, const std::array<char, N>& set,
                         std::uint8_t lowest, std::uint8_t highest) {
  const __m128i low = _mm_set1_epi8(static_cast<char>(lowest));
  const __m128i high = _mm_set1_epi8(static_cast<char>(highest));
  ByteMasks masks;
  for (std::size_t part = 0; part < count && part < 64; part += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + part));
    __m128i in_set = _mm_setzero_si128();
    for (const char member : set) {
      in_set = _mm_or_si128(in_set, _mm_cmpeq_epi8(chunk, _mm_set1_epi8(member)));
    }
    // Unsigned bytes within [low, high] are those that clamping leaves alone.
    const __m128i in_range = _mm_cmpeq_epi8(_mm_min_epu8(_mm_max_epu8(chunk, low), high), chunk);
    masks.in_set |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(in_set)))
                    << part;
    masks.in_range |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(in_range)))
                      << part;
  }
  if (count < 64) {
    const std::uint64_t kept = (std::uint64_t{1} << count) - 1;
    masks.in_set &= kept;
    masks.in_range &= kept;
  }
  return masks;
}

/// Whether every byte of `text` lies between the bytes of `low` and `high` at
/// its place (as unsigned bytes), all three `size` bytes.
inline bool within_bounds(const char* text, const char* low, const char* high, std::size_t size) {
  if (size < 16) {
    return portable::within_bounds(text, low, high, size);
  }
  // Sixteen bytes a step; the last step overlaps bytes already seen, which for
  // a yes or no costs nothing. Only a line of the very shape passes, so there
  // is no early way out. A byte is within its bounds when clamping to them
  // leaves it alone.
  const auto within = [&](std::size_t at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    const __m128i lows = _mm_loadu_si128(reinterpret_cast<const __m128i*>(low + at));
    const __m128i highs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(high + at));
    return _mm_cmpeq_epi8(_mm_min_epu8(_mm_max_epu8(bytes, lows), highs), bytes);
  };
  __m128i all = within(size - 16);
  for (std::size_t at = 0; at + 16 < size; at += 16) {
    all = _mm_and_si128(all, within(at));
  }
  return _mm_movemask_epi8(all) == 0xffff;
}

#else

/// The first byte of [begin, end) equal to `a`, `b` or `c`; `end` when none is.
inline const char* find_first_of(const char* begin, const char* end, char a, char b, char c) {
  return portable::find_first_of(begin, end, a, b, c);
}

/// The masks of the `count` (at most 64) bytes at `bytes`: which are one of
/// `set`, and which lie in [lowest, highest] (lowest <= highest).
template <std::size_t N>
ByteMasks classify_bytes(const char* bytes, std::size_t count, const std::array<char, N>& set,
                         std::uint8_t lowest, std::uint8_t highest) {
  return portable::classify_bytes(bytes, count, set, lowest, highest);
}

/// Whether every byte of `text` lies between the bytes of `low` and `high` at
/// its place (as unsigned bytes), all three `size` bytes.
inline bool within_bounds(const char* text, const char* low, const char* high, std::size_t size) {
  return portable::within_bounds(text, low, high, size);
}

#endif

}  // namespace zentorio
