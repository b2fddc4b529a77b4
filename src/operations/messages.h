#pragma once

#include <string>

#include "container/verdict.h"

// Every way an operation can fail that it tells the user of, each with its
// one message.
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

const char* failureMessage(Failure failure);

// What a container's verdict tells the user, for any verdict but Sound.
Failure containerFailure(Verdict verdict);

// The messages of a success, with the output's path, or the path of the
// file found sound.
std::string encryptedMessage(const std::string& output);
std::string decryptedMessage(const std::string& output);
std::string verifiedMessage(const std::string& file);
