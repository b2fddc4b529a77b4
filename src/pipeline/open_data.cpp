#include "pipeline/open_data.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "container/plain_buffer.h"
#include "container/segment_digest.h"
#include "container/segment_layout.h"
#include "pipeline/parallel_workers.h"
#include "platform/secret_text.h"

namespace {

// How many segments the threads may open ahead of the one that the digest
// takes next: a thread that is held up stops the others only that far on.
constexpr std::size_t AHEAD = 4 * BATCH_SEGMENTS;

// What the digest needs of an opened segment, kept until its turn.
struct Opened {
    std::array<unsigned char, RECORDS_HEAD_SIZE> start{};
    std::size_t startSize = 0;
    std::optional<DataLeaf> begun;
    bool ready = false;
};

// Every thread takes the next segment as soon as it is free, and reads,
// opens, hashes and writes it while its bytes are in that core's cache,
// rather than the threads going a batch at a time from stage to stage: a
// batch waits for its slowest segment, and one that does not divide among
// the threads leaves most of them idle at its end. What must go in order,
// the end of each digest chunk, is a few bytes a segment.
class SegmentOpening {
  public:
    SegmentOpening(const ContainerReader& reader, const RecordsHead& head, ByteSink* sink,
                   SinkOrder order, const OperationSettings& settings, const DataProgress& progress)
        : reader_(reader),
          layout_(*reader.layout()),
          head_(head),
          sink_(sink),
          order_(order),
          writing_(sink != nullptr),
          settings_(settings),
          progress_(progress),
          digest_(*head.dataLength),
          opened_(AHEAD) {}
    SegmentOpening(const SegmentOpening&) = delete;
    SegmentOpening& operator=(const SegmentOpening&) = delete;
    ~SegmentOpening() {
        for (Opened& opened : opened_) wipeSecret(opened.start);
        wipeSecret(first_);
    }

    OpenedData run();

  private:
    void openSegments(unsigned char* sealed, unsigned char* plain);
    void write(std::uint64_t index, std::span<const unsigned char> bytes);
    void stopWrites();
    // The segments added to the digest so far, this one too.
    std::uint64_t add(Opened& opened);
    void stop(SegmentRead read);
    void reportUpTo(std::uint64_t added);

    const ContainerReader& reader_;
    const SegmentLayout& layout_;
    const RecordsHead& head_;
    ByteSink* sink_;
    SinkOrder order_;
    std::mutex writeMutex_;
    std::condition_variable written_;  // in order: the turn moved on
    std::uint64_t writtenCount_ = 0;   // in order: the segments whose turn has passed
    bool writesStopped_ = false;       // in order: a segment failed
    bool writing_;                     // until a write fails
    const OperationSettings& settings_;
    const DataProgress& progress_;
    SegmentDigest digest_;
    std::vector<Opened> opened_;  // segment i's at i % AHEAD
    std::array<unsigned char, RECORDS_HEAD_SIZE> first_{};

    std::mutex mutex_;
    std::condition_variable advanced_;
    std::uint64_t claimedCount_ = 0;
    std::uint64_t addedCount_ = 0;
    bool stopped_ = false;
    bool unreadable_ = false;
    bool unauthentic_ = false;
    std::exception_ptr thrown_;

