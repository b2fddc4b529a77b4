#include "operations/decrypt_operation.h"

#include "operations/agreed_target.h"
#include "operations/form_wording.h"
#include "operations/lack_of_resources.h"
#include "operations/path_parts.h"
#include "operations/told_decryption.h"

void DecryptOperation::run() {
    FormWording events(port_);
    const std::string path = port_.pathText();
    runReportingLackOfResources(events, Failed{Failure::ContainerUnreadable, path, {}},
                                [&] { decrypt(path, events); });
}

void DecryptOperation::decrypt(const std::string& path, OperationEvents& events) {
    LockedText password(port_.passwordText());
    if (password.empty()) return events.ended(Failed{Failure::EmptyPassword, path, {}});

    OperationProgress progress(events);
    Decryption decryption(path);
    if (!openedTold(decryption, password, nullptr, events, progress)) return;
    if (!checkedTold(decryption, settings_, events, progress)) return;

    // The title still says that the data is checked while the dialog is open.
    const std::optional<SaveChoice> choice =
        port_.runSaveDialog(savePreset(path, DECRYPTED_PREFIX));
    if (!choice) {
        events.stageReached(Stage::Done);
        return events.ended(Stopped{});
    }
    const std::string& output = choice->path;
    const std::optional<ExistingTarget> existing = agreedTarget(*choice);
    if (!existing) {
        events.stageReached(Stage::Done);
        return endEarly(events, progress, Failed{Failure::DecryptedFileNotCreated, output, {}});
    }
    events.stageReached(Stage::Decrypting);
    const std::optional<Ending> ending =
        decryption.decryptInto(output, *existing, settings_, progress);
    events.stageReached(Stage::Done);
    if (ending) return endEarly(events, progress, *ending);

    progress.end();
    port_.setPathText(output);
    events.ended(Succeeded{Succeeded::Work::Decrypted, output});
}
