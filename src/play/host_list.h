// The host list of -S, in the form GNU parallel takes it ("4/alpha,8/beta,:"):
// read by the player first, so that what GNU parallel would not understand is
// refused before anything is played.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentorio {

/// One other machine of the play.
struct Host {
  std::string login;        ///< [user@]host, as ssh takes it
  std::optional<int> runs;  ///< runs at once there, when the list says ("4/alpha")
  bool operator==(const Host&) const = default;
};

/// The machines of a play.
struct HostList {
  std::vector<Host> hosts;
  bool plays_here = false;       ///< ":" is in the list
  std::optional<int> runs_here;  ///< "4/:"
  bool operator==(const HostList&) const = default;
};

/// Reads `text`; nothing, with the reason in `problem`, for a list that is
/// not one (an empty entry, a count that is no number, a login that is no
/// plain [user@]host).
std::optional<HostList> read_host_list(std::string_view text, std::string& problem);

}  // namespace zentorio
