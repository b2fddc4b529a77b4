#pragma once

#include <string>

#include "operations/outcome.h"

// The console's words for how an operation ended, in the user's language
// (cli/phrases.h): in Chinese the window's messages, in English its own.

// The line of a success, the file's name quoted for the terminal.
std::string successWords(const Succeeded& succeeded);

// What went wrong, after the name of the file it concerns.
std::string failureWords(Failure failure);
