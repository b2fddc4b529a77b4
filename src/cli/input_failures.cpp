#include "cli/input_failures.h"

#include "cli/folder_sealing.h"
#include "cli/outcome_words.h"
#include "cli/phrases.h"
#include "container/header.h"
#include "pipeline/file_bytes.h"
#include "platform/files.h"
#include "platform/path_kind.h"

namespace {

// As the operation would have said it, with its status.
InputFailure failed(const std::string& file, Failure failure, std::error_code reason = {}) {
    return {withSystemReason(say(ABOUT_FILE, {file}) + failureWords(failure), reason),
            statusOf(failure)};
}

std::optional<InputFailure> failureOf(Command command, const std::string& file) {
    const bool toEncrypt = command == Command::Encrypt;
    // A folder holds no file of its name: the window says so, the console
    // says what it is, and how to seal it.
    if (leadsToFolder(file)) {
        return InputFailure{toEncrypt ? say(FOLDER_TO_SEAL, {file, folderSealingLine(file)})
                                      : say(FOLDER_IS_NO_CONTAINER, {file}),
                            ExitStatus::ReadOrWrite};
    }
    if (toEncrypt && pathKind(file) == PathKind::Missing)
        return failed(file, Failure::InputMissing);
    const Failure unreadable = toEncrypt ? Failure::InputUnreadable : Failure::ContainerUnreadable;
    const Result<InputFile> opened = InputFile::open(file);
    if (!opened) {
        // No call failed: what is there is no regular file.
        if (!opened.error()) {
            return InputFailure{
                say(toEncrypt ? NOT_A_REGULAR_FILE_TO_SEAL : NOT_A_REGULAR_FILE, {file}),
                ExitStatus::ReadOrWrite};
        }
        return failed(file, unreadable, opened.error());
    }
    if (toEncrypt) return std::nullopt;
    Header header{};
    switch (readHeader(FileSource(*opened), header)) {
        case Verdict::Sound:
            return std::nullopt;
        case Verdict::NotContainer:
            return failed(file, Failure::NotContainer);
        default:
            break;
    }
    return failed(file, unreadable, opened->failure());
}

}  // namespace

std::vector<std::optional<InputFailure>> inputFailures(const CommandLine& commandLine) {
    std::vector<std::optional<InputFailure>> failures;
    for (const std::string& file : commandLine.files) {
        failures.push_back(file == STANDARD_STREAM ? std::nullopt
                                                   : failureOf(commandLine.command, file));
    }
    return failures;
}
