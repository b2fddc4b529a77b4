#include "operations/decryption.h"

#include "operations/messages.h"
#include "operations/operation_progress.h"
#include "operations/temporary_output.h"
#include "pipeline/file_bytes.h"
#include "pipeline/open_data.h"

// Only a file that could not be read has a system's reason: the others were
// read and found to be what they are.
Failed Decryption::failed(Verdict verdict) const {
    const std::error_code reason =
        verdict == Verdict::Unreadable ? container_.failure() : std::error_code();
    return Failed{containerFailure(verdict), path_, reason};
}

std::optional<Failed> Decryption::open(std::string_view password, const DerivedKeys* derived) {
    Verdict verdict = container_.open(path_, password, derived);
    if (verdict == Verdict::Sound) verdict = container_.reader().checkRecords(password, head_);
    if (verdict != Verdict::Sound) return failed(verdict);
    return std::nullopt;
}

std::optional<Ending> Decryption::check(const OperationSettings& settings,
                                        OperationProgress& progress) {
    const OpenedData checked =
        openData(container_.reader(), head_, nullptr, settings, progress.of(*head_.dataLength));
    container_.close();
    if (checked.stopped || settings.stop.stop_requested()) return Stopped{};
    if (checked.verdict != Verdict::Sound) return failed(checked.verdict);
    checked_ = true;
    return std::nullopt;
}

std::optional<Ending> Decryption::decryptInto(const std::string& output, ExistingTarget existing,
                                              const OperationSettings& settings,
                                              OperationProgress& progress) {
    const auto notCreated = [&](std::error_code reason) {
        return Failed{Failure::DecryptedFileNotCreated, output, reason};
    };
    if (checked_) {
        if (const Verdict again = container_.reopen(); again != Verdict::Sound) {
            return failed(again);
        }
    }
    Result<ReplacingFile> file = createTemporaryOutput(output, path_);
    if (!file && checked_) return notCreated(file.error());
    std::optional<FileSink> sink;
    if (file) sink.emplace(*file);
    const OpenedData opened = openData(container_.reader(), head_, sink ? &*sink : nullptr,
                                       settings, progress.of(*head_.dataLength));
    container_.close();
    if (opened.stopped || settings.stop.stop_requested()) return Stopped{};
    if (opened.verdict != Verdict::Sound) return failed(opened.verdict);
    if (!file) return notCreated(file.error());
    if (!opened.written || !file->commit(output, existing)) return notCreated(file->failure());
    return std::nullopt;
}

std::optional<Ending> Decryption::decryptIntoStream(ByteSink& stream,
                                                    const OperationSettings& settings,
                                                    OperationProgress& progress) {
    if (const Verdict again = container_.reopen(); again != Verdict::Sound) return failed(again);
    const OpenedData opened = openData(container_.reader(), head_, &stream, settings,
                                       progress.of(*head_.dataLength), SinkOrder::InOrder);
    container_.close();
    if (opened.stopped) return Stopped{};
    if (opened.verdict != Verdict::Sound) return failed(opened.verdict);
    if (!opened.written) return Failed{Failure::DecryptedFileNotCreated, {}, stream.failure()};
    return std::nullopt;
}
