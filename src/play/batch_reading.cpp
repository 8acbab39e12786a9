/*
 * Cuts the source into lines at LF, checks each one and builds the batch, with a checksum over the
 * same bytes. A line split between blocks is gathered in a string before it is checked. Problems
 * are collected rather than ending the reading, so one pass can report several.
 */
#include "play/batch_reading.h"

#include "text/checksum.h"

namespace zentorio {

namespace {

// Why the line `text` cannot be played; empty when it can, and then `parsed` holds it.
std::string line_problem(std::size_t number, std::string_view text,
                         std::optional<BatchLine>& parsed) {
  const std::string line = "line " + std::to_string(number);
  if (text.ends_with('\r')) {
    return line +
           " ends with a CR: this batch file was written for another system; strip the CRs "
           "with tr -d '\\r'";
  }
  parsed = parse_batch_line(text);
  if (!parsed) {
    std::string problem =
        line + " is not a simulator line of the creator's form: " + shown_text(text);
    // A line end inside a quoted name splits it over two lines, each left with an odd number of
    // quotes.
    std::size_t quotes = 0;
    for (const char c : text) quotes += c == '\'';
    if (quotes % 2 != 0) {
      problem += " (a quote is left open: a robot name with a line end cannot be played)";
    }
    return problem;
  }
  for (const std::string& robot : parsed->robots) {
    if (robot.find('\0') != std::string::npos) {
      return line +
             " names a robot with a NUL byte, which no program can be given: " + shown_text(text);
    }
    if (robot.starts_with('-')) {
      return line + " names the robot '" + shown_text(robot) +
             "', which the simulator would read as an option";
    }
  }
  if (parsed->log.find('\0') != std::string::npos) {
    return line + " names a log with a NUL byte, which names no file: " + shown_text(text);
  }
  return "";
}

}  // namespace

BatchReading read_batch(ByteSource& source, const std::function<bool()>& stopped) {
  BatchReading reading;
  Cksum sum;
  std::string line;
  bool too_long = false;
  std::size_t number = 0;
  auto end_line = [&] {
    ++number;
    std::string problem;
    std::optional<BatchLine> parsed;
    if (too_long) {
      problem = "line " + std::to_string(number) +
                " is longer than a command line may be (at most " + std::to_string(MAX_BATCH_LINE) +
                " bytes)";
    } else {
      problem = line_problem(number, line, parsed);
    }
    if (!problem.empty()) {
      // Problems past the limit are still counted, though their text is dropped.
      if (++reading.problem_count <= MAX_SHOWN_PROBLEMS) {
        reading.problems.push_back(std::move(problem));
      }
    } else if (reading.problem_count == 0) {
      // From the first problem on no line is added, so the batch holds just the lines before it.
      reading.batch.add(*parsed);
    }
    line.clear();
    too_long = false;
  };

  std::vector<char> buffer(1 << 16);
  for (;;) {
    const std::size_t got = source.read_some(buffer.data(), buffer.size());
    // A stop leaves out the block just read, from the lines and the checksum alike.
    if (got == 0 || stopped()) {
      break;
    }
    const std::string_view bytes(buffer.data(), got);
    sum.add(bytes);
    std::size_t start = 0;
    while (start < bytes.size()) {
      const std::size_t end = bytes.find('\n', start);
      const std::string_view piece =
          bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      if (!too_long) {
        // The LF is not counted, so a line of exactly MAX_BATCH_LINE bytes passes. Beyond that the
        // text is dropped and the rest skipped up to the next LF, which keeps the gathered string
        // bounded.
        if (line.size() + piece.size() > MAX_BATCH_LINE) {
          too_long = true;
          line.clear();
        } else {
          line.append(piece);
        }
      }
      if (end == std::string_view::npos) {
        break;
      }
      end_line();
      start = end + 1;
    }
  }
  // The last line may lack its LF: "a", LF, "b" gives two lines, while "a", LF gives one.
  if (!line.empty() || too_long) {
    end_line();
  }
  reading.batch.finish_reading();
  reading.checksum = sum.text();
  return reading;
}

}  // namespace zentorio
