/*
 * Answers questions about the process and its machine straight from the system, keeping nothing
 * between calls. A failed query turns into a plain fallback value rather than an error, and the
 * program search builds on the environment lookup and a file check of its own.
 */
#include "platform/process_environment.h"

#include <limits.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zentorio {

std::optional<std::string> environment_variable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  // A variable set to an empty text is not null and comes back as an empty string, distinct from
  // an unset one.
  if (value == nullptr) {
    return std::nullopt;
  }
  return std::string(value);
}

std::string current_directory() {
  std::vector<char> name(PATH_MAX + 1);
  if (::getcwd(name.data(), name.size()) == nullptr) {
    return "";
  }
  return name.data();
}

int process_number() { return static_cast<int>(::getpid()); }

std::string host_name() {
  struct utsname names {};
  if (::uname(&names) != 0) {
    return "localhost";
  }
  return names.nodename;
}

int processor_count() {
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

namespace {

// The check for a regular file matters because a directory that may be entered also passes access
// with X_OK.
bool is_executable_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string find_program(std::string_view name) {
  if (name.empty()) {
    return "";
  }
  if (name.find('/') != std::string_view::npos) {
    return is_executable_file(std::string(name)) ? std::string(name) : "";
  }
  const std::string path = environment_variable("PATH").value_or("/usr/bin:/bin");
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find(':', start);
    const std::string_view directory =
        std::string_view(path).substr(start, end == std::string::npos ? end : end - start);
    // An empty entry stands for the current directory: with PATH "/usr/bin::/bin", the name "ls"
    // is tried as /usr/bin/ls, ./ls and /bin/ls.
    std::string candidate(directory.empty() ? std::string_view(".") : directory);
    candidate.append("/").append(name);
    if (is_executable_file(candidate)) {
      return candidate;
    }
    if (end == std::string::npos) {
      return "";
    }
    start = end + 1;
  }
}

void release_free_memory() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

}  // namespace zentorio
