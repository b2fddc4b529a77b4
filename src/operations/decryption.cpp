#include "operations/decryption.h"

#include "operations/messages.h"
#include "operations/operation_progress.h"
#include "operations/temporary_output.h"
#include "pipeline/file_bytes.h"
#include "pipeline/open_data.h"

Failed Decryption::failed(Verdict verdict) const {
    return Failed{containerFailure(verdict), path_, {}};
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
    const Failed notCreated{Failure::DecryptedFileNotCreated, output, {}};
    if (checked_) {
        if (const Verdict again = container_.reopen(); again != Verdict::Sound) {
            return failed(again);
        }
    }
    std::optional<ReplacingFile> file = createTemporaryOutput(output, path_);
    if (!file && checked_) return notCreated;
    std::optional<FileSink> sink;
    if (file) sink.emplace(*file);
    const OpenedData opened = openData(container_.reader(), head_, sink ? &*sink : nullptr,
                                       settings, progress.of(*head_.dataLength));
    container_.close();
    if (opened.stopped || settings.stop.stop_requested()) return Stopped{};
    if (opened.verdict != Verdict::Sound) return failed(opened.verdict);
    if (!file || !opened.written || !file->commit(output, existing)) return notCreated;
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
    if (!opened.written) return Failed{Failure::DecryptedFileNotCreated, {}, {}};
    return std::nullopt;
}
