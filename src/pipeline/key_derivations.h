#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "container/derived_keys.h"
#include "container/header.h"
#include "platform/locked_text.h"

// The most memory that the key derivations of a run of several files take
// at once: each takes its cost's memlimit while it runs.
inline constexpr std::size_t DERIVATION_BUDGET = std::size_t{1} << 30;

// How many derivations of this memlimit run at once on this many CPUs: at
// least one, however large its memlimit.
std::size_t derivationsAtOnce(std::size_t cpus, std::size_t memlimit);

// The keys of each file of a run of several, derived ahead on threads of
// their own while the files are sealed or opened in turn, one after another:
// a key derivation takes one core and a second, and the set would otherwise
// wait for each in turn. As many run at once as there are CPUs and as their
// memlimits fit in DERIVATION_BUDGET, the first files first. A file whose
// keys are derived and whose turn has not come holds nothing but them, in
// locked memory; a few files ahead at most.
class KeyDerivations {
  public:
    // For files to be encrypted: a new header of this cost each, with its
    // own fresh salt and nonce prefix; none for a file left out.
    static std::vector<std::optional<Header>> newHeaders(const std::vector<bool>& leftOut,
                                                         KdfCost cost);
    // For files to be decrypted or verified: the header each file begins
    // with, when it is one that a reader takes; none for the others, nor
    // for a file left out.
    static std::vector<std::optional<Header>> headersOf(const std::vector<std::string>& paths,
                                                        const std::vector<bool>& leftOut);

    // Starts the derivations of the files that have a header, under a copy
    // of the password, which is wiped as soon as the last one is done.
    KeyDerivations(std::vector<std::optional<Header>> headers, const LockedText& password,
                   std::size_t cpus);
    KeyDerivations(const KeyDerivations&) = delete;
    KeyDerivations& operator=(const KeyDerivations&) = delete;
    // Waits for the derivations under way; begins no other.
    ~KeyDerivations();

    // Waits for the keys of file `file` and hands them over: nothing for a
    // file without a header, or whose derivation had no memory, which then
    // derives its own. Each file once, in order.
    std::unique_ptr<DerivedKeys> take(std::size_t file);

  private:
    void serve();
    // Whether the next file's derivation may begin now.
    bool mayBegin() const;

    const std::vector<std::optional<Header>> headers_;
    LockedText password_;  // wiped once the last derivation is done
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<DerivedKeys>> derived_;
    std::vector<bool> done_;
    std::size_t next_ = 0;   // the next file whose derivation may begin
    std::size_t taken_ = 0;  // the files handed over
    std::size_t running_ = 0;
    std::size_t memoryInUse_ = 0;
    std::size_t cpus_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
