// The host list of -S over any text: no crash, no sanitizer report; a list
// refused says why; a list read names only plain logins (nothing ssh or GNU
// parallel would take for an option or a second word) with counts of 1 or
// more; and written out again in GNU parallel's form it reads back the same.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "play/host_list.h"

namespace zentorio {
namespace {

bool plain_login(std::string_view login) {
  if (login.empty() || login.front() == '-') return false;
  for (const char c : login) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte >= 0x7F || c == ',' || c == '/' || c == ':' || c == '\'' || c == '"' ||
        c == '\\' || c == '$' || c == '`' || c == ';') {
      return false;
    }
  }
  return true;
}

int fuzz_one_input(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  const std::optional<HostList> list = read_host_list(text, problem);
  if (!list) {
    if (problem.empty()) __builtin_trap();
    return 0;
  }
  if (list->runs_here && (!list->plays_here || *list->runs_here < 1)) __builtin_trap();
  std::string again;
  for (const Host& host : list->hosts) {
    if (!plain_login(host.login) || (host.runs && *host.runs < 1)) __builtin_trap();
    again += (again.empty() ? "" : ",") + (host.runs ? std::to_string(*host.runs) + "/" : "") +
             host.login;
  }
  if (list->plays_here) {
    again += std::string(again.empty() ? "" : ",") +
             (list->runs_here ? std::to_string(*list->runs_here) + "/" : "") + ":";
  }
  std::string why;
  const std::optional<HostList> reread = read_host_list(again, why);
  if (!reread || *reread != *list) __builtin_trap();
  return 0;
}

}  // namespace
}  // namespace zentorio

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zentorio::fuzz_one_input(data, size);
}
