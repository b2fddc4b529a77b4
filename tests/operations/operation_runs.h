#pragma once

#include <string>

#include "operations/decrypt_operation.h"
#include "operations/encrypt_operation.h"
#include "scripted_form_port.h"

// A test's run: as many threads as the window's, the cheapest key derivation.
inline OperationSettings cheapestSettings() {
    return {OperationSettings::standard().threads, KdfCost::cheapest()};
}

// One whole encrypt of input to output, answered like a user would, at the
// cheapest key-derivation cost. Returns the port to look at what happened.
inline ScriptedFormPort encryptFile(const std::string& input, const std::string& output,
                                    const std::string& password) {
    ScriptedFormPort port;
    port.path = input;
    port.password = port.confirm = password;
    port.saveDialog = confirmWith(output);
    EncryptOperation(port, cheapestSettings()).run();
    return port;
}

inline ScriptedFormPort decryptFile(const std::string& input, const std::string& output,
                                    const std::string& password,
                                    OutputChosen chosen = OutputChosen::AfterCheck) {
    ScriptedFormPort port;
    port.path = input;
    port.password = password;
    port.saveDialog = confirmWith(output);
    DecryptOperation(port, cheapestSettings(), chosen).run();
    return port;
}

inline std::string successBox(const std::string& kind, const std::string& output) {
    return "box 64 成功 创建" + kind + "文件“" + output + "”成功！";
}

inline std::string errorBox(const std::string& message) {
    return "box 16 错误 " + message;
}
