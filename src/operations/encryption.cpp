#include "operations/encryption.h"

#include "container/container_writer.h"
#include "operations/operation_progress.h"
#include "operations/temporary_output.h"
#include "pipeline/file_bytes.h"
#include "pipeline/seal_file.h"
#include "pipeline/seal_stream.h"
#include "platform/path_kind.h"

std::optional<Failure> typedPasswordsProblem(const LockedText& password,
                                             const LockedText& confirm) {
    if (password.empty()) return Failure::EmptyPassword;
    if (password != confirm) return Failure::PasswordsDiffer;
    return std::nullopt;
}

bool namesNoFile(const std::string& path) {
    return pathKind(path) == PathKind::Missing || leadsToFolder(path);
}

std::optional<Failed> Encryption::open() {
    if (stream_) return std::nullopt;
    Result<InputFile> opened = InputFile::open(path_);
    if (!opened) return Failed{Failure::InputUnreadable, path_, opened.error()};
    file_ = std::move(opened);
    return std::nullopt;
}

std::optional<Ending> Encryption::encryptInto(const std::string& output, ExistingTarget existing,
                                              LockedText& password,
                                              const OperationSettings& settings,
                                              const DerivedKeys* derived, OperationEvents& events,
                                              OperationProgress& progress) {
    const auto notCreated = [&](std::error_code reason) {
        return Failed{Failure::EncryptedFileNotCreated, output, reason};
    };
    // The output may be the input itself: that is safe, as the output
    // replaces its target only when it is committed.
    Result<ReplacingFile> file =
        createTemporaryOutput(output, file_ ? std::optional(path_) : std::nullopt);
    if (!file) return notCreated(file.error());
    FileSink sink(*file);
    ContainerWriter writer(sink);
    if (!writer.start(password.view(), settings.cost, derived)) return notCreated(file->failure());
    // The keys are derived and the writer holds the password's digest:
    // nothing needs the password while the file is sealed.
    password.wipe();

    events.stageReached(Stage::Encrypting);
    // A stream's length is known only at its end: its progress stays of
    // unknown length until then.
    const SealOutcome sealed = stream_
                                   ? sealStream(*stream_, writer, settings, [](std::uint64_t) {})
                                   : sealFile(*file_, writer, settings, progress.of(file_->size()));
    const std::error_code readFailure = stream_ ? stream_->failure() : file_->failure();
    file_.reset();  // closed before a file of its name may be replaced
    // Asked to stop once sealed, it still puts nothing in place.
    const bool stopped = sealed == SealOutcome::Stopped || settings.stop.stop_requested();
    const bool written =
        sealed == SealOutcome::Sealed && !stopped && file->commit(output, existing);
    events.stageReached(Stage::Done);
    if (stopped) return Stopped{};
    if (sealed == SealOutcome::InputFailed) {
        return Failed{Failure::InputUnreadable, path_, readFailure};
    }
    if (!written) return notCreated(file->failure());
    return std::nullopt;
}
