// Times the container against a plain copy of the same file and reports each
// phase's peak memory. Every phase runs in a child process of its own, so that
// ru_maxrss is that phase's alone, and the parent never holds the file.
//   container_bench [FOLDER]   (default /dev/shm)
#include <sched.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "operations/decrypt_operation.h"
#include "operations/encrypt_operation.h"
#include "platform/cipher_file.h"
#include "platform/data_digest.h"
#include "platform/files.h"
#include "scripted_form_port.h"

extern char** environ;

namespace {

constexpr std::size_t MiB = std::size_t{1} << 20;
constexpr std::size_t FILE_SIZE = 191 * MiB;
constexpr int RUNS = 5;
const std::string PASSWORD = "bench password";
volatile unsigned char sink;  // keeps a measured allocation from being optimised away

struct Paths {
    std::string source, copy, container, decrypted;
};

using Clock = std::chrono::steady_clock;

// A run's time, and for the whole operations the time of a key derivation
// alone, measured beside it.
struct Timing {
    Timing(double seconds, double kdf = 0) : seconds(seconds), kdf(kdf) {}
    double seconds;
    double kdf;
};

struct Result {
    Timing timing{0};
    long peakKib = 0;
    double seconds() const { return timing.seconds; }
    double beyondKdf() const { return timing.seconds - timing.kdf; }
};

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double secondsOf(const std::function<void()>& step) {
    const Clock::time_point start = Clock::now();
    step();
    return since(start);
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "container_bench: %s failed\n", what);
    std::_Exit(1);
}

void pinToOneCore() {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) fail("sched_setaffinity");
}

// Runs the phase RUNS times in a fresh child; returns the fastest run and the
// child's peak resident memory.
Result measure(const std::function<Timing()>& phase) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) fail("pipe");
    const pid_t child = fork();
    if (child < 0) fail("fork");
    if (child == 0) {
        Timing best = phase();
        for (int run = 1; run < RUNS; ++run) {
            const Timing timing = phase();
            if (timing.seconds - timing.kdf < best.seconds - best.kdf) best = timing;
        }
        if (write(pipeEnds[1], &best, sizeof best) != sizeof best) std::_Exit(1);
        std::_Exit(0);
    }
    close(pipeEnds[1]);
    Result result;
    const bool got = read(pipeEnds[0], &result.timing, sizeof result.timing) ==
                     static_cast<ssize_t>(sizeof result.timing);
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !got || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        fail("a phase");
    }
    result.peakKib = usage.ru_maxrss;
    return result;
}

Bytes readOrFail(const std::string& path) {
    std::optional<Bytes> bytes = readWholeFile(path);
    if (!bytes) fail("readWholeFile");
    return std::move(*bytes);
}

void makeSource(const std::string& path) {
    std::optional<ReplacingFile> file = ReplacingFile::create(path);
    Bytes chunk(16 * MiB);
    for (std::size_t done = 0; file && done < FILE_SIZE; done += chunk.size()) {
        randombytes_buf(chunk.data(), chunk.size());
        if (!file->write(std::span(chunk).first(std::min(chunk.size(), FILE_SIZE - done)))) {
            fail("writing the source");
        }
    }
    if (!file || !file->commit()) fail("creating the source");
}

double platformCopy(const Paths& paths) {
    return secondsOf([&] {
        const Bytes data = readOrFail(paths.source);
        if (!writeWholeFile(paths.copy, data)) fail("writeWholeFile");
    });
}

