// How the CPU stages of an operation scale with cores: reading a file from the
// system's cache, dataDigest, sealing and opening, each on 1, 2, 4, 8 and 16
// CPUs. Each count is set twice, as the process's CPUs (as taskset would) and
// as parallelFor's thread count, so the figures show the cores at work and
// not threads taking turns on fewer. Writing is left out: a file takes one
// writer at a time, so it cannot scale and would hide what does.
//   stage_scaling [FOLDER]   the file read and opened lives there (default /dev/shm)
#include <sched.h>
#include <sodium.h>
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

namespace {

constexpr std::size_t MiB = std::size_t{1} << 20;
constexpr std::size_t FILE_SIZE = 191 * MiB;
constexpr int RUNS = 5;
const std::string PASSWORD = "bench password";

// The container seals 1 MiB segments in batches of 16, one parallelFor each,
// into buffers it reuses; sealing here takes the same shape.
constexpr std::size_t SEGMENT_SIZE = MiB;
constexpr std::size_t BATCH_SEGMENTS = 16;
constexpr std::size_t TAG_SIZE = crypto_aead_xchacha20poly1305_ietf_ABYTES;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "stage_scaling: %s failed\n", what);
    std::_Exit(1);
}

void useCpus(std::size_t count) {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    for (std::size_t cpu = 0; cpu < count; ++cpu) CPU_SET(cpu, &cpus);
    if (sched_setaffinity(0, sizeof cpus, &cpus) != 0) fail("sched_setaffinity");
    setParallelThreadCount(count);
}

struct Timing {
    double best;
    double median;
};

Timing measure(const std::function<void()>& stage) {
    std::vector<double> seconds;
    for (int run = 0; run < RUNS; ++run) {
        const auto start = std::chrono::steady_clock::now();
        stage();
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    return {seconds.front(), seconds[seconds.size() / 2]};
}

void seal(std::span<const unsigned char> data, std::array<Bytes, 2>& batches) {
    const std::array<unsigned char, 32> key{};
    const std::size_t segments = (data.size() + SEGMENT_SIZE - 1) / SEGMENT_SIZE;
    for (std::size_t first = 0, turn = 0; first < segments; first += BATCH_SEGMENTS, turn ^= 1) {
        Bytes& batch = batches[turn];
        parallelFor(std::min(BATCH_SEGMENTS, segments - first), [&](std::size_t i) {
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
    const std::string base = folder + "/morvane-scaling-" + std::to_string(getpid());
    const std::string source = base + ".bin", container = base + ".enc";

    Bytes data(FILE_SIZE);
    randombytes_buf(data.data(), data.size());
    {
        CipherFile::Opened opened =
            CipherFile::open(container, FileMode::Rewrite, PASSWORD, KdfCost::cheapest());
        if (!opened.file) fail("creating the container");
        opened.file->writeBlock(data);
        if (!opened.file->close() || !writeWholeFile(source, data)) fail("writing the files");
    }
    std::array<Bytes, 2> batches;
    for (Bytes& batch : batches) batch.assign(BATCH_SEGMENTS * (SEGMENT_SIZE + TAG_SIZE), 0);

    const std::vector<std::pair<const char*, std::function<void()>>> stages{
        {"readWholeFile",
         [&] {
             if (!readWholeFile(source)) fail("readWholeFile");
         }},
        {"dataDigest", [&] { (void)dataDigest(data); }},
        {"seal", [&] { seal(data, batches); }},
        {"read + open",
         [&] {
             CipherFile::Opened opened = CipherFile::open(container, FileMode::Read, PASSWORD);
             if (!opened.file || !opened.file->readBlock()) fail("opening the container");
         }},
    };

    std::printf("%zu MiB in %s, best and median of %d runs, speed-up against 1 CPU\n",
                FILE_SIZE / MiB, folder.c_str(), RUNS);
    std::printf("%-14s %5s %9s %9s %9s %9s %s\n", "stage", "CPUs", "best s", "median s", "MiB/s",
                "speed-up", "goal (0.7 N, N <= 8)");
    const std::size_t cpus = std::thread::hardware_concurrency();
    for (const auto& [name, stage] : stages) {
        double oneCpu = 0;
        for (std::size_t count = 1; count <= std::min<std::size_t>(16, cpus); count *= 2) {
            useCpus(count);
            const Timing timing = measure(stage);
            if (count == 1) oneCpu = timing.best;
            const double speedUp = oneCpu / timing.best;
            const char* verdict = count == 1 || count > 8                       ? "-"
                                  : speedUp >= 0.7 * static_cast<double>(count) ? "met"
                                                                                : "MISSED";
            std::printf("%-14s %5zu %9.3f %9.3f %9.0f %9.2f %s\n", name, count, timing.best,
                        timing.median, static_cast<double>(FILE_SIZE / MiB) / timing.best, speedUp,
                        verdict);
        }
    }
    useCpus(cpus);
    unlink(source.c_str());
    unlink(container.c_str());
    return 0;
}
