// The POSIX cksum of a stream of bytes (CRC-32 of the bytes and their length),
// as `cksum` prints it: the journal binds itself to its batch file with it, and
// records with it what each append put into a log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zentorio {

/// The cksum of all bytes added so far.
class Cksum {
 public:
  void add(std::string_view bytes);
  /// The checksum alone, as `cksum` prints it first.
  std::uint32_t value() const;
  /// "CHECKSUM LENGTH", as `cksum <FILE` prints it.
  std::string text() const;

 private:
  std::uint32_t crc_ = 0;
  std::uint64_t length_ = 0;
};

/// The cksum of `bytes` alone.
std::uint32_t cksum_of(std::string_view bytes);

}  // namespace zentorio
