// Running the real binaries as a user or a script would: in a directory, with
// scripted standard input, reading back standard output, standard error and
// the exit status.
#pragma once

#include <string>
#include <utility>
#include <vector>

/// How to start a program.
struct ProcessOptions {
  std::vector<std::string> args;  ///< arguments after the program's name
  std::string input;              ///< the whole of standard input
  std::string cwd;                ///< working directory; empty: the test's own
  std::string stdout_path;        ///< when set, standard output goes to this file
  bool close_stdout = false;      ///< start with standard output closed
  bool as_nobody = false;         ///< when started by root, run as user and group nobody,
                                  ///< so that file permissions hold as for an organiser
  std::vector<std::pair<std::string, std::string>> env;  ///< added to the environment
};

/// How a program ended and what it wrote.
struct ProcessResult {
  std::string out;
  std::string err;
  int exit_code = -1;  ///< -1 when ended by a signal
  int signal = 0;      ///< the ending signal, 0 for a normal exit
};

/// Runs `program` to its end.
ProcessResult run_process(const std::string& program, const ProcessOptions& options);

/// The path of a built binary ("zentorio" or "rapimet").
std::string binary_path(const std::string& name);
