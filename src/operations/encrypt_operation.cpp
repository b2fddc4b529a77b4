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
