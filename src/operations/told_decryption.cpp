#include "operations/told_decryption.h"

bool openedTold(Decryption& decryption, LockedText& password, const DerivedKeys* derived,
                OperationEvents& events, OperationProgress& progress) {
    if (const std::optional<Failed> failed = decryption.open(password.view(), derived)) {
        endEarly(events, progress, *failed);
        if (failed->failure == Failure::Tampered) events.stageReached(Stage::Done);
        return false;
    }
    // The keys are derived and the digests agree: nothing needs the password
    // or its digest again, and neither is held while a dialog is open.
    password.wipe();
    events.stageReached(Stage::Checking);
    return true;
}

bool checkedTold(Decryption& decryption, const OperationSettings& settings, OperationEvents& events,
                 OperationProgress& progress) {
    if (const std::optional<Ending> ending = decryption.check(settings, progress)) {
        endEarly(events, progress, *ending);
        events.stageReached(Stage::Done);
        return false;
    }
    progress.end();
    return true;
}
