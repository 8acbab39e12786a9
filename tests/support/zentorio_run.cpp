/*
 * Fills in the options for a child process and passes them to run_process, with the test's
 * directory as the working directory.
 */
#include "zentorio_run.h"

#include <cstdlib>

namespace zentorio {

ProcessResult zentorio(const TempDir& dir, const std::string& input, ProcessOptions options) {
  options.input = input;
  options.cwd = dir.path();
  return run_process(binary_path("zentorio"), options);
}

ProcessResult play_batch_file(const TempDir& dir, const std::string& batch_file) {
  ProcessOptions options;
  options.args = {batch_file};
  options.cwd = dir.path();
  const char* path = std::getenv("PATH");
  options.env = {
      {"PATH", std::string(ZENTORIO_STAND_IN_DIR) + ":" + (path ? path : "/usr/bin:/bin")}};
  return run_process("/bin/sh", options);
}

}  // namespace zentorio
