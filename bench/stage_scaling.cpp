// How the CPU stages of an operation scale with cores: dataDigest, sealing, and
// reading and opening a container from the system's cache, each on 1, 2, 4, 8 and 16
// threads, through parallelFor's thread count. The threads may run on any CPU:
// pinned to the first N, they met whatever else the machine was running there,
// and the figures showed that rather than the code. Writing is left out: a file
// takes one writer at a time, so it cannot scale and would hide what does.
//   stage_scaling [FOLDER]   the file read and opened lives there (default /dev/shm)
#include <sodium.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/cipher_file.h"
#include "platform/data_digest.h"
#include "platform/files.h"
#include "platform/parallel_for.h"
#include "platform/parallel_workers.h"

namespace {

constexpr std::size_t MiB = std::size_t{1} << 20;
constexpr std::size_t FILE_SIZE = 191 * MiB;
constexpr int RUNS = 5;
const std::string PASSWORD = "bench password";

// The container seals 1 MiB segments in batches of 16, one call to the same
// ParallelWorkers each, into buffers it reuses; sealing here takes that shape.
constexpr std::size_t SEGMENT_SIZE = MiB;
constexpr std::size_t BATCH_SEGMENTS = 16;
constexpr std::size_t TAG_SIZE = crypto_aead_xchacha20poly1305_ietf_ABYTES;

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
    double best;
    double median;
    double bestCpu;
};

Timing measure(const std::function<void()>& stage) {
    std::vector<std::pair<double, double>> runs;
    for (int run = 0; run < RUNS; ++run) {
        const double cpuStart = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        stage();
        runs.emplace_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            cpuSeconds() - cpuStart);
    }
    std::sort(runs.begin(), runs.end());
    return {runs.front().first, runs[runs.size() / 2].first, runs.front().second};
}

void seal(std::span<const unsigned char> data, std::array<Bytes, 2>& batches) {
    const std::array<unsigned char, 32> key{};
    const std::size_t segments = (data.size() + SEGMENT_SIZE - 1) / SEGMENT_SIZE;
    ParallelWorkers sealers(std::min(BATCH_SEGMENTS, parallelThreadCount()));
    for (std::size_t first = 0, turn = 0; first < segments; first += BATCH_SEGMENTS, turn ^= 1) {
        Bytes& batch = batches[turn];
        sealers.run(std::min(BATCH_SEGMENTS, segments - first), [&](std::size_t i) {
            const std::size_t segment = first + i;
            const std::size_t at = segment * SEGMENT_SIZE;
            std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES> nonce{};
            for (std::size_t b = 0; b < 8; ++b)
                nonce[b] = static_cast<unsigned char>(segment >> (8 * b));
            crypto_aead_xchacha20poly1305_ietf_encrypt(
                &batch[i * (SEGMENT_SIZE + TAG_SIZE)], nullptr, &data[at],
                std::min(SEGMENT_SIZE, data.size() - at), nullptr, 0, nullptr, nonce.data(),
                key.data());
        });
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (sodium_init() < 0) fail("sodium_init");
    const std::string folder = argc > 1 ? argv[1] : "/dev/shm";
    const std::string container = folder + "/morvane-scaling-" + std::to_string(getpid()) + ".enc";

    Bytes data(FILE_SIZE);
    randombytes_buf(data.data(), data.size());
    {
        CipherFile::Opened opened =
            CipherFile::open(container, FileMode::Rewrite, PASSWORD, KdfCost::cheapest());
        if (!opened.file) fail("creating the container");
        opened.file->writeBlock(data);
        if (!opened.file->close()) fail("writing the container");
    }
    std::array<Bytes, 2> batches;
    for (Bytes& batch : batches) batch.assign(BATCH_SEGMENTS * (SEGMENT_SIZE + TAG_SIZE), 0);

    const std::vector<std::pair<const char*, std::function<void()>>> stages{
        {"dataDigest", [&] { (void)dataDigest(data); }},
        {"seal", [&] { seal(data, batches); }},
        {"read + open",
         [&] {
             CipherFile::Opened opened = CipherFile::open(container, FileMode::Read, PASSWORD);
             if (!opened.file || !opened.file->readBlock()) fail("opening the container");
         }},
    };

    std::printf("%zu MiB in %s, best and median of %d runs, speed-up against 1 thread\n",
                FILE_SIZE / MiB, folder.c_str(), RUNS);
    std::printf("%-14s %7s %8s %8s %8s %7s %8s %s\n", "stage", "threads", "best s", "median s",
                "CPU s", "MiB/s", "speed-up", "goal (0.7 N, N <= 8)");
    const std::size_t cpus = parallelThreadCount();
    for (const auto& [name, stage] : stages) {
        double oneCpu = 0;
        for (std::size_t count = 1; count <= std::min<std::size_t>(16, cpus); count *= 2) {
            setParallelThreadCount(count);
            const Timing timing = measure(stage);
            if (count == 1) oneCpu = timing.best;
            const double speedUp = oneCpu / timing.best;
            const char* verdict = count == 1 || count > 8                       ? "-"
                                  : speedUp >= 0.7 * static_cast<double>(count) ? "met"
                                                                                : "MISSED";
            std::printf("%-14s %7zu %8.3f %8.3f %8.3f %7.0f %8.2f %s\n", name, count, timing.best,
                        timing.median, timing.bestCpu,
                        static_cast<double>(FILE_SIZE / MiB) / timing.best, speedUp, verdict);
        }
    }
    setParallelThreadCount(0);
    unlink(container.c_str());
    return 0;
}
