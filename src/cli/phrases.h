#pragma once

#include "cli/phrase.h"

// The console tool's own lines, in English and Chinese (phrases.cpp), for
// say(). Each line for standard error goes out through complain(), after
// "morvane-cli: ".

// How the command line is used, and what is wrong with it.
extern const Phrase USAGE_LINES;  // the four lines of usage
extern const Phrase SEE_HELP;
extern const Phrase NO_COMMAND;
extern const Phrase UNKNOWN_COMMAND;   // {1} the word
extern const Phrase UNKNOWN_OPTION;    // {1} the option
extern const Phrase AMBIGUOUS_OPTION;  // {1} the start of an option's name, {2} the options
extern const Phrase LIST_SEPARATOR;    // between the options of a list
extern const Phrase DID_YOU_MEAN;      // {1} a command or option, after one of the two above
extern const Phrase NO_FILE;           // {1} the command
extern const Phrase NEEDS_VALUE;       // {1} the option
extern const Phrase TAKES_NO_VALUE;    // {1} the option
extern const Phrase GIVEN_TWICE;       // {1} the option
extern const Phrase ONE_PASSWORD_OPTION;
extern const Phrase THREADS_NUMBER;
extern const Phrase VERIFY_WRITES_NOTHING;  // {1} the option
extern const Phrase RESTORE_NAMES_DECRYPTS;
extern const Phrase NAMED_TWO_WAYS;
extern const Phrase SUFFIX_NEEDS_NAMES;

// Standard streams that a container cannot be read or written through.
extern const Phrase STANDARD_INPUT_ALONE;
extern const Phrase ENCRYPT_NOT_TO_STANDARD_OUTPUT;
extern const Phrase ENCRYPT_STANDARD_INPUT_NEEDS_OUTPUT;
extern const Phrase STANDARD_INPUT_HOLDS_THE_DATA;
extern const Phrase DECRYPT_NOT_FROM_STANDARD_INPUT;
extern const Phrase VERIFY_NOT_FROM_STANDARD_INPUT;

// Outputs refused before the password is asked for.
extern const Phrase OUTPUT_EXISTS;          // {1} the output
extern const Phrase OUTPUT_NEVER_REPLACED;  // {1} the output
extern const Phrase STANDARD_OUTPUT_ALONE;
extern const Phrase OUTPUTS_COLLIDE;           // {1} and {2} the files, {3} the output
extern const Phrase OUTPUTS_ARE_ONE_FILE;      // {1} and {2} the files, {3} and {4} their outputs
extern const Phrase OUTPUT_IS_AN_INPUT;        // {1} the output, {2} the input
extern const Phrase OUTPUT_IS_STANDARD_INPUT;  // {1} the output
extern const Phrase STANDARD_OUTPUT_IS_AN_INPUT;           // {1} the input
extern const Phrase STANDARD_OUTPUT_IS_THE_PASSWORD_FILE;  // {1} the file
extern const Phrase NAME_TOO_LONG;                         // {1} the output
extern const Phrase OUTPUT_NAMES_A_DEVICE;                 // {1} the output
extern const Phrase OUTPUT_TAKES_TEMPORARY_NAME;           // {1} the output
extern const Phrase FOLDER_MISSING;                        // {1} the folder
extern const Phrase FOLDER_OF_OUTPUT_MISSING;              // {1} the folder, {2} the output
extern const Phrase NOT_A_FOLDER;                          // {1} the name
extern const Phrase SEVERAL_FILES_NEED_A_FOLDER;           // after one of the three above
extern const Phrase RESTORED_NAMES_NEED_A_FOLDER;          // after one of the three above
extern const Phrase SUFFIXED_NAMES_NEED_A_FOLDER;          // after one of the three above
extern const Phrase FOLDER_NOT_WRITABLE;                   // {1} the folder
extern const Phrase NO_NAME_TO_RESTORE;                    // {1} the file
extern const Phrase NO_SUFFIX_TO_TAKE_OFF;                 // {1} the file

// Inputs refused before the password is asked for.
extern const Phrase FOLDER_TO_SEAL;              // {1} the folder, {2} the command that seals it
extern const Phrase FOLDER_IS_NO_CONTAINER;      // {1} the folder
extern const Phrase NOT_A_REGULAR_FILE_TO_SEAL;  // {1} the file
extern const Phrase NOT_A_REGULAR_FILE;          // {1} the file

// The password.
extern const Phrase PASSWORD_PROMPT;
extern const Phrase CONFIRM_PROMPT;
extern const Phrase PASSWORD_FILE_UNREADABLE;     // {1} the file
extern const Phrase PASSWORD_FILE_LINE_TOO_LONG;  // {1} the file
extern const Phrase PASSWORD_FILE_NOT_UTF8;       // {1} the file
extern const Phrase PASSWORD_FILE_IS_THE_DATA;    // {1} the file
extern const Phrase STANDARD_INPUT_UNREADABLE;
extern const Phrase STANDARD_INPUT_LINE_TOO_LONG;
extern const Phrase STANDARD_INPUT_NOT_UTF8;
extern const Phrase TYPED_NOT_IN_ENCODING;  // {1} the terminal's encoding
extern const Phrase NO_TERMINAL;
extern const Phrase NO_TERMINAL_BESIDE_THE_DATA;
extern const Phrase ENTRIES_DIFFER_ASKED_AGAIN;

// How an operation ended (cli/outcome_words.h). The Chinese is the
// window's own message (operations/messages.cpp): one wording for one
// outcome in both programs, the one that the guide explains.
extern const Phrase ENCRYPTED;  // {1} the output
extern const Phrase DECRYPTED;  // {1} the output
extern const Phrase VERIFIED;   // {1} the file
extern const Phrase EMPTY_PASSWORD;
extern const Phrase PASSWORDS_DIFFER;
extern const Phrase INPUT_MISSING;
extern const Phrase INPUT_UNREADABLE;
extern const Phrase ENCRYPTED_FILE_NOT_CREATED;
extern const Phrase CONTAINER_UNREADABLE;
extern const Phrase NOT_A_CONTAINER;
extern const Phrase WRONG_PASSWORD;
extern const Phrase TAMPERED;
extern const Phrase DECRYPTED_FILE_NOT_CREATED;

// A run's outcome.
extern const Phrase ABOUT_FILE;       // {1} the file: the start of a line about it
extern const Phrase ABOUT_OUTPUT_OF;  // {1} the input, {2} its output: the same of the output
extern const Phrase BECAUSE;          // {1} the system's reason, after a message
extern const Phrase NOT_ENOUGH_MEMORY;
extern const Phrase STANDARD_OUTPUT_INCOMPLETE;  // {1} the bytes it got
extern const Phrase HEADER_MAY_BE_DAMAGED;
extern const Phrase VERIFY_SUMMARY;  // {1} files, {2} sound, {3} failed

// The line of progress: the pass, and how far it has got.
extern const Phrase PASS_ENCRYPTING;
extern const Phrase PASS_DECRYPTING;
extern const Phrase PASS_CHECKING;
extern const Phrase PASS_WRITING;
extern const Phrase DONE_OF_TOTAL;    // {1} done, {2} the total
extern const Phrase TIME_LEFT;        // {1} the time
extern const Phrase SECONDS;          // {1}
extern const Phrase MINUTES_SECONDS;  // {1} {2}
extern const Phrase HOURS_MINUTES;    // {1} {2}
