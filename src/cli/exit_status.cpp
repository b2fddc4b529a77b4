#include "cli/exit_status.h"

#include <algorithm>
#include <iterator>

namespace {

// From the least grave to the gravest.
constexpr ExitStatus GRAVITY[] = {ExitStatus::Done,          ExitStatus::Refused,
                                  ExitStatus::OtherFailure,  ExitStatus::ReadOrWrite,
                                  ExitStatus::WrongPassword, ExitStatus::Damaged};

std::size_t gravity(ExitStatus status) {
    return static_cast<std::size_t>(std::find(std::begin(GRAVITY), std::end(GRAVITY), status) -
                                    std::begin(GRAVITY));
}

}  // namespace

ExitStatus statusOf(Failure failure) {
    switch (failure) {
        case Failure::EmptyPassword:
        case Failure::PasswordsDiffer:
            return ExitStatus::Refused;
        case Failure::WrongPassword:
            return ExitStatus::WrongPassword;
        case Failure::NotContainer:
        case Failure::Tampered:
            return ExitStatus::Damaged;
        case Failure::InputMissing:
        case Failure::InputUnreadable:
        case Failure::EncryptedFileNotCreated:
        case Failure::ContainerUnreadable:
        case Failure::DecryptedFileNotCreated:
            return ExitStatus::ReadOrWrite;
    }
    return ExitStatus::OtherFailure;
}

ExitStatus graver(ExitStatus run, ExitStatus file) {
    return gravity(file) > gravity(run) ? file : run;
}

bool failureHasSystemReason(Failure failure) {
    return statusOf(failure) == ExitStatus::ReadOrWrite;
}
