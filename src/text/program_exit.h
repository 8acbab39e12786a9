// How the programs end from deep inside a dialogue: by unwinding to main, which
// restores the terminal, flushes the console and exits with the code carried here.
#pragma once

namespace zentorio {

/// Ends the program with `code`; thrown by stop_program and caught only in main.
struct ProgramExit {
  int code;
};

/// A failed console or file operation. main writes "Runtime error N at WHERE."
/// and exits with N: 100 a failed read, 101 a failed write or close, 106 a
/// malformed typed number.
struct RunTimeError {
  int number;
  const char* where;
};

/// Error numbers of run-time errors.
constexpr int READ_ERROR = 100;
constexpr int WRITE_ERROR = 101;
constexpr int MALFORMED_NUMBER = 106;

}  // namespace zentorio
