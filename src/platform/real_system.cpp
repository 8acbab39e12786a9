/*
 * Answers the calls of the OperatingSystem interface by handing nearly all of them, arguments
 * unchanged, to the free functions of this namespace. The exception is start_worker, which makes a
 * ThreadWorker: post puts a task in its queue, and one thread takes the tasks out and runs them
 * one by one in that order. The queue and the closing flag are shared between threads and touched
 * only under the mutex.
 */
#include "platform/real_system.h"

#include <signal.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/machine_clock.h"
#include "platform/process_environment.h"
#include "platform/scratch_directories.h"
#include "platform/standard_streams.h"

namespace zentorio {

namespace {

// A std::thread taking tasks from a queue.
class ThreadWorker : public Worker {
 public:
  // Its thread takes no signal: they go to the thread that waits for them.
  ThreadWorker() {
    // A new thread inherits the signal mask of the one that starts it. Signals are therefore
    // blocked before the start and the caller's mask is put back after it; blocking them inside
    // work() would leave a moment when the new thread could take one.
    sigset_t all;
    sigset_t earlier;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &earlier);
    thread_ = std::thread([this] { work(); });
    ::pthread_sigmask(SIG_SETMASK, &earlier, nullptr);
  }
  ~ThreadWorker() override {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      // Set under the mutex: otherwise the thread could find nothing to do, miss the notification
      // just before it sleeps, and join would wait for ever.
      closing_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  // The running thread holds `this`, so the object must stay where it was made.
  ThreadWorker(const ThreadWorker&) = delete;
  ThreadWorker& operator=(const ThreadWorker&) = delete;

  void post(std::function<void()> task) override {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> hold(mutex_);
        wake_.wait(hold, [this] { return closing_ || !tasks_.empty(); });
        // Tasks go before closing: with two still queued when the destructor runs, both are run,
        // and only the next round returns.
        if (tasks_.empty()) return;  // closing, every task done
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      // Runs with the mutex released, so a task may itself post to this worker. An exception that
      // leaves the task ends the program, as in any std::thread.
      task();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool closing_ = false;
  std::thread thread_;
};

}  // namespace

Clock& RealSystem::clock() { return machine_clock(); }

// The zentorio:: here and below is needed: inside the class the bare name finds the method itself,
// which would call itself without end.
ReadLock RealSystem::lock_to_read(const std::string& path) { return zentorio::lock_to_read(path); }

LockOpening RealSystem::open_to_lock(const std::string& path, bool create) {
  return zentorio::open_to_lock(path, create);
}

bool RealSystem::is_locked_elsewhere(const std::string& path) {
  return zentorio::is_locked_elsewhere(path);
}

std::optional<PathTarget> RealSystem::path_target(const std::string& path, bool follow_last) {
  return zentorio::path_target(path, follow_last);
}

bool RealSystem::is_writable_directory(const std::string& path) {
  return zentorio::is_writable_directory(path);
}

Result<std::string> RealSystem::make_scratch_directory(const std::string& parent,
                                                       const std::string& prefix) {
  return zentorio::make_scratch_directory(parent, prefix);
}

std::vector<std::string> RealSystem::entries_starting_with(const std::string& directory,
                                                           const std::string& prefix) {
  return zentorio::entries_starting_with(directory, prefix);
}

void RealSystem::remove_directory_tree(const std::string& path) {
  zentorio::remove_directory_tree(path);
}

std::string RealSystem::find_program(std::string_view name) { return zentorio::find_program(name); }

std::optional<std::string> RealSystem::environment_variable(const std::string& name) {
  return zentorio::environment_variable(name);
}

std::string RealSystem::current_directory() { return zentorio::current_directory(); }

int RealSystem::process_number() { return zentorio::process_number(); }

std::string RealSystem::host_name() { return zentorio::host_name(); }

int RealSystem::processor_count() { return zentorio::processor_count(); }

void RealSystem::release_free_memory() { zentorio::release_free_memory(); }

bool RealSystem::write_standard_output(std::string_view text) {
  return zentorio::write_standard_output(text);
}

bool RealSystem::write_standard_error(std::string_view text) {
  return zentorio::write_standard_error(text);
}

bool RealSystem::standard_error_is_terminal() { return zentorio::standard_error_is_terminal(); }

std::unique_ptr<Worker> RealSystem::start_worker() { return std::make_unique<ThreadWorker>(); }

}  // namespace zentorio
