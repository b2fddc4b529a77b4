#pragma once

#include <string>

#include "container/verdict.h"
#include "operations/failure.h"
#include "operations/outcome.h"

// The window's words for what operations report: its titles and the
// messages of its boxes, exactly as the user has always seen them.

const char* failureMessage(Failure failure);

// What a container's verdict tells the user, for any verdict but Sound.
Failure containerFailure(Verdict verdict);

// The messages of a success, with the output's path, or the path of the
// file found sound.
std::string encryptedMessage(const std::string& output);
std::string decryptedMessage(const std::string& output);
std::string verifiedMessage(const std::string& file);
std::string successMessage(const Succeeded& succeeded);

// The main window's title at each stage of an operation.
const std::string& stageTitle(Stage stage);
