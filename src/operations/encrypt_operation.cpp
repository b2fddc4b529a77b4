#include "operations/encrypt_operation.h"

#include "operations/agreed_target.h"
#include "operations/encryption.h"
#include "operations/form_wording.h"
#include "operations/lack_of_resources.h"
#include "operations/operation_progress.h"
#include "operations/path_parts.h"

void EncryptOperation::run() {
    FormWording events(port_);
    const std::string path = port_.pathText();
    runReportingLackOfResources(events, Failed{Failure::InputUnreadable, path, {}},
                                [&] { encrypt(path, events); });
}

void EncryptOperation::encrypt(const std::string& path, OperationEvents& events) {
    const auto fail = [&](Failure failure, const std::string& file) {
        events.ended(Failed{failure, file, {}});
    };
    {
        // The copies that the port hands out for the checks are taken into
        // locked memory at once, or they would go back to the heap still
        // holding the password.
        const LockedText password(port_.passwordText());
        const LockedText confirm(port_.confirmText());
        if (const std::optional<Failure> problem = typedPasswordsProblem(password, confirm)) {
            return fail(*problem, path);
        }
    }
    if (namesNoFile(path)) return fail(Failure::InputMissing, path);
    // A file that cannot be read, as one that another program holds open
    // without sharing, is reported before the user picks a place for it. It
    // is let go during the dialog, which the user may keep open for long,
    // and opened again for what is sealed: that is the file as it is then.
    if (const std::optional<Failed> unreadable = Encryption(path).open()) {
        return events.ended(*unreadable);
    }

    const std::optional<SaveChoice> choice =
        port_.runSaveDialog(savePreset(path, ENCRYPTED_PREFIX));
    if (!choice) return events.ended(Stopped{});
    const std::string& output = choice->path;
    const std::optional<ExistingTarget> existing = agreedTarget(*choice);
    if (!existing) return fail(Failure::EncryptedFileNotCreated, output);

    LockedText password(port_.passwordText());
    OperationProgress progress(events);
    Encryption encryption(path);
    std::optional<Ending> ending = encryption.open();
    if (!ending) {
        ending = encryption.encryptInto(output, *existing, password, settings_, nullptr, events,
                                        progress);
    }
    if (ending) return endEarly(events, progress, *ending);
    progress.end();
    port_.setPathText(output);
    events.ended(Succeeded{Succeeded::Work::Encrypted, output});
}
