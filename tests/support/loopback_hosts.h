// Other machines for the player's tests, as real as one machine allows: each
// a real OpenSSH server with its stock settings, on a loopback port of its
// own, with a host key, a user and a home of its own and a stand-in
// simulator on its PATH; and an ssh client set up to reach each by its name,
// as a user's ~/.ssh/config would. The servers, the users' processes and the
// users themselves go with the object.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace zentorio {

/// A set of loopback ssh servers, each a host of the player's -S list.
class LoopbackHosts {
 public:
  /// Hosts whose crobots is a copy of `simulator`.
  explicit LoopbackHosts(std::string simulator);
  ~LoopbackHosts();
  LoopbackHosts(const LoopbackHosts&) = delete;
  LoopbackHosts& operator=(const LoopbackHosts&) = delete;

  /// Why real servers cannot be had here (not root, no sshd); empty when they can.
  const std::string& why_not() const { return why_not_; }

  /// How a host is made.
  struct Kind {
    bool read_only_home = false;  ///< the user may not write in its home
    bool full_disk = false;       ///< its home is a small file system, nearly full
    std::string environment;      ///< more of a session's environment: "NAME=VALUE ..."
  };
  /// Starts a server reached as `name`; false, with the reason in why_not(), when it cannot.
  bool add(const std::string& name, Kind kind);
  bool add(const std::string& name) { return add(name, Kind()); }
  /// A copy of `file` that every host's user may read: its path.
  std::string share(const std::string& file);
  /// `name` reaches a loopback port where no server listens.
  void add_refusing(const std::string& name);

  /// The home of `name`'s user.
  std::string home(const std::string& name) const;
  /// The logins the server of `name` accepted so far.
  std::size_t logins(const std::string& name) const;
  /// The runs the stand-in simulator noted on `name`.
  std::size_t runs(const std::string& name) const;
  /// The user of `name`, for its processes.
  uid_t uid(const std::string& name) const;
  /// The directory of the ssh that reaches the hosts: first on the player's PATH.
  std::string bin() const { return base_ + "/bin"; }

 private:
  struct Server {
    std::string name;
    std::string user;
    uid_t uid = 0;
    pid_t pid = -1;
    int port = 0;
  };
  const Server* find(const std::string& name) const;
  void add_client_entry(const std::string& name, int port, const std::string& user);

  std::string simulator_;
  std::string base_;
  std::string why_not_;
  std::vector<Server> servers_;
  std::vector<std::string> users_;  ///< made, to be removed
};

/// The processes of the user `uid`.
std::vector<pid_t> processes_of(uid_t uid);

}  // namespace zentorio
