#include "operations/direct_operations.h"

#include "operations/encryption.h"
#include "operations/lack_of_resources.h"
#include "operations/operation_progress.h"
#include "operations/told_decryption.h"

namespace {

void encrypt(Encryption& encryption, const std::string& output, ExistingTarget existing,
             LockedText& password, const OperationSettings& settings, const DerivedKeys* derived,
             OperationEvents& events) {
    OperationProgress progress(events);
    std::optional<Ending> ending = encryption.open();
    if (!ending) {
        ending =
            encryption.encryptInto(output, existing, password, settings, derived, events, progress);
    }
    if (ending) return endEarly(events, progress, *ending);
    progress.end();
    events.ended(Succeeded{Succeeded::Work::Encrypted, output});
}

// What ends a decryption's last step, told, or its success.
void decryptedTold(const std::optional<Ending>& ending, const Succeeded& succeeded,
                   OperationEvents& events, OperationProgress& progress) {
    events.stageReached(Stage::Done);
    if (ending) return endEarly(events, progress, *ending);
    progress.end();
    events.ended(succeeded);
}

}  // namespace

void encryptFileTo(const std::string& file, const std::string& output, ExistingTarget existing,
                   LockedText password, const OperationSettings& settings,
                   const DerivedKeys* derived, OperationEvents& events) {
    runReportingLackOfResources(events, Failed{Failure::InputUnreadable, file, {}}, [&] {
        if (namesNoFile(file)) return events.ended(Failed{Failure::InputMissing, file, {}});
        Encryption encryption(file);
        encrypt(encryption, output, existing, password, settings, derived, events);
    });
}

void encryptStreamTo(ByteStream& stream, const std::string& output, ExistingTarget existing,
                     LockedText password, const OperationSettings& settings,
                     OperationEvents& events) {
    runReportingLackOfResources(events, Failed{Failure::InputUnreadable, {}, {}}, [&] {
        Encryption encryption(stream);
        encrypt(encryption, output, existing, password, settings, nullptr, events);
    });
}

void decryptFileTo(const std::string& file, const std::string& output, ExistingTarget existing,
                   LockedText password, const OperationSettings& settings,
                   const DerivedKeys* derived, OperationEvents& events) {
    runReportingLackOfResources(events, Failed{Failure::ContainerUnreadable, file, {}}, [&] {
        OperationProgress progress(events);
        Decryption decryption(file);
        if (!openedTold(decryption, password, derived, events, progress)) return;
        events.stageReached(Stage::Decrypting);
        decryptedTold(decryption.decryptInto(output, existing, settings, progress),
                      Succeeded{Succeeded::Work::Decrypted, output}, events, progress);
    });
}

void decryptToStream(const std::string& file, ByteSink& stream, LockedText password,
                     const OperationSettings& settings, OperationEvents& events) {
    runReportingLackOfResources(events, Failed{Failure::ContainerUnreadable, file, {}}, [&] {
        OperationProgress progress(events);
        Decryption decryption(file);
        if (!openedTold(decryption, password, nullptr, events, progress)) return;
        if (!checkedTold(decryption, settings, events, progress)) return;
        events.stageReached(Stage::Decrypting);
        decryptedTold(decryption.decryptIntoStream(stream, settings, progress),
                      Succeeded{Succeeded::Work::Decrypted, {}}, events, progress);
    });
}

void verifyFile(const std::string& file, LockedText password, const OperationSettings& settings,
                const DerivedKeys* derived, OperationEvents& events) {
    runReportingLackOfResources(events, Failed{Failure::ContainerUnreadable, file, {}}, [&] {
        OperationProgress progress(events);
        Decryption decryption(file);
        if (!openedTold(decryption, password, derived, events, progress)) return;
        if (!checkedTold(decryption, settings, events, progress)) return;
        events.stageReached(Stage::Done);
        events.ended(Succeeded{Succeeded::Work::Verified, file});
    });
}
