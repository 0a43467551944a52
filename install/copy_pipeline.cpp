/*
 * Feeds payload entries to the caller in blocks. One thread decodes ahead along a plan of entry
 * indexes, and another writes the blocks handed to it into the caller's file. A fixed set of
 * buffers moves by id between free_, ready_ (decoded, in plan order) and toWrite_, and all of this
 * state is guarded by mutex_. For each entry the caller calls Begin, then NextBlock until the
 * status is not kPayloadMoreData, then Finish, or Stop to give up. Only these calls move
 * consumerPosition_; readerPosition_ is also advanced by the reader.
 */
#include "install/copy_pipeline.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/file_system.h"
#include "runtime/payload_archive.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t MicrosecondsBetween(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration_cast<std::chrono::microseconds>(end - start).count();
}

}  // namespace

// Every planned entry is located here, on the constructing thread, so the reader only streams data
// already found. An entry that cannot be located keeps its failing status in `located`, which the
// reader passes on as that entry's block status.
CopyPipeline::CopyPipeline(PayloadArchive* archive, std::vector<int> planned,
                           std::function<void()> keepAlive, CopyTimings* timings)
    : archive_(archive),
      password_(PayloadArchivePassword(archive)),
      keepAlive_(std::move(keepAlive)),
      timings_(timings) {
  plan_.reserve(planned.size());
  for (int index : planned) plan_.push_back(Locate(index));
}

CopyPipeline::~CopyPipeline() {
  {
    std::lock_guard<Mutex> lock(mutex_);
    quit_ = true;
  }
  readerWake_.NotifyAll();
  writerWake_.NotifyAll();
  if (reader_.joinable()) reader_.join();
  if (writer_.joinable()) writer_.join();
  if (timings_ != nullptr) {
    timings_->read_us += busy_.read_us;
    timings_->write_us += busy_.write_us;
    timings_->flush_us += busy_.flush_us;
    timings_->wait_read_us += busy_.wait_read_us;
    timings_->wait_write_us += busy_.wait_write_us;
    timings_->blocks += busy_.blocks;
  }
}

CopyPipeline::Planned CopyPipeline::Locate(int index) {
  Planned planned;
  planned.index = index;
  planned.located = LocateEntryData(archive_, index, &planned.data);
  return planned;
}

// The buffers are allocated on the first Begin. Each id starts free, and the threads start only
// once the buffers exist.
void CopyPipeline::StartThreads() {
  blocks_.resize(kPipelineBlocks);
  for (int id = 0; id < kPipelineBlocks; ++id) {
    blocks_[id].bytes = std::make_unique<unsigned char[]>(kCopyBlockSize);
    free_.push_back(id);
  }
  started_ = true;
  reader_ = std::thread([this] { ReadLoop(); });
  writer_ = std::thread([this] { WriteLoop(); });
}

// Bumping readerMoves_ makes the reader reopen its stream at `position` and drop any block it was
// decoding meanwhile.
void CopyPipeline::MoveReader(size_t position) {
  readerPosition_ = position;
  ++readerMoves_;
  readerWake_.NotifyOne();
}

// Ready blocks are in plan order, so stale ones sit only at the front. With consumerPosition_ at
// 2, blocks of positions 0 and 1 are freed, and the first block of position 2 ends the loop.
void CopyPipeline::DropStaleBlocks() {
  while (!ready_.empty() && blocks_[ready_.front()].position < consumerPosition_) {
    free_.push_back(ready_.front());
    ready_.pop_front();
  }
  readerWake_.NotifyOne();
}

