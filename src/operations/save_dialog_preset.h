#pragma once

#include <string>

// Where the save dialog points for one output: a folder, a suggested name in
// it, and the extension that the output's name should keep.
struct SaveDialogPreset {
    // As platform/folder_of.h gives it: with its separator, empty for none.
    std::string folder;
    std::string name;
    // With its leading dot, as the shell finds it; empty for none.
    std::string extension;
};

// The suggested output: the name in the folder.
inline std::string suggestedPath(const SaveDialogPreset& preset) {
    return preset.folder + preset.name;
}
