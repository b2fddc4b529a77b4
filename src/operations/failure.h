#pragma once

// Every way an operation can fail that it tells the user of; each has its
// one message (messages.h).
enum class Failure {
    EmptyPassword,
    PasswordsDiffer,
    InputMissing,
    InputUnreadable,
    EncryptedFileNotCreated,
    ContainerUnreadable,
    NotContainer,
    WrongPassword,
    Tampered,
    DecryptedFileNotCreated,
};