void CopyPipeline::Begin(int index, File* file) {
  if (!started_) StartThreads();
  // Locating reads the archive's directory: on this thread, never the reader's.
  Planned unplanned;
  bool inPlan = false;
  {
    std::lock_guard<Mutex> lock(mutex_);
    // Only positions from consumerPosition_ onward are searched, so an index planned earlier but
    // already passed counts as unplanned.
    for (size_t p = consumerPosition_; p < plan_.size() && !inPlan; ++p) inPlan = plan_[p].index == index;
  }
  // Locating happens outside the lock, so both threads keep working meanwhile. consumerPosition_
  // cannot change in between, because only the caller's calls move it.
  if (!inPlan) unplanned = Locate(index);

  std::lock_guard<Mutex> lock(mutex_);
  file_ = file;
  dropWrites_ = false;
  writeFailed_ = false;
  if (!inPlan) {
    // Positions shift: everything decoded ahead is for the old plan.
    plan_.insert(plan_.begin() + static_cast<std::ptrdiff_t>(consumerPosition_), unplanned);
    // For example, with plan [4, 7, 9] at position 1, Begin(5) makes the plan [4, 5, 7, 9]. Blocks
    // decoded for 7 would then carry the position of 5, so all of them are freed.
    for (int id : ready_) free_.push_back(id);
    ready_.clear();
    MoveReader(consumerPosition_);
    return;
  }
  while (plan_[consumerPosition_].index != index) ++consumerPosition_;
  DropStaleBlocks();
  // Entries the walk skipped need not be decoded at all.
  if (readerPosition_ < consumerPosition_) MoveReader(consumerPosition_);
}

uint32_t CopyPipeline::NextBlock(size_t* size) {
  std::unique_lock<Mutex> lock(mutex_);
  int id = -1;
  while (id < 0) {
    WaitWithKeepAlive(lock, consumerWake_, [this] { return !ready_.empty(); }, &busy_.wait_read_us);
    id = ready_.front();
    ready_.pop_front();
    // Such a block belongs to an entry the caller already left, through a Stop mid-entry or a
    // Begin that skipped ahead.
    if (blocks_[id].position < consumerPosition_) {
      free_.push_back(id);
      readerWake_.NotifyOne();
      id = -1;
    }
  }
  const Block& block = blocks_[id];
  const uint32_t status = block.status;
  *size = block.size;
  midEntry_ = status == kPayloadMoreData;
  // The position advances only on an entry's last block (kPayloadOk or an error).
  if (!midEntry_) ++consumerPosition_;
  // Error blocks, and blocks arriving after a failed write or a Stop, are freed at once; the
  // caller still gets their size and status.
  if ((status == kPayloadOk || status == kPayloadMoreData) && !dropWrites_) {
    toWrite_.push_back(id);
    writerWake_.NotifyOne();
  } else {
    free_.push_back(id);
    readerWake_.NotifyOne();
  }
  return status;
}

bool CopyPipeline::WriteFailed() {
  std::lock_guard<Mutex> lock(mutex_);
  return writeFailed_;
}

// Returns only once every handed-over block is written and flushed, so the caller may then rename
// or close the file.
bool CopyPipeline::Finish() {
  std::unique_lock<Mutex> lock(mutex_);
  WaitWithKeepAlive(lock, consumerWake_, [this] { return toWrite_.empty() && !writing_; },
                    &busy_.wait_write_us);
  file_ = nullptr;
  return !writeFailed_;
}

// Must not return while the writer still holds the file, which the caller closes next. Queued
// blocks are freed unwritten.
void CopyPipeline::Stop() {
  std::unique_lock<Mutex> lock(mutex_);
  dropWrites_ = true;
  for (int id : toWrite_) free_.push_back(id);
  toWrite_.clear();
  // The rest of the entry is for nobody: asked for again, it starts afresh.
  if (midEntry_) {
    // Leaving mid-entry moves past that entry, so its remaining blocks go stale. If the entry is
    // asked for again, it is read from its start.
    midEntry_ = false;
    ++consumerPosition_;
    DropStaleBlocks();
    if (readerPosition_ < consumerPosition_) MoveReader(consumerPosition_);
  }
  readerWake_.NotifyOne();
  WaitWithKeepAlive(lock, consumerWake_, [this] { return !writing_; }, &busy_.wait_write_us);
  file_ = nullptr;
}

