// "crobots.ini" over any bytes: no crash, no sanitizer report, and what
// read_crobots_ini makes of it keeps every promise of a CrobotsIni: a title of at
// most 80 characters and a log base of at most 79, both without a line end, and
// at most 100 robots, each a lower-case name of at most 32 characters that ends
// in ".r", with every tally zero; and the robots are the file's nonempty lines
// after the second, in order, as far as the roster holds them.
//
// Input: the bytes of the file, where 0xF0 stands for 120 "A" (a line longer
// than any text it is read into) and 0xF1 for CR LF.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "chunked_source.h"
#include "dialogue/limits.h"
#include "parser/crobots_ini.h"
#include "parser/log_dialogue.h"
#include "parser/report_texts.h"

namespace zentorio {
namespace {

bool holds_a_line_end(std::string_view text) {
  return text.find_first_of("\r\n\x1a") != std::string_view::npos;
}

int fuzz_one_input(const std::uint8_t* data, std::size_t size) {
  std::string bytes;
  for (const char c : std::string_view(reinterpret_cast<const char*>(data), size)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0xF0) {
      bytes += std::string(120, 'A');
    } else if (byte == 0xF1) {
      bytes += "\r\n";
    } else {
      bytes += c;
    }
  }
  TextReader file(chunked(bytes, 1 + size % 7));
  const CrobotsIni ini = read_crobots_ini(file);
  if (ini.html_title.size() > MAX_HTML_TITLE || holds_a_line_end(ini.html_title)) {
    __builtin_trap();
  }
  if (ini.log_base.size() > MAX_LOG_BASE || holds_a_line_end(ini.log_base)) __builtin_trap();
  if (ini.roster.size() > static_cast<std::size_t>(MAX_ROBOTS)) __builtin_trap();

  // The robot lines read one by one, as the plain rule of the file says.
  TextReader lines(chunked(bytes, bytes.size() + 1));
  std::string line;
  bool more = lines.read_line(line, MAX_HTML_TITLE) && lines.read_line(line, MAX_LOG_BASE);
  std::size_t robot = 0;
  while (more && robot < ini.roster.size() && (more = lines.read_line(line, 255))) {
    if (line.empty()) continue;
    const RobotTally& entry = ini.roster[robot++];
    if (entry.name != batch_robot_name(line)) __builtin_trap();
    if (entry.name.size() > MAX_ROBOT_NAME || !entry.name.ends_with(".r")) __builtin_trap();
    for (const char c : entry.name) {
      if (c >= 'A' && c <= 'Z') __builtin_trap();
    }
    if (entry.games != 0 || entry.wins != 0 || entry.ties != 0) __builtin_trap();
  }
  // Fewer than MAX_ROBOTS robots: the file had no further nonempty line.
  if (robot != ini.roster.size()) __builtin_trap();
  if (more && ini.roster.size() < static_cast<std::size_t>(MAX_ROBOTS)) {
    while (lines.read_line(line, 255)) {
      if (!line.empty()) __builtin_trap();
    }
  }
  return 0;
}

}  // namespace
}  // namespace zentorio

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zentorio::fuzz_one_input(data, size);
}
