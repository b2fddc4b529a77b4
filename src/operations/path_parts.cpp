#include "operations/path_parts.h"

#include "platform/file_extension.h"
#include "platform/path_separator.h"

static std::size_t nameStart(const std::string& path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (isPathSeparator(path[i - 1])) return i;
    }
    return 0;
}

std::string fileNamePart(const std::string& path) {
    return path.substr(nameStart(path));
}

std::string directoryPart(const std::string& path) {
    const std::size_t start = nameStart(path);
    return start == 0 ? std::string() : path.substr(0, start - 1);
}

std::string folderPrefix(const std::string& path) {
    return path.substr(0, nameStart(path));
}

std::string extensionPart(const std::string& path) {
    return shellExtension(path);
}

static bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0 && text.size() >= prefix.size();
}

std::string suggestOutputName(const std::string& name, const std::string& targetPrefix) {
    for (const std::string* prefix : {&ENCRYPTED_PREFIX, &DECRYPTED_PREFIX}) {
        if (startsWith(name, *prefix)) return targetPrefix + name.substr(prefix->size());
    }
    return targetPrefix + name;
}

SaveDialogPreset savePreset(const std::string& path, const std::string& targetPrefix) {
    const std::string ext = extensionPart(path);
    return SaveDialogPreset{
        .filter = "*" + ext + "|*" + ext,
        .initialDirectory = directoryPart(path),
        .defaultExtension = "*" + ext,
        .fileName = suggestOutputName(fileNamePart(path), targetPrefix),
    };
}
