#include "pipeline/key_derivations.h"

#include <algorithm>
#include <system_error>

#include "pipeline/file_bytes.h"
#include "platform/files.h"

namespace {

// How many files' keys may be derived ahead of the file whose turn it is.
constexpr std::size_t MOST_AHEAD = 16;

std::size_t memoryOf(const Header& header) {
    return headerCost(header).memlimit;
}

}  // namespace

std::size_t derivationsAtOnce(std::size_t cpus, std::size_t memlimit) {
    return std::max<std::size_t>(
        1, std::min(cpus, DERIVATION_BUDGET / std::max<std::size_t>(1, memlimit)));
}

std::vector<std::optional<Header>> KeyDerivations::newHeaders(const std::vector<bool>& leftOut,
                                                              KdfCost cost) {
    std::vector<std::optional<Header>> headers(leftOut.size());
    for (std::size_t i = 0; i < leftOut.size(); ++i) {
        if (!leftOut[i]) headers[i] = newHeader(cost);
    }
    return headers;
}

std::vector<std::optional<Header>> KeyDerivations::headersOf(const std::vector<std::string>& paths,
                                                             const std::vector<bool>& leftOut) {
    std::vector<std::optional<Header>> headers(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (leftOut[i]) continue;
        const std::optional<InputFile> file = InputFile::open(paths[i]);
        Header header{};
        // The bounds are checked before any memory is spent on the cost.
        if (file && readHeader(FileSource(*file), header) == Verdict::Sound) headers[i] = header;
    }
    return headers;
}

KeyDerivations::KeyDerivations(std::vector<std::optional<Header>> headers,
                               const LockedText& password, std::size_t cpus)
    : headers_(std::move(headers)),
      password_(password),
      derived_(headers_.size()),
      done_(headers_.size(), false),
      cpus_(std::max<std::size_t>(1, cpus)) {
    // No more threads than may derive at once, the cheapest cost's.
    std::size_t threads = 0;
    std::size_t files = 0;
    for (const std::optional<Header>& header : headers_) {
        if (!header) continue;
        ++files;
        threads = std::max(threads, derivationsAtOnce(cpus_, memoryOf(*header)));
    }
    threads = std::min(threads, files);
    try {
        for (std::size_t t = 0; t < threads; ++t) {
            threads_.emplace_back([this] { serve(); });
        }
    } catch (const std::system_error&) {
        // Fewer threads: the derivations wait longer, or each file derives
        // its own keys at its turn.
    }
}

KeyDerivations::~KeyDerivations() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

std::unique_ptr<DerivedKeys> KeyDerivations::take(std::size_t file) {
    std::unique_lock lock(mutex_);
    if (threads_.empty()) return nullptr;
    taken_ = file + 1;
    changed_.notify_all();
    changed_.wait(lock, [&] { return done_[file]; });
    return std::move(derived_[file]);
}

bool KeyDerivations::mayBegin() const {
    if (next_ == headers_.size() || next_ >= taken_ + MOST_AHEAD || running_ == cpus_) {
        return false;
    }
    // One derivation runs whatever its memlimit, as a single file's would.
    return running_ == 0 || memoryInUse_ + memoryOf(*headers_[next_]) <= DERIVATION_BUDGET;
}

void KeyDerivations::serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] {
            return stopping_ || next_ == headers_.size() || !headers_[next_] || mayBegin();
        });
        if (stopping_ || next_ == headers_.size()) return;
        const std::size_t file = next_++;
        if (headers_[file]) {
            const Header& header = *headers_[file];
            ++running_;
            memoryInUse_ += memoryOf(header);
            lock.unlock();
            std::unique_ptr<DerivedKeys> derived = deriveAhead(password_.view(), header);
            lock.lock();
            --running_;
            memoryInUse_ -= memoryOf(header);
            derived_[file] = std::move(derived);
        }
        done_[file] = true;
        if (next_ == headers_.size() && running_ == 0) password_.wipe();
        changed_.notify_all();
    }
}
