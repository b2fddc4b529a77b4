#include "pipeline/segment_pipeline.h"

#include <algorithm>

#include "pipeline/parallel_workers.h"
#include "platform/secret_text.h"

namespace {

// The most threads at work on one stream: each holds a room of two
// segments, so this bounds the memory of an operation on any machine.
constexpr std::size_t MOST_THREADS = 16;
// How many segments the threads may take ahead of the one that the digest
// adds next: a thread that is held up stops the others only that far on.
constexpr std::size_t AHEAD = 4 * MOST_THREADS;
// Progress is told about as often as this many bytes of the data are done.
constexpr std::uint64_t PROGRESS_STEP = 16 * SEGMENT_SIZE;

// The data's share of a plain stream of this length.
std::uint64_t dataOf(std::uint64_t streamSize) {
    return streamSize - std::min<std::uint64_t>(streamSize, RECORDS_HEAD_SIZE);
}

}  // namespace

SegmentPipeline::SegmentPipeline(const SegmentLayout& layout, std::size_t threads, SinkOrder order,
                                 const DataProgress& progress, std::stop_token stop)
    : SegmentPipeline(std::optional(layout), threads, order, progress, std::move(stop)) {}

SegmentPipeline::SegmentPipeline(std::size_t threads, SinkOrder order, const DataProgress& progress,
                                 std::stop_token stop)
    : SegmentPipeline(std::nullopt, threads, order, progress, std::move(stop)) {}

SegmentPipeline::SegmentPipeline(std::optional<SegmentLayout> layout, std::size_t threads,
                                 SinkOrder order, const DataProgress& progress,
                                 std::stop_token stop)
    : inOrder_(!layout),
      roomSealed_(layout ? layout->sealedSize(0) : SEALED_SEGMENT_SIZE),
      roomPlain_(layout ? layout->plainSize(0) : SEGMENT_SIZE),
      progress_(progress),
      stop_(std::move(stop)),
      begun_(AHEAD),
      layout_(layout),
      order_(order) {
    if (layout) digest_.learnDataSize(dataOf(layout->streamSize()));
    // A stream may have as many segments as there are threads.
    const std::uint64_t most = std::min<std::uint64_t>(
        MOST_THREADS, layout ? layout->segments() : std::uint64_t{MOST_THREADS});
    const std::size_t count = std::max<std::size_t>(1, std::min<std::size_t>(most, threads));
    for (std::size_t t = 0; t < count; ++t) {
        // Plaintext passes through it.
        rooms_.emplace_back(roomSealed_ + roomPlain_);
    }
    turns_ = std::vector<Turn>(count);
}

SegmentPipeline::~SegmentPipeline() {
    for (Begun& begun : begun_) wipeSecret(begun.start);
}

bool SegmentPipeline::run(SegmentWork& work) {
    ParallelWorkers workers(rooms_.size());
    caller_ = std::this_thread::get_id();
    workers.run(rooms_.size(), [&](std::size_t t) {
        serve(work, t);
        wipeSecret({room(t).plain, roomPlain_});
        rooms_[t] = UndumpedMemory();
    });
    if (thrown_) std::rethrow_exception(thrown_);
    if (stopped_) return false;
    reportUpTo({layout_->segments(), true, layout_->streamSize()});
    return true;
}

SegmentRoom SegmentPipeline::room(std::size_t thread) {
    unsigned char* bytes = rooms_[thread].data();
    return {bytes, bytes + roomSealed_};
}

void SegmentPipeline::serve(SegmentWork& work, std::size_t thread) {
    while (const std::optional<std::pair<std::uint64_t, SegmentExtent>> taken =
               take(work, thread)) {
        const auto [index, extent] = *taken;
        const std::optional<std::span<const unsigned char>> plain =
            work.make(index, extent, room(thread));
        if (!plain) return stop();
        // No other thread touches the place of a segment not yet added.
        Begun& begun = begun_[index % AHEAD];
        begun.startSize = std::min(plain->size(), RECORDS_HEAD_SIZE);
        std::copy_n(plain->begin(), begun.startSize, begun.start.begin());
        begun.leaf = SegmentDigest::begin(*plain);
        if (!writeInTurn(work, thread, index, extent)) return stop();

        const Added added = add(begun);
        if (std::this_thread::get_id() != caller_) continue;
        try {
            reportUpTo(added);
        } catch (...) {
            // Thrown on once the other threads have stopped.
            {
                const std::lock_guard lock(mutex_);
                thrown_ = std::current_exception();
            }
            return stop();
        }
    }
}

