#pragma once

#include <string>

#include "container/byte_source.h"
#include "operations/decrypt_operation.h"
#include "operations/encrypt_operation.h"
#include "pipeline/byte_stream.h"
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

// Every way an operation runs: from the window (the dialog after the check),
// from the console (the output known before, no output, a pipe either way).
enum class OperationWay {
    EncryptFile,
    EncryptPipe,
    DecryptAfterCheck,
    DecryptBeforeCheck,
    Verify,
    DecryptIntoPipe
};

inline bool encrypts(OperationWay way) {
    return way == OperationWay::EncryptFile || way == OperationWay::EncryptPipe;
}

// Runs the operation of that way at the cheapest cost: a pipe's data comes
// from `stream`, a decryption into a pipe goes to `sink`.
inline void runOperation(OperationWay way, ScriptedFormPort& port, ByteStream& stream,
                         ByteSink& sink) {
    switch (way) {
        case OperationWay::EncryptFile:
            EncryptOperation(port, cheapestSettings()).run();
            return;
        case OperationWay::EncryptPipe:
            EncryptOperation(port, cheapestSettings(), stream).run();
            return;
        case OperationWay::DecryptAfterCheck:
            DecryptOperation(port, cheapestSettings()).run();
            return;
        case OperationWay::DecryptBeforeCheck:
            DecryptOperation(port, cheapestSettings(), OutputChosen::BeforeCheck).run();
            return;
        case OperationWay::Verify:
            DecryptOperation(port, cheapestSettings(), OutputChosen::Never).run();
            return;
        case OperationWay::DecryptIntoPipe:
            DecryptOperation(port, cheapestSettings(), sink).run();
            return;
    }
}
