// How the CPU stages of an operation scale with threads: the data digest,
// sealing segments, and reading, opening and digesting a container from the
// system's cache (decryption's check, which writes nothing), each on 1, 2, 4,
// 8 and 16 threads. Writing is left out: a file takes one writer at a time,
// so it cannot scale and would hide what does.
//   stage_scaling [FOLDER]   the container read lives there (default /dev/shm)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "container/container_writer.h"
#include "container/data_digest.h"
#include "pipeline/batch.h"
#include "pipeline/container_file.h"
#include "pipeline/file_bytes.h"
#include "pipeline/open_data.h"
#include "pipeline/parallel_workers.h"
#include "pipeline/seal_file.h"
#include "platform/files.h"

namespace {

constexpr std::size_t MIB = std::size_t{1} << 20;
constexpr std::size_t FILE_SIZE = 191 * MIB;
constexpr int RUNS = 5;
const std::string PASSWORD = "bench password";

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "stage_scaling: %s failed\n", what);
    std::_Exit(1);
}

// The process's user and system time so far, of every thread it has run.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The CPU time tells the code's own cost from the machine's: when it stays
// level as threads are added while the time does not fall, the threads were
// waiting for CPUs that other work held.
struct Timing {
    double best = 1e9;
    double bestCpu = 0;
};

Timing measure(const std::function<void()>& stage) {
    Timing timing;
    for (int run = 0; run < RUNS; ++run) {
        const double cpu = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        stage();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds < timing.best) {
            timing.best = seconds;
            timing.bestCpu = cpuSeconds() - cpu;
        }
    }
    return timing;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/dev/shm";
    const std::string input = folder + "/stage-scaling.bin";
    const std::string container = folder + "/stage-scaling.mrv";
    Bytes data(FILE_SIZE);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 7 + i / 251);
    {
        std::optional<ReplacingFile> file = ReplacingFile::create(input);
        if (!file || !file->writeAt(0, data) || !file->commit(input, ExistingTarget::Replace)) {
            fail("writing the input");
        }
        const std::optional<InputFile> opened = InputFile::open(input);
        std::optional<ReplacingFile> output = ReplacingFile::create(container);
        if (!opened || !output) fail("opening the files");
        FileSink sink(*output);
        ContainerWriter writer(sink);
        if (!writer.start(PASSWORD, KdfCost::cheapest()) ||
            sealFile(*opened, writer, OperationSettings::standard(), [](std::uint64_t) {}) !=
                SealOutcome::Sealed ||
            !output->commit(container, ExistingTarget::Replace)) {
            fail("sealing the container");
        }
    }
    ContainerFile file;
    if (file.open(container, PASSWORD) != Verdict::Sound) fail("opening the container");
    RecordsHead head;
    if (file.reader().checkRecords(PASSWORD, head) != Verdict::Sound) fail("reading the records");

    std::printf("%zu MiB, best of %d runs; time in s, CPU time in s\n", FILE_SIZE / MIB, RUNS);
    std::printf("%8s %20s %20s %20s\n", "threads", "data digest", "seal segments",
                "read+open+digest");
    Bytes sealed(BATCH_SEGMENTS * (MIB + 16));
    for (const std::size_t threads : {1, 2, 4, 8, 16}) {
        const OperationSettings settings = {threads, KdfCost::cheapest()};
        ParallelWorkers workers(threads);
        // A batch of chunks at a time, each hashed on its own, the leaves
        // taken in order.
        const Timing digest = measure([&] {
            DataDigest whole(data.size());
            std::vector<DataLeaf> leaves(BATCH_SEGMENTS);
            for (std::size_t at = 0; at < FILE_SIZE / MIB; at += BATCH_SEGMENTS) {
                const std::size_t count = std::min(BATCH_SEGMENTS, FILE_SIZE / MIB - at);
                workers.run(count, [&](std::size_t i) {
                    leaves[i] = DataLeaf();
                    leaves[i].update(std::span(data).subspan((at + i) * MIB, MIB));
                });
                for (std::size_t i = 0; i < count; ++i) whole.add(leaves[i]);
            }
            (void)whole.finish();
        });
        // As sealFile does: a batch at a time, each segment on its own.
        std::optional<ReplacingFile> scratch = ReplacingFile::create(container);
        if (!scratch) fail("a scratch file");
        FileSink scratchSink(*scratch);
        ContainerWriter writer(scratchSink);
        if (!writer.start(PASSWORD, KdfCost::cheapest())) fail("a writer");
        const Timing seal = measure([&] {
            for (std::size_t at = 0; at < FILE_SIZE / MIB; at += BATCH_SEGMENTS) {
                const std::size_t count = std::min(BATCH_SEGMENTS, FILE_SIZE / MIB - at);
                workers.run(count, [&](std::size_t i) {
                    writer.seal(at + i, false, std::span(data).subspan((at + i) * MIB, MIB),
                                &sealed[i * (MIB + 16)]);
                });
            }
        });
        const Timing open = measure([&] {
            if (openData(file.reader(), head, nullptr, settings, [](std::uint64_t) {}).verdict !=
                Verdict::Sound) {
                fail("checking the container");
            }
        });
        std::printf("%8zu %9.3f (%7.3f) %9.3f (%7.3f) %9.3f (%7.3f)\n", threads, digest.best,
                    digest.bestCpu, seal.best, seal.bestCpu, open.best, open.bestCpu);
    }
    std::remove(input.c_str());
    std::remove(container.c_str());
    return 0;
}
