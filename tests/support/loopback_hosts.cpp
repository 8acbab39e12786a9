#include "loopback_hosts.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "process.h"
#include "temp_dir.h"

namespace zentorio {

namespace {

constexpr const char* SSHD = "/usr/sbin/sshd";

// A command of the system, run to its end; its error output when it failed.
std::string run(const std::string& program, std::vector<std::string> args) {
  ProcessOptions options;
  options.args = std::move(args);
  options.time_limit_seconds = 30;
  const ProcessResult result = run_process(program, options);
  if (result.exit_code == 0) return "";
  return program + " failed: " + result.err + result.out;
}

// A loopback port where nothing listens now.
int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace

std::vector<pid_t> processes_of(uid_t uid) {
  std::vector<pid_t> found;
  if (DIR* proc = ::opendir("/proc")) {
    while (const dirent* entry = ::readdir(proc)) {
      const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
      struct stat info {};
      if (pid > 0 && ::stat(("/proc/" + std::string(entry->d_name)).c_str(), &info) == 0 &&
          info.st_uid == uid) {
        found.push_back(pid);
      }
    }
    ::closedir(proc);
  }
  return found;
}

LoopbackHosts::LoopbackHosts(std::string simulator) : simulator_(std::move(simulator)) {
  if (::geteuid() != 0) {
    why_not_ =
        "real ssh servers need root here: each host is a user and a home of its own, made for "
        "the test";
    return;
  }
  if (::access(SSHD, X_OK) != 0) {
    why_not_ = "no sshd (Debian: apt-get install openssh-server; scripts/install-test-deps)";
    return;
  }
  // Under /tmp, open to every user: the hosts' homes lie inside, and a
  // TMPDIR may be private.
  char pattern[] = "/tmp/zentorio-hosts.XXXXXX";
  if (!::mkdtemp(pattern) || ::chmod(pattern, 0755) != 0) {
    why_not_ = "cannot make a directory in /tmp";
    return;
  }
  base_ = pattern;
  make_directory(base_ + "/bin");
  ::mkdir("/run/sshd", 0755);  // sshd's own, made by its service elsewhere
  why_not_ = run("/usr/bin/ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", base_ + "/client"});
  write_file(base_ + "/ssh_config", "");
  write_file(base_ + "/known_hosts", "");
  write_file(base_ + "/bin/ssh",
             "#!/bin/sh\nexec /usr/bin/ssh -F '" + base_ + "/ssh_config' \"$@\"\n");
  ::chmod((base_ + "/bin/ssh").c_str(), 0755);
  // Where /dev/null is closed to other users (as on some sandboxes), each
  // server gets one open to all in a mount namespace of its own, as every
  // real machine has.
  struct stat null {};
  if (::stat("/dev/null", &null) == 0 && (null.st_mode & 0666) != 0666) {
    if (::mknod((base_ + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        ::chmod((base_ + "/null").c_str(), 0666) != 0) {
      why_not_ = "/dev/null is closed to other users, and no other can be made";
    }
  }
}

LoopbackHosts::~LoopbackHosts() {
  for (const Server& server : servers_) {
    if (server.pid <= 0) continue;
    ::kill(server.pid, SIGTERM);
    int status = 0;
    for (int round = 0; round < 100 && ::waitpid(server.pid, &status, WNOHANG) == 0; ++round) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(server.pid, SIGKILL);
    ::waitpid(server.pid, &status, WNOHANG);
  }
  for (const Server& server : servers_) {
    if (server.user.empty()) continue;
    // What the user still runs (a session a kill left) ends, so that the user can go.
    for (int round = 0; round < 100; ++round) {
      const std::vector<pid_t> left = processes_of(server.uid);
      if (left.empty()) break;
      for (const pid_t pid : left) ::kill(pid, SIGKILL);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  for (const std::string& user : users_) run("/usr/sbin/userdel", {user});
  if (!base_.empty()) run("/bin/rm", {"-rf", base_});
}

const LoopbackHosts::Server* LoopbackHosts::find(const std::string& name) const {
  for (const Server& server : servers_) {
    if (server.name == name) return &server;
  }
  return nullptr;
}

void LoopbackHosts::add_client_entry(const std::string& name, int port, const std::string& user) {
  std::ofstream config(base_ + "/ssh_config", std::ios::app);
  config << "Host " << name << "\n  HostName 127.0.0.1\n  Port " << port << "\n  User " << user
         << "\n  IdentityFile " << base_ << "/client\n  IdentitiesOnly yes\n  HostKeyAlias " << name
         << "\n  UserKnownHostsFile " << base_ << "/known_hosts\n  StrictHostKeyChecking yes\n";
}

std::string LoopbackHosts::share(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  const std::string copy = base_ + "/" + file.substr(slash == std::string::npos ? 0 : slash + 1);
  write_file(copy, read_file(file));
  ::chmod(copy.c_str(), 0644);
  return copy;
}

void LoopbackHosts::add_refusing(const std::string& name) {
  add_client_entry(name, free_port(), "nobody");
}

bool LoopbackHosts::add(const std::string& name, Kind kind) {
  if (!why_not_.empty()) return false;
  Server server;
  server.name = name;
  server.user = "zph" + std::to_string(::getpid() % 1000000) + name;
  const std::string home = base_ + "/" + name;
  const std::string key = base_ + "/" + name + ".key";
  why_not_ =
      run("/usr/sbin/useradd", {"-M", "-d", home, "-s", "/bin/sh", "-U", "-p", "*", server.user});
  if (!why_not_.empty()) return false;
  users_.push_back(server.user);
  struct stat info {};
  make_directory(home);
  make_directory(home + "/.ssh");
  make_directory(home + "/bin");
  write_file(home + "/.ssh/authorized_keys", read_file(base_ + "/client.pub"));
  write_file(home + "/bin/crobots", read_file(simulator_));
  ::chmod((home + "/bin/crobots").c_str(), 0755);
  ::chmod((home + "/.ssh").c_str(), 0700);
  const std::string owner = server.user + ":" + server.user;
  why_not_ = run("/bin/chown", {"-R", owner, home});
  // A home the user may not write in, as a read-only one: owned by root.
  if (why_not_.empty() && kind.read_only_home) why_not_ = run("/bin/chown", {"root:root", home});
  if (why_not_.empty()) {
    why_not_ = run("/usr/bin/ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", key});
  }
  if (!why_not_.empty() || ::stat((home + "/.ssh").c_str(), &info) != 0) return false;
  server.uid = info.st_uid;
  {
    std::ofstream known(base_ + "/known_hosts", std::ios::app);
    known << name << " " << read_file(key + ".pub");
  }

  const std::string log = base_ + "/" + name + ".log";
  // A port taken between the look and sshd's bind is tried again with another.
  for (int attempt = 0; attempt < 5; ++attempt) {
    server.port = free_port();
    // Stock settings but where the server listens and what it is: the
    // stand-in simulator first on the PATH of a session, and its notes of the
    // runs in the home.
    write_file(base_ + "/" + name + ".sshd_config",
               "Port " + std::to_string(server.port) + "\nListenAddress 127.0.0.1\nHostKey " + key +
                   "\nPidFile " + base_ + "/" + name + ".pid\nSetEnv PATH=" + home +
                   "/bin:/usr/bin:/bin STAND_IN_HOSTS=" + base_ + "/" + name +
                   ".notes STAND_IN_HOST=runs " + kind.environment + "\n");
    ::mkdir((base_ + "/" + name + ".notes").c_str(), 0755);
    run("/bin/chown", {owner, base_ + "/" + name + ".notes"});
    write_file(log, "");
    const std::string sshd =
        std::string(SSHD) + " -D -e -f " + base_ + "/" + name + ".sshd_config -E " + log;
    // The server runs in a mount namespace of its own, where it is given
    // what it needs of the machine.
    std::string setup;
    if (file_exists(base_ + "/null")) setup += "mount --bind " + base_ + "/null /dev/null && ";
    if (kind.full_disk) {
      // The home on a file system with room for little more than the login.
      setup += "cp -a " + home + " " + home +
               ".keep && mount -t tmpfs -o size=64k,mode=755,uid=" + std::to_string(info.st_uid) +
               ",gid=" + std::to_string(info.st_gid) + " tmpfs " + home + " && cp -a " + home +
               ".keep/. " + home + " && ";
    }
    const std::string command =
        setup.empty() ? "exec " + sshd
                      : "exec unshare --mount /bin/sh -c '" + setup + "exec " + sshd + "'";
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_RDONLY);
      ::dup2(null, 0);
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    server.pid = pid;
    bool listening = false;
    bool died = false;
    for (int round = 0; round < 200 && !listening && !died; ++round) {
      listening = read_file(log).find("Server listening on") != std::string::npos;
      int status = 0;
      died = !listening && ::waitpid(pid, &status, WNOHANG) == pid;
      if (!listening && !died) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (listening) {
      servers_.push_back(server);
      add_client_entry(name, server.port, server.user);
      return true;
    }
    if (!died) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    server.pid = -1;
    why_not_ = "sshd did not start: " + read_file(log);
  }
  servers_.push_back(server);  // its user goes with the others
  return false;
}

std::string LoopbackHosts::home(const std::string& name) const { return base_ + "/" + name; }

std::size_t LoopbackHosts::logins(const std::string& name) const {
  return occurrences(read_file(base_ + "/" + name + ".log"), "Accepted publickey");
}

std::size_t LoopbackHosts::runs(const std::string& name) const {
  return occurrences(read_file(base_ + "/" + name + ".notes/runs.arguments"), "\n");
}

uid_t LoopbackHosts::uid(const std::string& name) const {
  const Server* server = find(name);
  return server ? server->uid : 0;
}

}  // namespace zentorio
