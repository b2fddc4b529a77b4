#include "cli/outcome_words.h"

#include "cli/phrases.h"

namespace {

const Phrase& failurePhrase(Failure failure) {
    switch (failure) {
        case Failure::EmptyPassword:
            return EMPTY_PASSWORD;
        case Failure::PasswordsDiffer:
            return PASSWORDS_DIFFER;
        case Failure::InputMissing:
            return INPUT_MISSING;
        case Failure::InputUnreadable:
            return INPUT_UNREADABLE;
        case Failure::EncryptedFileNotCreated:
            return ENCRYPTED_FILE_NOT_CREATED;
        case Failure::ContainerUnreadable:
            return CONTAINER_UNREADABLE;
        case Failure::NotContainer:
            return NOT_A_CONTAINER;
        case Failure::WrongPassword:
            return WRONG_PASSWORD;
        case Failure::Tampered:
            return TAMPERED;
        case Failure::DecryptedFileNotCreated:
            break;
    }
    return DECRYPTED_FILE_NOT_CREATED;
}

}  // namespace

std::string successWords(const Succeeded& succeeded) {
    switch (succeeded.work) {
        case Succeeded::Work::Encrypted:
            return say(ENCRYPTED, {succeeded.file});
        case Succeeded::Work::Decrypted:
            return say(DECRYPTED, {succeeded.file});
        case Succeeded::Work::Verified:
            break;
    }
    return say(VERIFIED, {succeeded.file});
}

std::string failureWords(Failure failure) {
    return say(failurePhrase(failure));
}
