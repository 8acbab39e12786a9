/*
 * Checks, makes, lists and removes directories with direct POSIX calls, keeping nothing between
 * them. Only making one reports why it failed; a listing that fails is empty, and a removal is
 * silent.
 */
#include "platform/scratch_directories.h"

#include <dirent.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zentorio {

bool is_writable_directory(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         ::access(path.c_str(), W_OK | X_OK) == 0;
}

Result<std::string> make_scratch_directory(const std::string& parent, const std::string& prefix) {
  // mkdtemp writes over the six X in place, so the string returned below already holds the name
  // that was made.
  std::string name = parent + "/" + prefix + "XXXXXX";
  if (::mkdtemp(name.data()) == nullptr) {
    return Status::failure(std::strerror(errno));
  }
  return name;
}

std::vector<std::string> entries_starting_with(const std::string& directory,
                                               const std::string& prefix) {
  std::vector<std::string> names;
  DIR* entries = ::opendir(directory.c_str());
  if (entries == nullptr) {
    return names;
  }
  while (const dirent* entry = ::readdir(entries)) {
    const std::string name = entry->d_name;
    // A prefix of "." would otherwise match these two as well.
    if (name != "." && name != ".." && name.starts_with(prefix)) {
      names.push_back(name);
    }
  }
  ::closedir(entries);
  return names;
}

namespace {

// Returning 0 keeps the walk going even when an entry cannot be removed.
extern "C" int remove_entry(const char* path, const struct stat*, int, struct FTW*) {
  ::remove(path);
  return 0;
}

}  // namespace

// FTW_DEPTH gives a directory after its contents, since remove takes only an empty one.
void remove_directory_tree(const std::string& path) {
  ::nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace zentorio
