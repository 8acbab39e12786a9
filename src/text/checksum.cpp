#include "text/checksum.h"

#include <array>
#include <cstddef>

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

// TABLES[k][i]: the CRC of the byte i followed by k zero bytes, so that eight
// bytes are taken at a time (a batch file of millions of lines is summed in
// a fraction of the time it takes to read it).
constexpr std::array<std::array<std::uint32_t, 256>, 8> make_tables() {
  std::array<std::array<std::uint32_t, 256>, 8> tables{};
  tables[0] = TABLE;
  for (std::size_t k = 1; k < 8; ++k) {
    for (std::size_t i = 0; i < 256; ++i) {
      const std::uint32_t before = tables[k - 1][i];
      tables[k][i] = (before << 8) ^ TABLE[before >> 24];
    }
  }
  return tables;
}

constexpr std::array<std::array<std::uint32_t, 256>, 8> TABLES = make_tables();

std::uint32_t step(std::uint32_t crc, unsigned char byte) {
  return (crc << 8) ^ TABLE[((crc >> 24) ^ byte) & 0xFFU];
}

}  // namespace

void Cksum::add(std::string_view bytes) {
  std::uint32_t crc = crc_;
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = at + bytes.size();
  for (; end - at >= 8; at += 8) {
    const std::uint32_t high = crc ^ ((std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
                                      (std::uint32_t{at[2]} << 8) | at[3]);
    crc = TABLES[7][high >> 24] ^ TABLES[6][(high >> 16) & 0xFFU] ^ TABLES[5][(high >> 8) & 0xFFU] ^
          TABLES[4][high & 0xFFU] ^ TABLES[3][at[4]] ^ TABLES[2][at[5]] ^ TABLES[1][at[6]] ^
          TABLES[0][at[7]];
  }
  for (; at != end; ++at) {
    crc = step(crc, *at);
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