double systemCopy(const Paths& paths) {
    return secondsOf([&] {
        std::string cp = "cp", source = paths.source, copy = paths.copy;
        char* argv[] = {cp.data(), source.data(), copy.data(), nullptr};
        pid_t child = 0;
        int status = 0;
        if (posix_spawnp(&child, "cp", nullptr, nullptr, argv, environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            fail("cp");
        }
    });
}

// What the first touch of every fresh page of a file-sized buffer costs on
// one thread, as zero-filling it makes: Bytes leaves new bytes uninitialised
// so that the parallel reads that fill a buffer take its page faults instead.
double freshBuffer() {
    return secondsOf([] {
        const Bytes buffer(FILE_SIZE, 0);
        sink = buffer.back();
    });
}

double kdf() {
    const KdfCost cost = KdfCost::standard();
    unsigned char salt[crypto_pwhash_SALTBYTES] = {};
    unsigned char key[32];
    return secondsOf([&] {
        if (crypto_pwhash(key, sizeof key, PASSWORD.data(), PASSWORD.size(), salt, cost.opslimit,
                          cost.memlimit, crypto_pwhash_ALG_ARGON2ID13) != 0) {
            fail("crypto_pwhash");
        }
    });
}

double digest(const Paths& paths, bool oneCore) {
    if (oneCore) pinToOneCore();
    const Bytes data = readOrFail(paths.source);
    return secondsOf([&] { (void)dataDigest(data); });
}

// The container's own work at the cheapest cost: sealing and writing, or
// reading and opening.
double sealOnly(const Paths& paths, bool oneCore) {
    if (oneCore) pinToOneCore();
    const Bytes data = readOrFail(paths.source);
    return secondsOf([&] {
        CipherFile::Opened opened =
            CipherFile::open(paths.container, FileMode::Rewrite, PASSWORD, KdfCost::cheapest());
        if (!opened.file) fail("open Rewrite");
        opened.file->writeBlock(data);
        if (!opened.file->close()) fail("close");
    });
}

double openOnly(const Paths& paths, bool oneCore) {
    if (oneCore) pinToOneCore();
    return secondsOf([&] {
        CipherFile::Opened opened = CipherFile::open(paths.container, FileMode::Read, PASSWORD);
        if (!opened.file || !opened.file->readBlock()) fail("reading the container");
    });
}

// The whole operation, its save dialog confirmed at once. Its own key
// derivation is timed alone just before, in the same process.
Timing operation(const std::function<void(FormPort&)>& run, const std::string& input,
                 const std::string& output) {
    const double kdfSeconds = kdf();
    ScriptedFormPort port;
    port.path = input;
    port.password = port.confirm = PASSWORD;
    port.saveDialog = confirmWith(output);
    const double seconds = secondsOf([&] { run(port); });
    const std::vector<std::string> boxes = port.boxes();
    if (boxes.size() != 1 || boxes.front().rfind("box 64 ", 0) != 0) fail("the operation");
    return {seconds, kdfSeconds};
}

Timing encrypt(const Paths& paths) {
    return operation([](FormPort& port) { EncryptOperation(port).run(); }, paths.source,
                     paths.container);
}

Timing decrypt(const Paths& paths) {
    return operation([](FormPort& port) { DecryptOperation(port).run(); }, paths.container,
                     paths.decrypted);
}

void print(const char* name, const Result& result, std::size_t bytes) {
    const std::string rate =
        bytes ? std::to_string(static_cast<long>(bytes / MiB / result.seconds())) : "-";
    std::printf("%-44s %8.3f %10s %10.1f\n", name, result.seconds(), rate.c_str(),
                result.peakKib / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    if (sodium_init() < 0) fail("sodium_init");
    const std::string folder = argc > 1 ? argv[1] : "/dev/shm";
    const std::string base = folder + "/morvane-bench-" + std::to_string(getpid());
    const Paths paths{base + ".bin", base + ".copy", base + ".enc", base + ".dec"};
    makeSource(paths.source);

    const KdfCost standard = KdfCost::standard();
    std::printf("%zu MiB of random bytes in %s, %u hardware threads, best of %d runs\n",
                FILE_SIZE / MiB, folder.c_str(), std::thread::hardware_concurrency(), RUNS);
    std::printf("KDF: Argon2id opslimit %llu, memlimit %zu MiB\n\n",
                static_cast<unsigned long long>(standard.opslimit), standard.memlimit / MiB);
    std::printf("%-44s %8s %10s %10s\n", "phase", "seconds", "MiB/s", "peak MiB");

    const Result copy = measure([&] { return platformCopy(paths); });
    print("copy: readWholeFile + writeWholeFile", copy, FILE_SIZE);
    const Result cp = measure([&] { return systemCopy(paths); });
    print("copy: cp", cp, FILE_SIZE);
    print("Bytes of the file's size, allocated (zeroed)", measure(freshBuffer), FILE_SIZE);
    print("KDF alone, standard cost", measure(kdf), 0);
    print("dataDigest, 1 core", measure([&] { return digest(paths, true); }), FILE_SIZE);
    print("dataDigest, all cores", measure([&] { return digest(paths, false); }), FILE_SIZE);
    print("seal + write (cheapest KDF), 1 core", measure([&] { return sealOnly(paths, true); }),
          FILE_SIZE);
    print("seal + write (cheapest KDF), all cores", measure([&] { return sealOnly(paths, false); }),
          FILE_SIZE);
    print("read + open (cheapest KDF), 1 core", measure([&] { return openOnly(paths, true); }),
          FILE_SIZE);
    print("read + open (cheapest KDF), all cores", measure([&] { return openOnly(paths, false); }),
          FILE_SIZE);
    const Result encrypted = measure([&] { return encrypt(paths); });
    print("EncryptOperation", encrypted, FILE_SIZE);
    const Result decrypted = measure([&] { return decrypt(paths); });
    print("DecryptOperation", decrypted, FILE_SIZE);

    // The key derivation's time varies from run to run as much as the rest
    // takes, so each operation is judged against the one timed beside it.
    const double memoryGoal = static_cast<double>(FILE_SIZE + standard.memlimit + 64 * MiB) / MiB;
    std::printf(
        "\ngoals: time <= KDF + 1.5 x copy (%.3f s; with cp %.3f s), "
        "peak <= file + KDF memory + 64 MiB = %.0f MiB\n",
        1.5 * copy.seconds(), 1.5 * cp.seconds(), memoryGoal);
    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    for (const auto& [name, result] : {std::pair{"encrypt", encrypted}, {"decrypt", decrypted}}) {
        const double beyond = result.beyondKdf();
        const double peak = result.peakKib / 1024.0;
        std::printf(
            "%s: %.3f s = KDF %.3f s + %.3f s: %s (against cp %s); "
            "peak %.1f MiB: %s\n",
            name, result.seconds(), result.timing.kdf, beyond,
            verdict(beyond <= 1.5 * copy.seconds()), verdict(beyond <= 1.5 * cp.seconds()), peak,
            verdict(peak <= memoryGoal));
    }
    for (const std::string& path : {paths.source, paths.copy, paths.container, paths.decrypted}) {
        unlink(path.c_str());
    }
    return 0;
}
