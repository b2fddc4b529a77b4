#include "operations/encrypt_operation.h"

#include <optional>

#include "container/container_writer.h"
#include "operations/agreed_target.h"
#include "operations/lack_of_resources.h"
#include "operations/messages.h"
#include "operations/notify.h"
#include "operations/operation_progress.h"
#include "operations/path_parts.h"
#include "operations/program_title.h"
#include "operations/temporary_output.h"
#include "pipeline/file_bytes.h"
#include "pipeline/seal_file.h"
#include "pipeline/seal_stream.h"
#include "platform/files.h"
#include "platform/locked_text.h"
#include "platform/path_kind.h"

namespace {

// What is wrong with the typed password and its confirmation, if anything.
// The copies that the port hands out for the checks are taken into locked
// memory at once, or they would go back to the heap still holding the
// password.
std::optional<Failure> passwordProblem(FormPort& port) {
    const LockedText password(port.passwordText());
    const LockedText confirm(port.confirmText());
    if (password.empty()) return Failure::EmptyPassword;
    if (password != confirm) return Failure::PasswordsDiffer;
    return std::nullopt;
}

}  // namespace

void EncryptOperation::run() {
    runReportingLackOfResources(port_, Failure::InputUnreadable, [this] { encrypt(); });
}

void EncryptOperation::encrypt() {
    const std::string path = port_.pathText();
    const auto fail = [this](Failure failure) {
        notify(port_, failureMessage(failure), MessageKind::Error);
    };

    if (const std::optional<Failure> problem = passwordProblem(port_)) return fail(*problem);
    // A folder is no file, so no file of that name exists. Any other thing
    // the name holds, a pipe or a device too, exists; what is not a file
    // fails when it is opened, without waiting on it.
    if (!stream_ && (pathKind(path) == PathKind::Missing || leadsToFolder(path))) {
        return fail(Failure::InputMissing);
    }

    const std::optional<SaveChoice> choice =
        port_.runSaveDialog(savePreset(path, ENCRYPTED_PREFIX));
    if (!choice) return;
    const std::string& output = choice->path;
    const std::optional<ExistingTarget> existing = agreedTarget(*choice);
    if (!existing) return fail(Failure::EncryptedFileNotCreated);

    LockedText password(port_.passwordText());
    OperationProgress progress(port_);
    const std::optional<Failure> failed = encryptInto(path, output, *existing, password, progress);
    if (failed) {
        progress.failed();
        return fail(*failed);
    }

    progress.end();
    port_.setPathText(output);
    notify(port_, encryptedMessage(output), MessageKind::Success);
}

// The temporary file is gone by the time this returns, before a failure's
// message is shown: a message box may stay open for long, and the session
// may end meanwhile.
std::optional<Failure> EncryptOperation::encryptInto(const std::string& path,
                                                     const std::string& output,
                                                     ExistingTarget existing, LockedText& password,
                                                     OperationProgress& progress) {
    std::optional<InputFile> input;
    if (!stream_ && !(input = InputFile::open(path))) return Failure::InputUnreadable;
    // The output may be the input itself: that is safe, as the output
    // replaces its target only when it is committed.
    std::optional<ReplacingFile> file =
        createTemporaryOutput(output, stream_ ? std::nullopt : std::optional(path));
    if (!file) return Failure::EncryptedFileNotCreated;
    FileSink sink(*file);
    ContainerWriter writer(sink);
    if (!writer.start(password.view(), settings_.cost, derived_)) {
        return Failure::EncryptedFileNotCreated;
    }
    // The keys are derived and the writer holds the password's digest:
    // nothing needs the password while the file is sealed.
    password.wipe();

    port_.setTitle(ENCRYPTING_TITLE);
    // A stream's length is known only at its end: its progress stays of
    // unknown length until then.
    const SealOutcome sealed =
        stream_ ? sealStream(*stream_, writer, settings_, [](std::uint64_t) {})
                : sealFile(*input, writer, settings_, progress.of(input->size()));
    input.reset();  // closed before a file of its name may be replaced
    const bool written = sealed == SealOutcome::Sealed && file->commit(output, existing);
    port_.setTitle(PROGRAM_TITLE);
    if (sealed == SealOutcome::InputFailed) return Failure::InputUnreadable;
    if (!written) return Failure::EncryptedFileNotCreated;
    return std::nullopt;
}
