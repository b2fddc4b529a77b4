#include "operations/decrypt_operation.h"

#include "container/records.h"
#include "operations/agreed_target.h"
#include "operations/lack_of_resources.h"
#include "operations/notify.h"
#include "operations/operation_progress.h"
#include "operations/path_parts.h"
#include "operations/program_title.h"
#include "operations/temporary_output.h"
#include "pipeline/container_file.h"
#include "pipeline/file_bytes.h"
#include "pipeline/open_data.h"
#include "platform/locked_text.h"

void DecryptOperation::run() {
    runReportingLackOfResources(port_, Failure::ContainerUnreadable, [this] { decrypt(); });
}

void DecryptOperation::decrypt() {
    const std::string path = port_.pathText();
    const auto fail = [this](Failure failure) {
        notify(port_, failureMessage(failure), MessageKind::Error);
    };

    LockedText password(port_.passwordText());
    if (password.empty()) return fail(Failure::EmptyPassword);

    OperationProgress progress(port_);
    const auto failWith = [&](Failure failure) {
        progress.failed();
        fail(failure);
    };
    // A file found tampered with ends with the title back, as does any
    // failure once the title said that the data is being checked.
    const auto refuse = [&](Verdict verdict, bool checking) {
        failWith(containerFailure(verdict));
        if (checking || verdict == Verdict::Tampered) port_.setTitle(PROGRAM_TITLE);
    };

    ContainerFile container;
    RecordsHead head;
    Verdict verdict = container.open(path, password.view(), derived_);
    if (verdict == Verdict::Sound) verdict = container.reader().checkRecords(password.view(), head);
    if (verdict != Verdict::Sound) return refuse(verdict, false);
    // The keys are derived and the digests agree: nothing needs the password
    // or its digest again, and neither is held while the dialog is open.
    password.wipe();

    port_.setTitle(CHECKING_TITLE);
    if (chosen_ != OutputChosen::BeforeCheck) {
        const OpenedData checked =
            openData(container.reader(), head, nullptr, settings_, progress.of(*head.dataLength));
        if (checked.verdict != Verdict::Sound) return refuse(checked.verdict, true);
        container.close();
        progress.end();
    }
    if (chosen_ == OutputChosen::Never) {
        port_.setTitle(PROGRAM_TITLE);
        notify(port_, verifiedMessage(path), MessageKind::Success);
        return;
    }
    if (chosen_ == OutputChosen::IntoStream) {
        port_.setTitle(DECRYPTING_TITLE);
        const std::optional<Failure> failed = decryptIntoStream(container, head, progress);
        port_.setTitle(PROGRAM_TITLE);
        if (failed) return failWith(*failed);
        progress.end();
        // "-", the name a command line gives a standard stream.
        notify(port_, decryptedMessage("-"), MessageKind::Success);
        return;
    }

    const std::optional<SaveChoice> choice =
        port_.runSaveDialog(savePreset(path, DECRYPTED_PREFIX));
    if (!choice) {
        port_.setTitle(PROGRAM_TITLE);
        return;
    }
    const std::string& output = choice->path;
    const std::optional<ExistingTarget> existing = agreedTarget(*choice);
    if (!existing) {
        port_.setTitle(PROGRAM_TITLE);
        return failWith(Failure::DecryptedFileNotCreated);
    }
    port_.setTitle(DECRYPTING_TITLE);
    const std::optional<Failure> failed =
        decryptInto(container, path, head, output, *existing, progress);
    port_.setTitle(PROGRAM_TITLE);
    if (failed) return failWith(*failed);

    progress.end();
    port_.setPathText(output);
    notify(port_, decryptedMessage(output), MessageKind::Success);
}

// Decrypted only into the output's own folder, and put in place only once
// the data proved sound on the way.
std::optional<Failure> DecryptOperation::decryptInto(
    ContainerFile& container, const std::string& path, const RecordsHead& head,
    const std::string& output, ExistingTarget existing, OperationProgress& progress) {
    if (chosen_ == OutputChosen::AfterCheck) {
        // The container may have been replaced or altered while the dialog
        // was open: this reading must prove the data sound again.
        const Verdict again = container.reopen();
        if (again != Verdict::Sound) return containerFailure(again);
    }
    std::optional<ReplacingFile> file = createTemporaryOutput(output, path);
    // Data not checked yet is read even where no output can be begun: what
    // is wrong with the file is said before what is wrong with the output.
    if (!file && chosen_ == OutputChosen::AfterCheck) return Failure::DecryptedFileNotCreated;
    std::optional<FileSink> sink;
    if (file) sink.emplace(*file);
    const OpenedData opened = openData(container.reader(), head, sink ? &*sink : nullptr, settings_,
                                       progress.of(*head.dataLength));
    container.close();
    if (opened.verdict != Verdict::Sound) return containerFailure(opened.verdict);
    if (!file || !opened.written || !file->commit(output, existing)) {
        return Failure::DecryptedFileNotCreated;
    }
    return std::nullopt;
}

// What the stream has taken cannot be taken back, so it takes only what
// was checked: this reading must prove every segment again, and the data's
// digest, as the file may have changed since the check; a segment that
// fails stops the writes before its own.
std::optional<Failure> DecryptOperation::decryptIntoStream(ContainerFile& container,
                                                           const RecordsHead& head,
                                                           OperationProgress& progress) {
    const Verdict again = container.reopen();
    if (again != Verdict::Sound) return containerFailure(again);
    const OpenedData opened = openData(container.reader(), head, stream_, settings_,
                                       progress.of(*head.dataLength), SinkOrder::InOrder);
    container.close();
    if (opened.verdict != Verdict::Sound) return containerFailure(opened.verdict);
    if (!opened.written) return Failure::DecryptedFileNotCreated;
    return std::nullopt;
}
