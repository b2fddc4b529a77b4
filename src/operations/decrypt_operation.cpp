#include "operations/decrypt_operation.h"

#include "container/container_reader.h"
#include "container/data_digest.h"
#include "container/open_data.h"
#include "operations/agreed_target.h"
#include "operations/lack_of_resources.h"
#include "operations/notify.h"
#include "operations/operation_progress.h"
#include "operations/path_parts.h"
#include "operations/program_title.h"
#include "operations/temporary_output.h"
#include "platform/files.h"
#include "platform/locked_text.h"

namespace {

const char* openFailureMessage(OpenFailure failure) {
    switch (failure) {
        case OpenFailure::NotContainer:
            return "指定文件不是加密文件！";
        case OpenFailure::WrongPassword:
            return "不正确的密码！";
        default:
            return "打开指定加密文件失败！";
    }
}

const char* dataFailureMessage(DataCheck check) {
    return check == DataCheck::Unreadable ? "打开指定加密文件失败！" : "文件已经被非法篡改！";
}

}  // namespace

void DecryptOperation::run() {
    runReportingLackOfResources(port_, "打开指定加密文件失败！", [this] { decrypt(); });
}

void DecryptOperation::decrypt() {
    const std::string path = port_.pathText();
    const auto fail = [this](const char* message) { notify(port_, message, MessageKind::Error); };

    LockedText password(port_.passwordText());
    if (password.empty()) return fail("请输入密码！");

    OperationProgress progress(port_);
    const auto failWith = [&](const char* message) {
        progress.failed();
        fail(message);
    };
    // Ends a check that failed after the title said so.
    const auto failChecking = [&](const char* message) {
        failWith(message);
        port_.setTitle(PROGRAM_TITLE);
    };

    ContainerReader reader;
    const OpenFailure failure = reader.open(path, password.view());
    if (failure != OpenFailure::None) return failWith(openFailureMessage(failure));
    RecordsHead head;
    const SegmentRead first = readRecordsHead(reader, head);
    if (first == SegmentRead::Unreadable) return failWith("打开指定加密文件失败！");
    if (first == SegmentRead::Unauthentic || !head.magic) {
        return failChecking("文件已经被非法篡改！");
    }
    if (*head.magic != FILE_MAGIC) return failWith("指定文件不是加密文件！");
    if (!head.passwordDigest) return failChecking("文件已经被非法篡改！");
    if (*head.passwordDigest != LockedText(dataDigest(password.bytes())).view()) {
        return failWith("不正确的密码！");
    }
    // The keys are derived and the digests agree: nothing needs the password
    // or its digest again, and neither is held while the dialog is open.
    password.wipe();
    head.forgetPasswordDigest();

    port_.setTitle("正在校验数据");
    if (!head.dataDigest || !head.dataFills(reader.layout()->streamSize())) {
        return failChecking("文件已经被非法篡改！");
    }
    if (chosen_ != OutputChosen::BeforeCheck) {
        const OpenedData checked = openData(reader, head, nullptr, progress.of(*head.dataLength));
        if (checked.check != DataCheck::Sound) {
            return failChecking(dataFailureMessage(checked.check));
        }
        reader.close();
        progress.end();
    }
    if (chosen_ == OutputChosen::Never) {
        port_.setTitle(PROGRAM_TITLE);
        notify(port_, "校验加密文件“" + path + "”成功！", MessageKind::Success);
        return;
    }

    const std::optional<std::string> output =
        port_.runSaveDialog(savePreset(path, DECRYPTED_PREFIX));
    if (!output) {
        port_.setTitle(PROGRAM_TITLE);
        return;
    }
    const std::optional<ExistingTarget> existing = agreedTarget(*output);
    if (!existing) {
        port_.setTitle(PROGRAM_TITLE);
        return failWith("创建解密文件失败！");
    }
    port_.setTitle("正在解密");
    const char* failed = decryptInto(reader, head, *output, *existing, progress);
    port_.setTitle(PROGRAM_TITLE);
    if (failed) return failWith(failed);

    progress.end();
    port_.setPathText(*output);
    notify(port_, "创建解密文件“" + *output + "”成功！", MessageKind::Success);
}

// Decrypted only into the output's own folder, and put in place only once
// the data proved sound on the way.
const char* DecryptOperation::decryptInto(ContainerReader& reader, const RecordsHead& head,
                                          const std::string& output, ExistingTarget existing,
                                          OperationProgress& progress) {
    if (chosen_ == OutputChosen::AfterCheck) {
        // The container may have been replaced or altered while the dialog
        // was open: this reading must prove the data sound again.
        const SegmentRead again = reader.reopen();
        if (again == SegmentRead::Unreadable) return "打开指定加密文件失败！";
        if (again == SegmentRead::Unauthentic) return "文件已经被非法篡改！";
    }
    std::optional<ReplacingFile> file = createTemporaryOutput(output);
    // Data not checked yet is read even where no output can be begun: what
    // is wrong with the file is said before what is wrong with the output.
    if (!file && chosen_ == OutputChosen::AfterCheck) return "创建解密文件失败！";
    const OpenedData opened =
        openData(reader, head, file ? &*file : nullptr, progress.of(*head.dataLength));
    reader.close();
    if (opened.check != DataCheck::Sound) return dataFailureMessage(opened.check);
    if (!file || !opened.written || !file->commit(output, existing)) return "创建解密文件失败！";
    return nullptr;
}
