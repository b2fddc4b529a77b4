#pragma once

#include <string>

#include "operations/save_dialog_preset.h"

inline const std::string ENCRYPTED_PREFIX = "已加密_";
inline const std::string DECRYPTED_PREFIX = "已解密_";

// The text after the path's folder (platform/folder_of.h): the name alone.
std::string fileNamePart(const std::string& path);
// The extension with its leading dot as the Windows shell finds it, or empty.
std::string extensionPart(const std::string& path);
// The name with targetPrefix in place of any prefix it already carries.
std::string suggestOutputName(const std::string& name, const std::string& targetPrefix);
// The save dialog's preset for an output beside the input, in the input's
// folder as its path spells it.
SaveDialogPreset savePreset(const std::string& path, const std::string& targetPrefix);
