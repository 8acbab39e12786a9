/*
 * Makes a uniquely named directory for a test and clears it in two walks, first restoring access
 * to directories, then deleting, beside helpers that write, read and probe files.
 */
#include "temp_dir.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace zentorio {

namespace {

int remove_entry(const char* path, const struct stat*, int, struct FTW*) {
  ::chmod(path, 0700);  // a test may have made it unreadable
  return ::remove(path);
}

// Returns 0 even when chmod fails, since any other value would end the walk.
int unlock_entry(const char* path, const struct stat* info, int, struct FTW*) {
  if (S_ISDIR(info->st_mode)) {
    ::chmod(path, 0700);
  }
  return 0;
}

}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/zentorio-test-XXXXXX";
  // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  path_ = name.data();
}

// The second walk needs FTW_DEPTH, because remove fails on a directory that still has entries.
TempDir::~TempDir() {
  ::nftw(path_.c_str(), unlock_entry, 16, FTW_PHYS);
  ::nftw(path_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

void write_file(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void make_directory(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) != 0) {
    throw std::runtime_error("cannot create the directory " + path);
  }
}

bool file_exists(const std::string& path) {
  struct stat info {};
  // lstat does not follow links, so a symbolic link whose target is gone still counts as existing.
  return ::lstat(path.c_str(), &info) == 0;
}

std::string fixture_log(const std::string& name) {
  return read_file(std::string(ZENTORIO_FIXTURES_DIR) + "/logs/" + name);
}

}  // namespace zentorio
