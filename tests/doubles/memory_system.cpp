/*
 * Answers the system's questions from tables that a test fills in, with the files themselves on
 * the disk in memory. Locks are paths in a set: `locked_here` holds those taken through this
 * object, `locked_elsewhere` those set from outside, and either one makes a further lock fail as
 * held. Lock objects and lockable files refer back to the system and must be destroyed before it.
 */
#include "memory_system.h"

namespace zentorio {

namespace {

// A lock of the table: given back when destroyed.
class TableLock : public FileLock {
 public:
  TableLock(std::set<std::string>& held, std::string path) : held_(held), path_(std::move(path)) {
    held_.insert(path_);
  }
  ~TableLock() override { held_.erase(path_); }

 private:
  std::set<std::string>& held_;
  std::string path_;
};

// A file of the disk, opened to be locked in the table.
class TableLockable : public LockableFile {
 public:
  // The facts are those of the moment of opening; later changes to the file do not show in them.
  TableLockable(MemorySystem& system, std::string path, const OpenFileFacts& facts)
      : system_(system), path_(std::move(path)), facts_(facts) {}
  const OpenFileFacts& facts() const override { return facts_; }
  Result<std::string> read_at(std::uint64_t offset, std::size_t length) override {
    // Opens the file by its path for each read, so it sees what the path holds now. The mode
    // neither creates nor empties it.
    Result<std::unique_ptr<AppendingFile>> file =
        system_.disk().open_for_appending(path_, AppendMode::existing);
    if (!file) return Status::failure(file.error());
    return (*file)->read_at(offset, length);
  }
  LockOutcome lock() override {
    // The table does not ask who holds a lock, so a second call on the same object also gives
    // held. The lock lasts until this object is destroyed.
    if (system_.locked_elsewhere.count(path_) || system_.locked_here.count(path_)) {
      return LockOutcome::held;
    }
    lock_ = std::make_unique<TableLock>(system_.locked_here, path_);
    return LockOutcome::locked;
  }

 private:
  MemorySystem& system_;
  std::string path_;
  OpenFileFacts facts_;
  std::unique_ptr<TableLock> lock_;
};

class AtOnce : public Worker {
 public:
  // The task runs inside the call, on the caller's thread, so its effects are complete when post
  // returns.
  void post(std::function<void()> task) override { task(); }
};

}  // namespace

ReadLock MemorySystem::lock_to_read(const std::string& path) {
  // Opening comes before the look at the locks, so a file that cannot be opened is never reported
  // as held.
  std::unique_ptr<ByteSource> source = disk_.open_for_reading(path);
  if (!source) return {};
  if (locked_elsewhere.count(path) || locked_here.count(path)) {
    return {LockOutcome::held, nullptr, nullptr};
  }
  return {LockOutcome::locked, std::make_unique<TableLock>(locked_here, path), std::move(source)};
}

LockOpening MemorySystem::open_to_lock(const std::string& path, bool create) {
  std::optional<FileIdentity> identity = disk_.identity(path);
  if (!identity) {
    // The flag tells a file that is not there from one that could not be created, which gives the
    // empty result below.
    if (!create) return {nullptr, true};
    if (!disk_.open_for_appending(path, AppendMode::or_create)) return {};
    identity = disk_.identity(path);
    if (!identity) return {};
  }
  const auto kind = kinds.find(path);
  std::optional<std::uint64_t> size;
  if (auto file = disk_.open_for_appending(path, AppendMode::existing)) size = (*file)->size();
  const OpenFileFacts facts{kind != kinds.end() ? kind->second : TargetKind::regular, *identity,
                            size.value_or(0)};
  return {std::make_unique<TableLockable>(*this, path, facts), false};
}

bool MemorySystem::is_locked_elsewhere(const std::string& path) {
  return locked_elsewhere.count(path) > 0;
}

// The disk in memory has no links: a name leads to itself, in the current directory.
std::optional<PathTarget> MemorySystem::path_target(const std::string& path, bool) {
  PathTarget target;
  // "a.txt" becomes the current directory, a slash and "a.txt"; `kinds` is still searched with the
  // path as given.
  target.path = path.starts_with('/') ? path : current_directory() + "/" + path;
  const auto kind = kinds.find(path);
  // An entry in `kinds` wins even when the disk holds no such file. Without one, only files are
  // found, as identity knows no directories.
  target.kind = kind != kinds.end()    ? kind->second
                : disk_.identity(path) ? TargetKind::regular
                                       : TargetKind::missing;
  return target;
}

bool MemorySystem::is_writable_directory(const std::string& path) {
  return unwritable_directories.count(path) == 0;
}

Result<std::string> MemorySystem::make_scratch_directory(const std::string& parent,
                                                         const std::string& prefix) {
  // Only a name is made, and nothing is added to the disk; the rising count keeps names with the
  // same parent and prefix apart.
  return parent + "/" + prefix + std::to_string(++scratch_made_);
}

std::vector<std::string> MemorySystem::entries_starting_with(const std::string&,
                                                             const std::string&) {
  return {};
}

void MemorySystem::remove_directory_tree(const std::string&) {}

std::string MemorySystem::find_program(std::string_view name) {
  return programs.count(std::string(name)) ? "/usr/bin/" + std::string(name) : "";
}

std::optional<std::string> MemorySystem::environment_variable(const std::string& name) {
  const auto found = environment.find(name);
  // A variable set to an empty text is still returned as set.
  if (found == environment.end()) return std::nullopt;
  return found->second;
}

bool MemorySystem::write_standard_output(std::string_view text) {
  // A refused write leaves `output` as it was; standard error does not heed this switch.
  if (output_fails) return false;
  output += text;
  return true;
}

bool MemorySystem::write_standard_error(std::string_view text) {
  errors += text;
  return true;
}

std::unique_ptr<Worker> MemorySystem::start_worker() { return std::make_unique<AtOnce>(); }

}  // namespace zentorio
