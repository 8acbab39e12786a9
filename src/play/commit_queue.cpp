#include "play/commit_queue.h"

#include "play/batch_reading.h"

namespace zentorio {

namespace {

// What may wait for the disk before the dispatcher waits too: far more than
// a slow disk holds back, and a bound on the player's memory.
constexpr std::size_t MAX_WAITING_BYTES = 256u << 20;

}  // namespace

CommitQueue::CommitQueue(FileSystem& disk, JournalFile& journal, std::unique_ptr<Worker> worker)
    : committer_(disk, journal), journal_(journal), worker_(std::move(worker)) {}

CommitQueue::~CommitQueue() { worker_.reset(); }

void CommitQueue::add(std::vector<FinishedRun> runs) {
  if (runs.empty()) return;
  bool post = false;
  {
    std::unique_lock<std::mutex> hold(mutex_);
    changed_.wait(hold, [&] { return bytes_ < MAX_WAITING_BYTES || !failure_.empty(); });
    for (FinishedRun& run : runs) {
      bytes_ += run.output.size();
      runs_.push_back(std::move(run));
    }
    post = !taken_;
    taken_ = true;
  }
  if (post) worker_->post([this] { commit_waiting(); });
}

void CommitQueue::note(std::string records) {
  bool post = false;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    records_ += records;
    post = !taken_;
    taken_ = true;
  }
  if (post) worker_->post([this] { commit_waiting(); });
}

// On the worker: everything handed over by now is one group, then the
// records after it; again until nothing waits.
void CommitQueue::commit_waiting() {
  for (;;) {
    std::vector<FinishedRun> group;
    std::string records;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      if ((runs_.empty() && records_.empty()) || !failure_.empty()) {
        runs_.clear();
        records_.clear();
        bytes_ = 0;
        taken_ = false;
        changed_.notify_all();
        return;
      }
      group.swap(runs_);
      records.swap(records_);
      bytes_ = 0;
      changed_.notify_all();
    }
    const Status done = committer_.commit(group);
    // A record cut short would swallow the next one: a journal that cannot
    // be written stops the play as a log does.
    Status noted;
    if (done && !records.empty()) noted = journal_.append(records, false);
    if (!noted) {
      noted =
          Status::failure("cannot write '" + shown_text(journal_.path()) + "': " + noted.error());
    }
    std::lock_guard<std::mutex> hold(mutex_);
    if (done) committed_ += group.size();
    if (!done) failure_ = done.error();
    if (!noted) failure_ = noted.error();
  }
}

std::size_t CommitQueue::committed() {
  std::lock_guard<std::mutex> hold(mutex_);
  return committed_;
}

std::string CommitQueue::failure() {
  std::lock_guard<std::mutex> hold(mutex_);
  return failure_;
}

void CommitQueue::wait() {
  std::unique_lock<std::mutex> hold(mutex_);
  changed_.wait(hold, [&] { return !taken_; });
}

}  // namespace zentorio
