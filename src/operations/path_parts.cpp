#include "operations/path_parts.h"

#include "platform/file_extension.h"
#include "platform/folder_of.h"

std::string fileNamePart(const std::string& path) {
    return path.substr(folderOf(path).size());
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
    return SaveDialogPreset{
        .folder = folderOf(path),
        .name = suggestOutputName(fileNamePart(path), targetPrefix),
        .extension = extensionPart(path),
    };
}
