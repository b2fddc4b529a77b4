#include "encrypt_operation.h"

#include <future>

#include "notify.h"
#include "path_parts.h"
#include "platform/data_digest.h"
#include "platform/files.h"
#include "record_layout.h"
#include "text_bytes.h"
#include "wipe.h"

namespace {

struct DigestedFile {
    Bytes bytes;
    std::string digest;
};

std::optional<DigestedFile> readAndDigest(const std::string& path) {
    std::optional<Bytes> bytes = readWholeFile(path);
    if (!bytes) return std::nullopt;
    std::string digest = dataDigest(*bytes);
    return DigestedFile{std::move(*bytes), std::move(digest)};
}

// What is wrong with the typed password and its confirmation, if anything.
// The copies that the port hands out for the checks are wiped here, or they
// would go back to the heap still holding the password.
const char* passwordProblem(FormPort& port) {
    std::string password = port.passwordText();
    const WipeOnExit wipePassword(password);
    std::string confirm = port.confirmText();
    const WipeOnExit wipeConfirm(confirm);
    if (password.empty()) return "请输入密码！";
    if (password != confirm) return "对不起，两次密码不一致！";
    return nullptr;
}

}  // namespace

void EncryptOperation::run() {
    const std::string path = port_.pathText();
    const auto fail = [this](const char* message) { notify(port_, message, MessageKind::Error); };

    if (const char* problem = passwordProblem(port_)) return fail(problem);
    if (!fileExists(path)) return fail("指定文件不存在！");

    const std::optional<std::string> output =
        port_.runSaveDialog(savePreset(path, ENCRYPTED_PREFIX));
    if (!output) return;

    std::string password = port_.passwordText();
    const WipeOnExit wipePassword(password);
    const std::string passwordDigest = dataDigest(textBytes(password));

    // The key derivation keeps one core busy for about a second; the input is
    // read and digested on the others meanwhile. The output may be the input
    // itself: that is safe, as the output replaces its target only at close.
    std::future<std::optional<DigestedFile>> input =
        std::async(std::launch::async, readAndDigest, path);
    CipherFile::Opened opened = CipherFile::open(*output, FileMode::Rewrite, password, cost_);
    const std::optional<DigestedFile> data = input.get();
    if (!data) return fail("读取指定文件失败！");
    if (!opened.file) return fail("创建加密文件失败！");
    CipherFile& file = *opened.file;

    port_.setTitle("正在加密");
    file.writeInt32(FILE_MAGIC);
    file.writeText(passwordDigest);
    file.writeText(data->digest);
    file.writeBlock(data->bytes);
    const bool written = file.close();
    port_.setTitle("Morvane");
    if (!written) return fail("创建加密文件失败！");

    port_.setPathText(*output);
    notify(port_, "创建加密文件“" + *output + "”成功！", MessageKind::Success);
}
