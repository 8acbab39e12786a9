/*
 * Gathers the bytes in 64 KB blocks until a read gives none.
 */
#include "platform/whole_file.h"

#include "text/program_exit.h"

namespace zentorio {

std::string read_whole_file(FileSystem& disk, const std::string& path) {
  std::string bytes;
  const std::unique_ptr<ByteSource> source = disk.open_for_reading(path);
  if (!source) {
    return bytes;
  }
  char buffer[65536];
  try {
    for (std::size_t got; (got = source->read_some(buffer, sizeof buffer)) > 0;) {
      bytes.append(buffer, got);
    }
  } catch (const RunTimeError&) {
    // A read that throws midway drops the blocks already gathered, so a part does not pass for the
    // whole.
    bytes.clear();
  }
  return bytes;
}

}  // namespace zentorio
