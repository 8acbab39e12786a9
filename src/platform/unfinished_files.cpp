#include "platform/unfinished_files.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zentorio {

namespace {

// A program writes one file at a time; a few more slots cost nothing.
constexpr int SLOTS = 8;

// Read by the signal handler, so plain storage: a slot's name is complete
// before it is marked used, and signals are held while the table changes.
struct Slot {
  volatile sig_atomic_t used;
  char path[PATH_MAX];
};
Slot slots[SLOTS];

// Holds every signal for its lifetime, so the handler never sees a file
// created but not yet noted, or renamed but still noted.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &previous_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

Slot* slot_of(const std::string& path) {
  for (Slot& slot : slots) {
    if (slot.used && path == slot.path) {
      return &slot;
    }
  }
  return nullptr;
}

}  // namespace

int create_unfinished_file(const std::string& path) {
  if (path.size() >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return -1;
  }
  SignalsHeld held;
  Slot* free_slot = nullptr;
  for (Slot& slot : slots) {
    if (!slot.used) {
      free_slot = &slot;
      break;
    }
  }
  if (free_slot == nullptr) {
    errno = EMFILE;
    return -1;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    std::memcpy(free_slot->path, path.c_str(), path.size() + 1);
    free_slot->used = 1;
  }
  return fd;
}

bool finish_unfinished_file(const std::string& path, const std::string& target) {
  SignalsHeld held;
  if (::rename(path.c_str(), target.c_str()) != 0) {
    return false;
  }
  if (Slot* slot = slot_of(path)) {
    slot->used = 0;
  }
  return true;
}

void discard_unfinished_file(const std::string& path) {
  SignalsHeld held;
  ::unlink(path.c_str());
  if (Slot* slot = slot_of(path)) {
    slot->used = 0;
  }
}

void remove_unfinished_files() {
  for (Slot& slot : slots) {
    if (slot.used) {
      ::unlink(slot.path);
      slot.used = 0;
    }
  }
}

}  // namespace zentorio