// Waits in slices of kKeepAliveMs and calls keepAlive_ between them with the lock released.
// `waited_us` grows only when the condition was not already met.
void CopyPipeline::WaitWithKeepAlive(std::unique_lock<Mutex>& lock, ConditionVariable& cv,
                                     const std::function<bool()>& done, int64_t* waited_us) {
  if (done()) return;
  const Clock::time_point start = Clock::now();
  while (!cv.WaitFor(lock, kKeepAliveMs, done)) {
    if (!keepAlive_) continue;
    lock.unlock();
    keepAlive_();
    lock.lock();
  }
  *waited_us += MicrosecondsBetween(start, Clock::now());
}

void CopyPipeline::ReadLoop() {
  PayloadEntryStream stream;
  bool streamOpen = false;
  size_t streamPosition = 0;
  uint64_t streamMoves = 0;
  std::unique_lock<Mutex> lock(mutex_);
  for (;;) {
    // Waits for both an entry left in the plan and a free buffer, so decoding never runs more
    // blocks ahead than there are buffers.
    readerWake_.Wait(lock, [this] { return quit_ || (readerPosition_ < plan_.size() && !free_.empty()); });
    if (quit_) return;
    const size_t position = readerPosition_;
    const uint64_t moves = readerMoves_;
    const Planned planned = plan_[position];
    const int id = free_.back();
    free_.pop_back();
    lock.unlock();

    const Clock::time_point start = Clock::now();
    uint32_t status = kPayloadOk;
    // A new position or a move discards a stream left mid-entry. A locate or Start failure goes
    // out as the block's status, with no data.
    if (!streamOpen || streamPosition != position || streamMoves != moves) {
      stream.Reset();
      status = planned.located;
      if (status == kPayloadOk) status = stream.Start(planned.data, password_);
      streamOpen = status == kPayloadOk;
      streamPosition = position;
      streamMoves = moves;
    }
    Block& block = blocks_[id];
    size_t size = 0;
    if (status == kPayloadOk) status = stream.Read(block.bytes.get(), kCopyBlockSize, &size);
    // Every status except kPayloadMoreData ends the entry, errors included, so a failing entry
    // yields exactly one error block.
    if (status != kPayloadMoreData) streamOpen = false;
    const int64_t busy = MicrosecondsBetween(start, Clock::now());

    lock.lock();
    busy_.read_us += busy;
    if (moves != readerMoves_) {  // moved meanwhile: this block is for nobody
      free_.push_back(id);
      continue;
    }
    block.size = size;
    block.status = status;
    block.position = position;
    ready_.push_back(id);
    if (status != kPayloadMoreData) ++readerPosition_;
    consumerWake_.NotifyOne();
  }
}

void CopyPipeline::WriteLoop() {
  std::unique_lock<Mutex> lock(mutex_);
  for (;;) {
    writerWake_.Wait(lock, [this] { return quit_ || !toWrite_.empty(); });
    if (quit_) return;
    const int id = toWrite_.front();
    toWrite_.pop_front();
    if (!dropWrites_) {
      // writing_ lets Finish and Stop wait for a write that is running without the lock.
      writing_ = true;
      File* file = file_;
      const Block& block = blocks_[id];
      lock.unlock();
      const Clock::time_point start = Clock::now();
      bool written = file->Write(block.bytes.get(), static_cast<int>(block.size));
      const Clock::time_point wrote = Clock::now();
      // A block the system could not flush may never reach the disk: the
      // file fails as for a failed write.
      if (written) written = file->Flush();
      const Clock::time_point flushed = Clock::now();
      lock.lock();
      writing_ = false;
      busy_.write_us += MicrosecondsBetween(start, wrote);
      busy_.flush_us += MicrosecondsBetween(wrote, flushed);
      ++busy_.blocks;
      // After a failure, every later block until the next Begin is dropped; the caller learns of
      // it through WriteFailed or Finish.
      if (!written) {
        writeFailed_ = true;
        dropWrites_ = true;
      }
    }
    // Every block returns to free_, and both wakes let the reader refill and a waiting Finish or
    // Stop check again.
    free_.push_back(id);
    readerWake_.NotifyOne();
    consumerWake_.NotifyOne();
  }
}
