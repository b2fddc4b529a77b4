#include "operations/form_wording.h"

#include "operations/messages.h"
#include "operations/notify.h"

void FormWording::stageReached(Stage stage) {
    port_.setTitle(stageTitle(stage));
}

void FormWording::ended(const Outcome& outcome) {
    if (const auto* succeeded = std::get_if<Succeeded>(&outcome)) {
        notify(port_, successMessage(*succeeded), MessageKind::Success);
    } else if (const auto* failed = std::get_if<Failed>(&outcome)) {
        notify(port_, failureMessage(failed->failure), MessageKind::Error);
    }
}
