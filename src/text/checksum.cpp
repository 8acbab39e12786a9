#include "text/checksum.h"

#include <array>

namespace zentorio {

namespace {

// The table of the generator polynomial 0x04C11DB7, most significant bit first.
constexpr std::array<std::uint32_t, 256> make_table() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t value = i << 24;
    for (int bit = 0; bit < 8; ++bit) {
      value = (value & 0x80000000U) != 0 ? (value << 1) ^ 0x04C11DB7U : value << 1;
    }
    table[i] = value;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> TABLE = make_table();

std::uint32_t step(std::uint32_t crc, unsigned char byte) {
  return (crc << 8) ^ TABLE[((crc >> 24) ^ byte) & 0xFFU];
}

}  // namespace

void Cksum::add(std::string_view bytes) {
  std::uint32_t crc = crc_;
  for (const char c : bytes) {
    crc = step(crc, static_cast<unsigned char>(c));
  }
  crc_ = crc;
  length_ += bytes.size();
}

std::uint32_t Cksum::value() const {
  // The length follows the bytes, least significant byte first, as few bytes
  // as it takes; the result is complemented.
  std::uint32_t crc = crc_;
  for (std::uint64_t length = length_; length != 0; length >>= 8) {
    crc = step(crc, static_cast<unsigned char>(length & 0xFFU));
  }
  return ~crc;
}

std::string Cksum::text() const { return std::to_string(value()) + " " + std::to_string(length_); }

std::uint32_t cksum_of(std::string_view bytes) {
  Cksum sum;
  sum.add(bytes);
  return sum.value();
}

}  // namespace zentorio
