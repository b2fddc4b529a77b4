#include "decrypt_operation.h"

#include "notify.h"
#include "path_parts.h"
#include "platform/cipher_file.h"
#include "platform/data_digest.h"
#include "platform/files.h"
#include "record_layout.h"
#include "text_bytes.h"
#include "wipe.h"

static const char* openFailureMessage(OpenFailure failure) {
    switch (failure) {
        case OpenFailure::NotContainer:
            return "指定文件不是加密文件！";
        case OpenFailure::WrongPassword:
            return "不正确的密码！";
        default:
            return "打开指定加密文件失败！";
    }
}

void DecryptOperation::run() {
    const std::string path = port_.pathText();
    const auto fail = [this](const char* message) { notify(port_, message, MessageKind::Error); };
    // A stream that does not authenticate was altered, cut short or extended.
    const auto tampered = [&](CipherFile& file) {
        fail("文件已经被非法篡改！");
        (void)file.close();
        port_.setTitle("Morvane");
    };

    std::string password = port_.passwordText();
    const WipeOnExit wipePassword(password);
    if (password.empty()) return fail("请输入密码！");

    CipherFile::Opened opened = CipherFile::open(path, FileMode::Read, password);
    if (!opened.file) return fail(openFailureMessage(opened.failure));
    CipherFile& file = *opened.file;

    const std::optional<std::int32_t> magic = file.readInt32();
    if (!magic) return tampered(file);
    if (*magic != FILE_MAGIC) {
        fail("指定文件不是加密文件！");
        (void)file.close();
        return;
    }
    const std::optional<std::string> storedPasswordDigest = file.readText(DIGEST_LENGTH);
    if (!storedPasswordDigest) return tampered(file);
    if (*storedPasswordDigest != dataDigest(textBytes(password))) {
        fail("不正确的密码！");
        (void)file.close();
        return;
    }

    port_.setTitle("正在校验数据");
    const std::optional<std::string> storedDataDigest = file.readText(DIGEST_LENGTH);
    const std::optional<Bytes> data = storedDataDigest ? file.readBlock() : std::nullopt;
    if (!data || dataDigest(*data) != *storedDataDigest) return tampered(file);
    (void)file.close();

    const std::optional<std::string> output =
        port_.runSaveDialog(savePreset(path, DECRYPTED_PREFIX));
    if (!output) {
        port_.setTitle("Morvane");
        return;
    }
    port_.setTitle("正在解密");
    const bool written = writeWholeFile(*output, *data);
    port_.setTitle("Morvane");
    if (!written) return fail("创建解密文件失败！");

    port_.setPathText(*output);
    notify(port_, "创建解密文件“" + *output + "”成功！", MessageKind::Success);
}
