#pragma once

#include <string>

#include "container/byte_source.h"
#include "operations/agreed_target.h"
#include "operations/decrypt_operation.h"
#include "operations/direct_operations.h"
#include "operations/encrypt_operation.h"
#include "operations/form_wording.h"
#include "operations/path_parts.h"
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
                                    const std::string& password) {
    ScriptedFormPort port;
    port.path = input;
    port.password = password;
    port.saveDialog = confirmWith(output);
    DecryptOperation(port, cheapestSettings()).run();
    return port;
}

// The output that a front end with no dialog knows before it starts, as
// the port's script would confirm it, and what it may replace.
inline std::pair<std::string, ExistingTarget> outputKnownBefore(ScriptedFormPort& port,
                                                                const std::string& prefix) {
    const std::string output = *port.saveDialog(savePreset(port.path, prefix));
    return {output, *agreedTarget(SaveChoice{output, port.leaveToReplace})};
}

// A decryption into an output known before it starts, checked as it is
// written, as morvane-cli decrypts into a file.
inline ScriptedFormPort decryptFileKnownBefore(const std::string& input, const std::string& output,
                                               const std::string& password) {
    ScriptedFormPort port;
    port.path = input;
    port.password = password;
    port.saveDialog = confirmWith(output);
    FormWording events(port);
    const auto [target, existing] = outputKnownBefore(port, DECRYPTED_PREFIX);
    decryptFileTo(input, target, existing, LockedText(std::string(password)), cheapestSettings(),
                  nullptr, events);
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
// from `stream`, a decryption into a pipe goes to `sink`. The ways with no
// dialog take their output from the port's script before they start.
inline void runOperation(OperationWay way, ScriptedFormPort& port, ByteStream& stream,
                         ByteSink& sink) {
    FormWording events(port);
    const auto password = [&] { return LockedText(std::string(port.password)); };
    switch (way) {
        case OperationWay::EncryptFile:
            EncryptOperation(port, cheapestSettings()).run();
            return;
        case OperationWay::EncryptPipe: {
            const auto [output, existing] = outputKnownBefore(port, ENCRYPTED_PREFIX);
            encryptStreamTo(stream, output, existing, password(), cheapestSettings(), events);
            return;
        }
        case OperationWay::DecryptAfterCheck:
            DecryptOperation(port, cheapestSettings()).run();
            return;
        case OperationWay::DecryptBeforeCheck: {
            const auto [output, existing] = outputKnownBefore(port, DECRYPTED_PREFIX);
            decryptFileTo(port.path, output, existing, password(), cheapestSettings(), nullptr,
                          events);
            return;
        }
        case OperationWay::Verify:
            verifyFile(port.path, password(), cheapestSettings(), nullptr, events);
            return;
        case OperationWay::DecryptIntoPipe:
            decryptToStream(port.path, sink, password(), cheapestSettings(), events);
            return;
    }
}