    // Only the caller's thread talks to the port.
    std::thread::id caller_;
    std::uint64_t reported_ = 0;
    bool ended_ = false;
};

OpenedData SegmentOpening::run() {
    const std::size_t threads = batchThreads(batchSegments(layout_.segments()), settings_.threads);
    // A sealed segment and its plain bytes for each thread, made before the
    // threads so that memory too short for both goes to the buffers. The
    // first segment is the largest.
    const std::size_t sealedRoom = layout_.sealedSize(0);
    std::vector<std::unique_ptr<PlainBuffer>> buffers;
    for (std::size_t t = 0; t < threads; ++t) {
        buffers.push_back(std::make_unique<PlainBuffer>(sealedRoom + layout_.plainSize(0)));
    }
    ParallelWorkers workers(threads);
    caller_ = std::this_thread::get_id();
    workers.run(threads, [&](std::size_t t) {
        openSegments(buffers[t]->data(), buffers[t]->data() + sealedRoom);
    });
    if (thrown_) std::rethrow_exception(thrown_);
    // A file that cannot be read says nothing of whether it was altered.
    if (unreadable_) return {Verdict::Unreadable, false};
    if (unauthentic_) return {Verdict::Tampered, false};
    // Read again, the head must be the one that was checked: the file may
    // have been replaced since.
    const RecordsHead again = parseRecordsHead(first_);
    if (again.dataDigest != head_.dataDigest || again.dataLength != head_.dataLength) {
        return {Verdict::Tampered, false};
    }
    reportUpTo(layout_.segments());
    std::string dataDigestText = digest_.finish();
    const bool sound = dataDigestText == *head_.dataDigest;
    wipeSecret(dataDigestText);
    return {sound ? Verdict::Sound : Verdict::Tampered, writing_};
}

void SegmentOpening::openSegments(unsigned char* sealed, unsigned char* plain) {
    const std::uint64_t segments = layout_.segments();
    for (;;) {
        std::uint64_t index = 0;
        {
            std::unique_lock lock(mutex_);
            advanced_.wait(lock, [&] {
                return stopped_ || claimedCount_ == segments || claimedCount_ < addedCount_ + AHEAD;
            });
            if (stopped_ || claimedCount_ == segments) return;
            index = claimedCount_++;
        }
        const SegmentRead read = reader_.readSegment(index, sealed, plain);
        if (read != SegmentRead::Authentic) return stop(read);

        const std::span<const unsigned char> bytes(plain, layout_.plainSize(index));
        // No other thread touches the place of a segment not yet added.
        Opened& opened = opened_[index % AHEAD];
        opened.startSize = std::min(bytes.size(), RECORDS_HEAD_SIZE);
        std::copy_n(bytes.begin(), opened.startSize, opened.start.begin());
        if (index == 0) first_ = opened.start;
        opened.begun = SegmentDigest::begin(bytes);
        if (sink_) write(index, bytes);

        const std::uint64_t added = add(opened);
        if (std::this_thread::get_id() != caller_) continue;
        try {
            reportUpTo(added);
        } catch (...) {
            // Thrown on once the other threads have stopped.
            {
                const std::lock_guard lock(mutex_);
                thrown_ = std::current_exception();
                stopped_ = true;
            }
            advanced_.notify_all();
            stopWrites();
            return;
        }
    }
}

// A failed write is left behind, and the check goes on.
void SegmentOpening::write(std::uint64_t index, std::span<const unsigned char> bytes) {
    // Segment i holds the stream's bytes from i·SEGMENT_SIZE, which are the
    // data's from there less the records before it.
    std::uint64_t offset = index * SEGMENT_SIZE;
    if (index == 0) {
        bytes = bytes.subspan(RECORDS_HEAD_SIZE);
    } else {
        offset -= RECORDS_HEAD_SIZE;
    }
    std::unique_lock lock(writeMutex_);
    if (order_ == SinkOrder::InOrder) {
        written_.wait(lock, [&] { return writesStopped_ || writtenCount_ == index; });
        if (writesStopped_) return;
    }
    if (writing_) writing_ = sink_->writeAt(offset, bytes);
    ++writtenCount_;
    lock.unlock();
    written_.notify_all();
}

// A segment that will never be written holds up the writes of those after
// it, which then never come.
void SegmentOpening::stopWrites() {
    {
        const std::lock_guard lock(writeMutex_);
        writesStopped_ = true;
    }
    written_.notify_all();
}

std::uint64_t SegmentOpening::add(Opened& opened) {
    std::uint64_t added = 0;
    {
        const std::lock_guard lock(mutex_);
        opened.ready = true;
        while (addedCount_ < layout_.segments() && opened_[addedCount_ % AHEAD].ready) {
            Opened& next = opened_[addedCount_ % AHEAD];
            digest_.add({next.start.data(), next.startSize}, next.begun);
            next.ready = false;
            ++addedCount_;
        }
        added = addedCount_;
    }
    advanced_.notify_all();
    return added;
}

void SegmentOpening::stop(SegmentRead read) {
    {
        const std::lock_guard lock(mutex_);
        (read == SegmentRead::Unreadable ? unreadable_ : unauthentic_) = true;
        stopped_ = true;
    }
    advanced_.notify_all();
    stopWrites();
}

// As often as a batch of the data is done, and once at its end.
void SegmentOpening::reportUpTo(std::uint64_t added) {
    if (ended_) return;
    ended_ = added == layout_.segments();
    const std::uint64_t stream = ended_ ? layout_.streamSize() : added * SEGMENT_SIZE;
    const std::uint64_t done = stream - std::min<std::uint64_t>(stream, RECORDS_HEAD_SIZE);
    if (!ended_ && done - reported_ < BATCH_SEGMENTS * SEGMENT_SIZE) return;
    progress_(done);
    reported_ = done;
}

}  // namespace

OpenedData openData(const ContainerReader& reader, const RecordsHead& head, ByteSink* sink,
                    const OperationSettings& settings, const DataProgress& progress,
                    SinkOrder order) {
    try {
        SegmentOpening opening(reader, head, sink, order, settings, progress);
        return opening.run();
    } catch (const std::bad_alloc&) {
        return {Verdict::Unreadable, false};
    }
}