std::optional<std::pair<std::uint64_t, SegmentExtent>> SegmentPipeline::take(SegmentWork& work,
                                                                             std::size_t thread) {
    // A stream's segments are claimed and read under one lock, so that they
    // are read in the order of their indexes.
    std::unique_lock reading(readMutex_, std::defer_lock);
    if (inOrder_) reading.lock();
    const std::optional<std::uint64_t> index = claim();
    if (!index) return std::nullopt;
    const std::optional<SegmentExtent> extent = work.read(*index, room(thread));
    if (!extent) {
        stop();
        return std::nullopt;
    }
    if (inOrder_ && extent->last) {
        const std::lock_guard lock(mutex_);
        const std::uint64_t streamSize = *index * SEGMENT_SIZE + extent->plainSize;
        layout_ = SegmentLayout::ofStream(streamSize);
        digest_.learnDataSize(dataOf(streamSize));
    }
    return std::pair(*index, *extent);
}

std::optional<std::uint64_t> SegmentPipeline::claim() {
    // A segment takes a thread a few milliseconds: a stop is seen that soon.
    if (stop_.stop_requested()) {
        stop();
        return std::nullopt;
    }
    std::unique_lock lock(mutex_);
    const auto done = [&] { return stopped_ || (layout_ && claimed_ == layout_->segments()); };
    advanced_.wait(lock, [&] { return done() || claimed_ < added_ + AHEAD; });
    if (done()) return std::nullopt;
    return claimed_++;
}

bool SegmentPipeline::writeInTurn(SegmentWork& work, std::size_t thread, std::uint64_t index,
                                  SegmentExtent extent) {
    using State = Turn::State;
    std::unique_lock lock(writeMutex_);
    if (writesStopped_) return false;
    Turn& mine = turns_[thread];
    mine.index = index;
    mine.extent = extent;
    mine.state = State::Queued;
    if (!writing_) {
        writing_ = true;
        while (const std::optional<std::size_t> next = nextTurn()) {
            Turn& turn = turns_[*next];
            turn.state = State::Writing;
            lock.unlock();
            const bool written = work.write(turn.index, turn.extent, room(*next));
            lock.lock();
            turn.written = written;
            turn.state = State::Free;
            ++turnsPassed_;
            turn.done.notify_one();
        }
        writing_ = false;
    }
    // Written by another thread, or given up once the pipeline stopped; in
    // order, the one that writes the segment before this one writes it too.
    // A room is never let go while another thread writes from it.
    mine.done.wait(lock, [&] {
        return mine.state == State::Free || (writesStopped_ && mine.state == State::Queued);
    });
    if (mine.state == State::Free) return mine.written;
    mine.state = State::Free;
    return false;
}

std::optional<std::size_t> SegmentPipeline::nextTurn() const {
    if (writesStopped_) return std::nullopt;
    std::optional<std::size_t> lowest;
    for (std::size_t t = 0; t < turns_.size(); ++t) {
        if (turns_[t].state != Turn::State::Queued) continue;
        if (!lowest || turns_[t].index < turns_[*lowest].index) lowest = t;
    }
    if (lowest && order_ == SinkOrder::InOrder && turns_[*lowest].index != turnsPassed_) {
        return std::nullopt;
    }
    return lowest;
}

SegmentPipeline::Added SegmentPipeline::add(Begun& begun) {
    Added added{};
    {
        const std::lock_guard lock(mutex_);
        begun.ready = true;
        while (begun_[added_ % AHEAD].ready && !(layout_ && added_ == layout_->segments())) {
            Begun& next = begun_[added_ % AHEAD];
            digest_.add({next.start.data(), next.startSize}, next.leaf);
            next.ready = false;
            ++added_;
        }
        added.segments = added_;
        added.all = layout_ && added_ == layout_->segments();
        added.streamSize = added.all ? layout_->streamSize() : 0;
    }
    advanced_.notify_all();
    return added;
}

void SegmentPipeline::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    advanced_.notify_all();
    const std::lock_guard lock(writeMutex_);
    writesStopped_ = true;
    for (Turn& turn : turns_) turn.done.notify_one();
}

void SegmentPipeline::reportUpTo(const Added& added) {
    if (ended_) return;
    ended_ = added.all;
    const std::uint64_t done = dataOf(ended_ ? added.streamSize : added.segments * SEGMENT_SIZE);
    if (!ended_ && done - reported_ < PROGRESS_STEP) return;
    progress_(done);
    reported_ = done;
}
