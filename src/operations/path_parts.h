#pragma once

#include <string>

#include "operations/form_port.h"

inline const std::string ENCRYPTED_PREFIX = "已加密_";
inline const std::string DECRYPTED_PREFIX = "已解密_";

// The text after the last path separator; a path without one is its own name.
std::string fileNamePart(const std::string& path);
// The path less its name part and the separator before it; C:\a.txt gives C:.
std::string directoryPart(const std::string& path);
// The path less its name part: its folder as the path spells it, with the
// separator; /a.txt gives /, a bare a.txt the empty text.
std::string folderPrefix(const std::string& path);
// The extension with its leading dot as the Windows shell finds it, or empty.
std::string extensionPart(const std::string& path);
// The name with targetPrefix in place of any prefix it already carries.
std::string suggestOutputName(const std::string& name, const std::string& targetPrefix);
// The save dialog's texts for an output beside the input.
SaveDialogPreset savePreset(const std::string& path, const std::string& targetPrefix);
