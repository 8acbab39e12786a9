#include "play_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "zentorio_run.h"

extern char** environ;

namespace zentorio {

namespace {

// A small file of /proc read at once; empty when its process is gone (a read
// through a stream would throw when the process ends between open and read).
std::string proc_text(const std::string& path) {
  char buffer[4096];
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return "";
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : "";
}

}  // namespace

const std::string STAND_IN = ZENTORIO_STAND_IN_DIR;

std::string search_path() {
  const char* path = std::getenv("PATH");
  return STAND_IN + ":" + (path ? path : "/usr/bin:/bin");
}

// What every run of the player gets: the stand-in simulator first on the PATH,
// a home of its own for GNU parallel, so no setting of the machine counts, and
// the test's directory for its working files, which a killed play leaves.
Environment player_environment(const TempDir& dir, Environment extra) {
  Environment env = {
      {"PATH", search_path()}, {"PARALLEL_HOME", dir / ".parallel"}, {"TMPDIR", dir.path()}};
  for (auto& setting : extra) {
    env.push_back(std::move(setting));
  }
  return env;
}

ProcessResult play(const TempDir& dir, std::vector<std::string> args, Environment extra) {
  ProcessOptions options;
  options.cwd = dir.path();
  options.args = std::move(args);
  options.env = player_environment(dir, std::move(extra));
  return run_process(binary_path("zentorio-play"), options);
}

void make_dir(const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path; }

void make_gate(const TempDir& dir) {
  make_dir(dir / "hold");
  ASSERT_EQ(::mkfifo((dir / "hold/gate").c_str(), 0644), 0);
}

void open_gate(const TempDir& dir) {
  const int writer = ::open((dir / "hold/gate").c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  write_file(dir / "hold/open", "");
  ASSERT_EQ(::rename((dir / "hold/open").c_str(), (dir / "hold/gate").c_str()), 0);
  ::close(writer);
}

void make_executable(const std::string& path, const std::string& script) {
  write_file(path, script);
  ASSERT_EQ(::chmod(path.c_str(), 0755), 0) << path;
}

// Robot files for the stand-in, each with its strength inside, so the results
// are the same wherever the file travels; one more in a directory, bots/zeta.r,
// which the creator's search here does not find.
const std::vector<std::pair<std::string, int>> ROBOTS = {{"alpha.r", 2}, {"beta.r", 5},
                                                         {"delta.r", 3}, {"epsilon.r", 5},
                                                         {"gamma.r", 1}, {"my bot.r", 4}};

void write_robots(const TempDir& dir) {
  for (const auto& [name, strength] : ROBOTS) {
    write_file(dir / name, "strength " + std::to_string(strength) + "\n");
  }
  ASSERT_EQ(::mkdir((dir / "bots").c_str(), 0755), 0);
  write_file(dir / "bots/zeta.r", "strength 6\n");
}

// The creator's batch file "start" for the robots found here, `per_match` a
// match and `repetitions` matches a run, into the log crobots.log.
std::string create_batch(const TempDir& dir, int per_match, int repetitions) {
  const std::string input = "1\r5000\r" + std::to_string(ROBOTS.size()) + "\rN" +
                            std::to_string(per_match) + "\r" + std::to_string(repetitions) +
                            "\r\rSA\rNS0\r";
  const ProcessResult created = zentorio(dir, input);
  EXPECT_EQ(created.exit_code, 0) << created.out;
  return read_file(dir / "start");
}

// A log cut into its simulator runs, each from its first match header on, and
// sorted: runs may land in any order.
std::vector<std::string> runs_of(const std::string& log) {
  const std::string first = "\nMatch      1:";
  std::vector<std::string> runs;
  std::size_t at = log.find(first);
  while (at != std::string::npos) {
    const std::size_t next = log.find(first, at + 1);
    runs.push_back(log.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  std::sort(runs.begin(), runs.end());
  return runs;
}

// The batch file played by `sh start` in a directory of its own: the reference.
std::string played_by_shell(const std::string& batch, Environment env) {
  TempDir dir;
  write_robots(dir);
  write_file(dir / "start", batch);
  write_file(dir / "cr", "");
  ProcessOptions options;
  options.cwd = dir.path();
  options.args = {"start"};
  options.env = {{"PATH", search_path()}};
  options.env.insert(options.env.end(), env.begin(), env.end());
  const ProcessResult run = run_process("/bin/sh", options);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return read_file(dir / "crobots.log");
}

// The standings page the parser writes unattended for the log crobots.log.
std::string standings_page(const TempDir& dir) {
  std::string ini = "Torneo\r\ncrobots\r\n";
  for (const auto& robot : ROBOTS) {
    ini += robot.first.substr(0, robot.first.size() - 2) + "\r\n";
  }
  write_file(dir / "crobots.ini", ini);
  const ProcessResult parsed = zentorio(dir, "");
  EXPECT_EQ(parsed.exit_code, 0) << parsed.out;
  std::remove((dir / "crobots.ini").c_str());
  return read_file(dir / "crobots.html");
}

std::size_t count_lines(const std::string& text, const std::string& start) {
  std::size_t count = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    count += line.rfind(start, 0) == 0;
  }
  return count;
}

std::size_t count_entries(const std::string& directory, const std::string& prefix) {
  std::size_t count = 0;
  if (DIR* entries = ::opendir(directory.c_str())) {
    while (const dirent* entry = ::readdir(entries)) {
      count += std::string(entry->d_name).rfind(prefix, 0) == 0;
    }
    ::closedir(entries);
  }
  return count;
}

BackgroundPlayer::BackgroundPlayer(const TempDir& dir, const std::vector<std::string>& args,
                                   const Environment& env) {
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setsid();
    if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
    const int out = ::open((dir / "player.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    const int nothing = ::open("/dev/null", O_RDONLY);
    ::dup2(nothing, 0);
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    const std::string program = binary_path("zentorio-play");
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execve(program.c_str(), argv.data(), environ);
    ::_exit(127);
  }
}

void BackgroundPlayer::signal(int number) { ::kill(pid_, number); }

int BackgroundPlayer::wait() {
  if (pid_ > 0 && status_ < 0) {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return status_;
}

void BackgroundPlayer::kill_all() {
  if (pid_ <= 0) return;
  // Also after the player's own end: what it left running goes too.
  if (status_ < 0) ::kill(-pid_, SIGKILL);
  for (bool found = true; found;) {
    found = false;
    DIR* processes = ::opendir("/proc");
    while (const dirent* entry = processes ? ::readdir(processes) : nullptr) {
      const int pid = std::atoi(entry->d_name);
      if (pid <= 0) continue;
      const std::string text = proc_text("/proc/" + std::string(entry->d_name) + "/stat");
      const std::size_t end = text.rfind(')');
      if (end == std::string::npos) continue;
      std::istringstream fields(text.substr(end + 2));
      std::string state;
      int parent = 0, group = 0, session = 0;
      fields >> state >> parent >> group >> session;
      if (session == pid_ && state != "Z") {
        ::kill(pid, SIGKILL);
        found = true;
      }
    }
    if (processes) ::closedir(processes);
    if (found) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
  }
  ::waitpid(pid_, nullptr, 0);
  pid_ = 0;
}

std::vector<pid_t> processes_in(const std::string& dir) {
  std::vector<pid_t> found;
  DIR* processes = ::opendir("/proc");
  while (const dirent* entry = processes ? ::readdir(processes) : nullptr) {
    const int pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    char target[4096];
    const ssize_t size =
        ::readlink(("/proc/" + std::string(entry->d_name) + "/cwd").c_str(), target, sizeof target);
    const std::string text = proc_text("/proc/" + std::string(entry->d_name) + "/stat");
    const std::size_t end = text.rfind(')');
    const bool zombie = end != std::string::npos && text.compare(end + 2, 1, "Z") == 0;
    if (size > 0 && std::string(target, static_cast<std::size_t>(size)) == dir && !zombie) {
      found.push_back(pid);
    }
  }
  if (processes) ::closedir(processes);
  return found;
}

}  // namespace zentorio
