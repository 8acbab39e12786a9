// A temporary directory for tests that touch the real disk, and small file helpers.
#pragma once

#include <string>

namespace zentorio {

/// A fresh directory under $TMPDIR (or /tmp), removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  /// The directory's path, without a trailing "/".
  const std::string& path() const { return path_; }
  /// `name` inside the directory.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// Writes `contents` to `path`, replacing the file.
void write_file(const std::string& path, const std::string& contents);
/// The whole contents of `path`; empty when it cannot be read.
std::string read_file(const std::string& path);
/// The whole contents of the recorded log `name` in tests/fixtures/logs.
std::string fixture_log(const std::string& name);
/// Creates the directory `path` (mode 0755); throws when that fails.
void make_directory(const std::string& path);
/// Whether `path` exists.
bool file_exists(const std::string& path);

}  // namespace zentorio
