/*
 * Finds outputs that would land on something the run reads or on each other, by comparing file
 * identities rather than spellings. For named outputs the inputs are resolved first, then each
 * output is held against all of them, and last the outputs against one another; the first clash
 * found is the one reported. Standard output has no name to resolve, so its own identity is
 * compared in a separate check. Inputs, places and targets share the index of the run's files,
 * which lets a message name the right ones.
 */
#include "cli/same_files.h"

#include "cli/phrases.h"
#include "console/data_streams.h"
#include "platform/file_identity.h"
#include "platform/folder_of.h"

namespace {

// Where an output goes: the file at its name, when there is one (the name
// itself: a link is replaced, not what it points to), and the folder it
// goes into with the name it takes there.
struct OutputPlace {
    std::optional<FileIdentity> file;
    std::optional<FileIdentity> folder;
    std::string name;
};

OutputPlace placeOf(const std::string& target) {
    const std::string folder = folderOf(target);
    // A target without a folder part lies in the current directory, which needs the name "." to be
    // looked up.
    return {identityOfName(target), identityOf(folder.empty() ? "." : folder),
            target.substr(folder.size())};
}

// The first test catches one existing file under two names, even in different folders; the second
// catches outputs that do not exist yet. Both need values on each side, so an empty place matches
// nothing.
bool oneFile(const OutputPlace& a, const OutputPlace& b) {
    if (a.file && b.file && *a.file == *b.file) return true;
    return a.folder && b.folder && *a.folder == *b.folder && sameNameInFolder(a.name, b.name);
}

// What an input is read from: the file its name leads to, through links.
std::optional<FileIdentity> inputIdentity(const std::string& file) {
    return file == STANDARD_STREAM ? standardInputIdentity() : identityOf(file);
}

std::string inputRefusal(const std::string& target, const std::string& input) {
    if (input == STANDARD_STREAM) return say(OUTPUT_IS_STANDARD_INPUT, {target});
    return say(OUTPUT_IS_AN_INPUT, {target, input});
}

std::string outputsRefusal(const std::string& first, const std::string& second,
                           const std::string& firstTarget, const std::string& secondTarget) {
    // One shared spelling is shown once; differing spellings are both shown, as the clash is not
    // visible from either alone.
    if (firstTarget == secondTarget) return say(OUTPUTS_COLLIDE, {first, second, firstTarget});
    return say(OUTPUTS_ARE_ONE_FILE, {first, second, firstTarget, secondTarget});
}

}  // namespace

std::optional<std::string> sameFileRefusal(const CommandLine& commandLine,
                                           const std::vector<std::string>& targets) {
    const std::vector<std::string>& files = commandLine.files;
    const bool fromStandardInput = files.size() == 1 && files[0] == STANDARD_STREAM;
    if (fromStandardInput && commandLine.passwordSource == PasswordSource::File) {
        const std::optional<FileIdentity> data = standardInputIdentity();
        // Two empty optionals compare equal, so without the test of data an unidentified standard
        // input would match a password file that has no identity.
        if (data && data == identityOf(commandLine.passwordFile)) {
            return say(PASSWORD_FILE_IS_THE_DATA, {commandLine.passwordFile});
        }
    }

    std::vector<std::optional<FileIdentity>> inputs;
    for (const std::string& file : files) inputs.push_back(inputIdentity(file));
    std::vector<OutputPlace> places;
    for (const std::string& target : targets) {
        // Standard output is no place in a folder (standardOutputRefusal),
        // and a file left out of the run has no output.
        if (target.empty() || target == STANDARD_STREAM) {
            // The empty place keeps the indexes in step: with the second of three files left out,
            // places[2] still belongs to files[2].
            places.emplace_back();
            continue;
        }
        const OutputPlace place = placeOf(target);
        for (std::size_t i = 0; i < files.size(); ++i) {
            // An output that does not exist yet has no identity and must not match an input that
            // has none either.
            if (place.file && place.file == inputs[i]) return inputRefusal(target, files[i]);
        }
        places.push_back(place);
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Starting j below i compares each pair once, never a place with itself, and names the
        // earlier file first.
        for (std::size_t j = 0; j < i; ++j) {
            if (oneFile(places[j], places[i])) {
                return outputsRefusal(files[j], files[i], targets[j], targets[i]);
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> standardOutputRefusal(const CommandLine& commandLine) {
    // An output that was not given also differs from the standard stream, so it passes here
    // without a refusal.
    if (commandLine.command != Command::Decrypt || commandLine.output != STANDARD_STREAM) {
        return std::nullopt;
    }
    const std::optional<FileIdentity> output = standardOutputIdentity();
    if (!output) return std::nullopt;
    for (const std::string& file : commandLine.files) {
        if (inputIdentity(file) == output) return say(STANDARD_OUTPUT_IS_AN_INPUT, {file});
    }
    if (commandLine.passwordSource == PasswordSource::File &&
        identityOf(commandLine.passwordFile) == output) {
        return say(STANDARD_OUTPUT_IS_THE_PASSWORD_FILE, {commandLine.passwordFile});
    }
    return std::nullopt;
}
