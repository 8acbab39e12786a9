// A whole run of zentorio driven by any console input, in-process: no crash, no
// sanitizer report, every ending one the program has (0 from the menu, 1 for a
// file that cannot be opened or created or a "no" to going on, 100 at the end of
// the input, 101 for a full disk or screen, 106 for a malformed number), caught
// by run_zentorio as the program's main would; and every line on the screen
// ends with CR LF.
//
// Input: the first byte says whether the keyboard (bit 0) and the screen (bit 1)
// are a terminal; the rest is typed. The disk, in memory, holds five robots in
// the current directory and two in bots/, and a log crobots.log of their
// matches; it takes 1 MB of files, and the screen 1 MB of text, so a listing of
// millions of lines ends as on a full disk.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "memory_file_system.h"
#include "scripted_console.h"
#include "shell/shell.h"

namespace zentorio {
namespace {

constexpr std::size_t SPACE = 1 << 20;

// A captured screen that fails like a full disk once it holds SPACE bytes.
class BoundedScreen : public ScreenOutput {
 public:
  explicit BoundedScreen(bool terminal) : terminal_(terminal) {}
  bool write(std::string_view bytes) override {
    if (text.size() + bytes.size() > SPACE) return false;
    text.append(bytes);
    return true;
  }
  bool is_terminal() const override { return terminal_; }
  void write_error(std::string_view bytes) override { errors.append(bytes); }

  std::string text;
  std::string errors;

 private:
  bool terminal_;
};

const char* const LOG =
    "Match      1:  cycles = 1500:\n"
    "  Cumulative score:\n"
    "   (1)       rook.r: wins=1 ties=0  \t   (2)     sniper.r: wins=0 ties=0  \n"
    "Match      2:  cycles = 2500:\n"
    "  Cumulative score:\n"
    "   (1)       rook.r: wins=1 ties=1  \t   (2)     sniper.r: wins=0 ties=1  \n"
    "Match      1:  cycles = 900:\n"
    "  Cumulative score:\n"
    "   (1)    counter.r: wins=0 ties=0  \t   (2)     rabbit.r: wins=1 ties=0  \n";

int fuzz_one_input(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string typed(reinterpret_cast<const char*>(data) + 1, size - 1);
  MemoryFileSystem disk;
  for (const char* robot :
       {"rook.r", "sniper.r", "counter.r", "rabbit.r", "target.r", "bots/k.r", "bots/Rook.r"}) {
    disk.files[robot] = "";
  }
  disk.directories.insert("bots");
  disk.files["crobots.log"] = LOG;
  disk.free_space = SPACE;

  ScriptedKeyboard keyboard(typed, (data[0] & 1) != 0);
  BoundedScreen screen((data[0] & 2) != 0);
  SteppingClock clock(1);
  Console console(keyboard, screen, clock);
  const int code = run_zentorio(console, disk, clock);
  if (code != 0 && code != 1 && code != 100 && code != 101 && code != 106) __builtin_trap();
  for (std::size_t at = screen.text.find('\n'); at != std::string::npos;
       at = screen.text.find('\n', at + 1)) {
    if (at == 0 || screen.text[at - 1] != '\r') __builtin_trap();
  }
  return 0;
}

}  // namespace
}  // namespace zentorio

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zentorio::fuzz_one_input(data, size);
}
