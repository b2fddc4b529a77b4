#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "container/records.h"
#include "container/segment_digest.h"
#include "container/segment_layout.h"
#include "pipeline/data_progress.h"
#include "pipeline/sink_order.h"
#include "platform/undumped_memory.h"

// A thread's room for one segment: its sealed bytes and its plain bytes,
// each as large as the stream's largest segment.
struct SegmentRoom {
    unsigned char* sealed;
    unsigned char* plain;
};

// How much of the stream a segment holds, as its read found it.
struct SegmentExtent {
    std::size_t plainSize;
    bool last;  // the stream ends with it
};

// What a pipeline does to each segment, on the thread that took it.
class SegmentWork {
  public:
    // Reads segment `index` into `room`: where it ends, or nothing to stop
    // every thread, for a reason that the work keeps. From a source that one
    // reader alone can take (a pipe), on one thread at a time, segment after
    // segment, and only this read can tell which is the last; from any
    // other, on any thread in any order.
    virtual std::optional<SegmentExtent> read(std::uint64_t index, SegmentRoom room) = 0;
    // Seals or opens what read() left in `room`: its plain bytes, or nothing
    // to stop every thread.
    virtual std::optional<std::span<const unsigned char>> make(std::uint64_t index,
                                                               SegmentExtent extent,
                                                               SegmentRoom room) = 0;
    // Writes what make() left in `room`, once the digest of its plain bytes
    // is begun: false to stop every thread. On one thread at a time, as a
    // sink takes its writes, and not always on the one that made it.
    [[nodiscard]] virtual bool write(std::uint64_t index, SegmentExtent extent,
                                     SegmentRoom room) = 0;

  protected:
    ~SegmentWork() = default;
};

// Every thread takes the next segment as soon as it is free, and reads,
// seals or opens, hashes and writes it while its bytes are in that core's
// cache, rather than the threads going a batch at a time from stage to
// stage: a batch waits for its slowest segment, and one that does not
// divide among the threads leaves most of them idle at its end. What must
// go in order, the end of each digest chunk, is a few bytes a segment.
// Memory is a room for each thread, whatever the stream's length. Each
// thread wipes the plain half of its room and frees it when it is done,
// side by side with the others, rather than one thread doing it for every
// room at the end.
//
// The data comes from a source of a known length (a file, a container),
// whose segments are read on every thread at once, or from a stream that
// one reader alone takes in order (a pipe), whose length is learnt at its
// end: its segments are read one after another, each by the thread that
// takes it and while no other reads, and sealed and written side by side
// like a file's. So --threads, the wiping and the progress are the same
// whatever the data comes from.
//
// The writes are the one stage that cannot be spread: a sink takes one at a
// time. A thread that finds none going writes its own segment and then
// every one that others queued meanwhile, until none is left that may go,
// so that the writes follow one another without a thread being woken for
// each. Once the pipeline stops, no segment is written that was not yet.
class SegmentPipeline {
  public:
    // Up to `threads`, the caller's among them, for a stream of this layout.
    // The rooms are made here, before any thread, so that memory too short
    // for both goes to them. Once `stop` is asked, no thread takes another
    // segment.
    SegmentPipeline(const SegmentLayout& layout, std::size_t threads, SinkOrder order,
                    const DataProgress& progress, std::stop_token stop);
    // For a stream read in order, whose layout is learnt at its end.
    SegmentPipeline(std::size_t threads, SinkOrder order, const DataProgress& progress,
                    std::stop_token stop);
    SegmentPipeline(const SegmentPipeline&) = delete;
    SegmentPipeline& operator=(const SegmentPipeline&) = delete;
    ~SegmentPipeline();

    // Does `work` to every segment and returns once every thread stopped:
    // true when each segment was done, its digest taken and the progress
    // told of the end. Progress is told on the caller's thread only, and
    // what it throws is thrown on from here once the other threads stopped.
    [[nodiscard]] bool run(SegmentWork& work);
    // The plain stream's length and the data's digest, once run() was true.
    std::uint64_t streamSize() const { return layout_->streamSize(); }
    std::string finishDigest() { return digest_.finish(); }

  private:
    // What the digest needs of a segment whose digest was begun, kept until
    // its turn.
    struct Begun {
        std::array<unsigned char, RECORDS_HEAD_SIZE> start{};
        std::size_t startSize = 0;
        std::optional<DataLeaf> leaf;
        bool ready = false;
    };

    // A thread's segment made and waiting to be written.
    struct Turn {
        enum class State { Free, Queued, Writing } state = State::Free;
        std::uint64_t index = 0;
        SegmentExtent extent{};
        bool written = false;
        std::condition_variable done;
    };

    SegmentPipeline(std::optional<SegmentLayout> layout, std::size_t threads, SinkOrder order,
                    const DataProgress& progress, std::stop_token stop);
    SegmentRoom room(std::size_t thread);
    void serve(SegmentWork& work, std::size_t thread);
    // The next segment and its extent, read; nothing once the stream is
    // done or the pipeline stopped, or asked to stop.
    std::optional<std::pair<std::uint64_t, SegmentExtent>> take(SegmentWork& work,
                                                                std::size_t thread);
    std::optional<std::uint64_t> claim();
    // Writes the thread's segment, now or in another thread's turn.
    bool writeInTurn(SegmentWork& work, std::size_t thread, std::uint64_t index,
                     SegmentExtent extent);
    // The thread whose segment may be written next, if any.
    std::optional<std::size_t> nextTurn() const;
    // How far the digest has got: the segments added so far, and whether
    // that is all of them.
    struct Added {
        std::uint64_t segments;
        bool all;
        std::uint64_t streamSize;  // once all
    };
    Added add(Begun& begun);
    void stop();
    void reportUpTo(const Added& added);

    const bool inOrder_;  // the source is a stream
    const std::size_t roomSealed_;
    const std::size_t roomPlain_;
    const DataProgress& progress_;
    const std::stop_token stop_;
    std::vector<UndumpedMemory> rooms_;
    SegmentDigest digest_;
    std::vector<Begun> begun_;  // segment i's at i % its size
    std::mutex readMutex_;      // a stream's reads, one at a time and in order

    std::mutex mutex_;
    // Known from the start, or for a stream once its last segment is read.
    std::optional<SegmentLayout> layout_;
    std::condition_variable advanced_;
    std::uint64_t claimed_ = 0;
    std::uint64_t added_ = 0;
    bool stopped_ = false;
    std::exception_ptr thrown_;

    const SinkOrder order_;
    std::mutex writeMutex_;
    std::vector<Turn> turns_;        // one a thread
    std::uint64_t turnsPassed_ = 0;  // in order: the segments before this one were written
    bool writing_ = false;
    bool writesStopped_ = false;

    // Only the caller's thread tells the progress.
    std::thread::id caller_;
    std::uint64_t reported_ = 0;
    bool ended_ = false;
};
