// The runner of `make bench`: runs every registered benchmark (or those named
// after the build directory) and prints one
// table of figure, baseline and ratio; exits 1 when a figure misses its limit.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "benchmark.h"

namespace {

// The list is a function-local static, built on first use, because BenchRegistration objects in
// other source files fill it during their own static initialisation, whose order across files is
// unspecified. main then walks it in registration order.
std::vector<std::pair<const char*, BenchFunction>>& registry() {
  static std::vector<std::pair<const char*, BenchFunction>> benchmarks;
  return benchmarks;
}

// The clock runs from before the fork until the child is reaped, so process start-up is part of
// the time.
Measurement run_and_wait(const std::vector<std::string>& argv, const std::string& cwd,
                         const std::string& stdin_path, const std::string& stdout_path) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // _exit skips the exit handlers and the stdio buffers copied from the parent, which would
    // otherwise be flushed twice. Code 127 makes a failed start miss its figure in main.
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
    // The redirections come after chdir, so relative paths are resolved inside cwd. An empty path
    // keeps the runner's own stream.
    if (!stdin_path.empty()) ::dup2(::open(stdin_path.c_str(), O_RDONLY), 0);
    if (!stdout_path.empty())
      ::dup2(::open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    std::vector<char*> args;
    // The pointers borrow from argv, which outlives the call to execv. The first element is used
    // as a path, with no PATH search.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  // ru_maxrss is the largest single process among the child and the descendants it waited for, not
  // their sum; measure_whole_tree exists for the sum.
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  Measurement result;
  result.seconds = std::chrono::duration<double>(end - start).count();
  result.peak_kb = usage.ru_maxrss;
  // A death by signal is reported as a shell does: signal 9 gives 137.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// A small file of /proc, read at once; empty when the process is gone.
std::string proc_file(const std::string& path) {
  char buffer[4096];
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return "";
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : "";
}

// The resident memory of every process of the session `session`, in KB.
long session_resident_kb(pid_t session) {
  // statm counts pages, so with 4096-byte pages a resident count of 300 adds 1200 KB.
  static const long page_kb = ::sysconf(_SC_PAGESIZE) / 1024;
  long total = 0;
  DIR* processes = ::opendir("/proc");
  while (const dirent* entry = processes ? ::readdir(processes) : nullptr) {
    // atoi gives 0 for entries such as "self" or "meminfo", which are not processes.
    const int pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    const std::string base = "/proc/" + std::string(entry->d_name);
    const std::string text = proc_file(base + "/stat");
    // The command name stands in parentheses and may itself hold spaces or ")", so the last one is
    // sought. In "12 (a b) S 1 12 12" the fields then start at "S". A process that has gone gives
    // empty text and is skipped.
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos) continue;
    std::istringstream fields(text.substr(end + 2));
    std::string state;
    long parent = 0, group = 0, in_session = 0;
    fields >> state >> parent >> group >> in_session;
    if (in_session != session) continue;
    std::istringstream statm(proc_file(base + "/statm"));
    long size = 0, resident = 0;
    statm >> size >> resident;
    total += resident * page_kb;
  }
  if (processes) ::closedir(processes);
  return total;
}

}  // namespace

// setsid makes the child's pid the session id, which is why the parent can pass pid to
// session_resident_kb. A descendant that opens a session of its own drops out of the sum.
Measurement measure_whole_tree(const std::string& command, const std::string& cwd) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Measurement result;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the shell still runs. Peaks between two samples go
  // unseen, and the time can run over by about one sleep.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    result.peak_kb = std::max(result.peak_kb, session_resident_kb(pid));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// Only the pointer is kept, so the name must live as long as the program, as a string literal
// does.
BenchRegistration::BenchRegistration(const char* name, BenchFunction function) {
  registry().emplace_back(name, function);
}

Measurement measure_program(const std::vector<std::string>& argv, const std::string& cwd,
                            const std::string& stdin_path, const std::string& stdout_path) {
  return run_and_wait(argv, cwd, stdin_path, stdout_path);
}

Measurement measure_shell(const std::string& command, const std::string& cwd) {
  return run_and_wait({"/bin/sh", "-c", command}, cwd, "", "");
}

void write_text_file(const std::string& path, const std::string& contents) {
  // The destructor flushes and closes the file on return, so a program measured next can read the
  // contents.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

int main(int argc, char** argv) {
  BenchContext context;
  context.build_dir = argc > 1 ? argv[1] : "build";
  const char* tmp = std::getenv("TMPDIR");
  // mkdtemp replaces the six X characters in place, so the string must be writable.
  std::string scratch = std::string(tmp && *tmp ? tmp : "/tmp") + "/zentorio-bench-XXXXXX";
  if (::mkdtemp(scratch.data()) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  // Further arguments name the benchmarks to run (default: every one).
  const std::vector<std::string> wanted(argv + std::min(argc, 2), argv + argc);
  std::vector<Figure> figures;
  for (const auto& [name, function] : registry()) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), name) == wanted.end()) continue;
    std::fprintf(stderr, "running %s ...\n", name);
    context.scratch_dir = scratch + "/" + name;
    ::mkdir(context.scratch_dir.c_str(), 0755);
    for (Figure& figure : function(context)) {
      figures.push_back(std::move(figure));
    }
    // Each directory goes before the next benchmark starts, so large logs don't pile up; the final
    // rmdir needs an empty directory.
    std::system(("rm -rf '" + context.scratch_dir + "'").c_str());
  }
  ::rmdir(scratch.c_str());

  bool all_met = true;
  std::printf("%-46s %9s %9s %7s %7s %9s  %s\n", "figure", "ours s", "base s", "ratio", "limit",
              "peak MB", "baseline");
  for (const Figure& figure : figures) {
    // A baseline of zero gives ratio 0 instead of a division by zero.
    const double ratio =
        figure.memory_ratio
            ? (figure.base.peak_kb > 0 ? static_cast<double>(figure.ours.peak_kb) /
                                             static_cast<double>(figure.base.peak_kb)
                                       : 0)
            : (figure.base.seconds > 0 ? figure.ours.seconds / figure.base.seconds : 0);
    const bool timed = figure.max_ratio > 0;
    // Ratio and time may equal their limits, while peak memory must stay below its own: 0.9 s
    // against 0.6 s meets a limit of 1.5.
    const bool met = (!timed || ratio <= figure.max_ratio) && figure.ours.exit_code == 0 &&
                     (figure.max_seconds == 0 || figure.ours.seconds <= figure.max_seconds) &&
                     (figure.max_peak_kb == 0 || figure.ours.peak_kb < figure.max_peak_kb);
    all_met = all_met && met;
    // One column shows one limit: a time limit overwrites the ratio limit here, though both were
    // tested above.
    char limit[16] = "      -";
    if (timed) std::snprintf(limit, sizeof limit, "%6.2fx", figure.max_ratio);
    if (figure.max_seconds > 0) std::snprintf(limit, sizeof limit, "%5.3fs", figure.max_seconds);
    std::printf("%-46s %9.3f %9.3f %6.2fx %s %9.1f  %s%s\n", figure.name.c_str(),
                figure.ours.seconds, figure.base.seconds, ratio, limit,
                figure.ours.peak_kb / 1024.0, figure.baseline.c_str(), met ? "" : "  [MISSED]");
  }
  return all_met ? 0 : 1;
}
