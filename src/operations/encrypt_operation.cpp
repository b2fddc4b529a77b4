#include "operations/encrypt_operation.h"

#include "container/container_writer.h"
#include "container/data_digest.h"
#include "container/seal_file.h"
#include "operations/agreed_target.h"
#include "operations/lack_of_resources.h"
#include "operations/notify.h"
#include "operations/operation_progress.h"
#include "operations/path_parts.h"
#include "operations/program_title.h"
#include "operations/temporary_output.h"
#include "platform/files.h"
#include "platform/locked_text.h"
#include "platform/path_kind.h"

namespace {

// What is wrong with the typed password and its confirmation, if anything.
// The copies that the port hands out for the checks are taken into locked
// memory at once, or they would go back to the heap still holding the
// password.
const char* passwordProblem(FormPort& port) {
    const LockedText password(port.passwordText());
    const LockedText confirm(port.confirmText());
    if (password.empty()) return "请输入密码！";
    if (password != confirm) return "对不起，两次密码不一致！";
    return nullptr;
}

}  // namespace

void EncryptOperation::run() {
    runReportingLackOfResources(port_, "读取指定文件失败！", [this] { encrypt(); });
}

void EncryptOperation::encrypt() {
    const std::string path = port_.pathText();
    const auto fail = [this](const char* message) { notify(port_, message, MessageKind::Error); };

    if (const char* problem = passwordProblem(port_)) return fail(problem);
    // A folder is no file, so no file of that name exists. Any other thing
    // the name holds, a pipe or a device too, exists; what is not a file
    // fails when it is opened, without waiting on it.
    if (pathKind(path) == PathKind::Missing || leadsToFolder(path)) {
        return fail("指定文件不存在！");
    }

    const std::optional<std::string> output =
        port_.runSaveDialog(savePreset(path, ENCRYPTED_PREFIX));
    if (!output) return;
    const std::optional<ExistingTarget> existing = agreedTarget(*output);
    if (!existing) return fail("创建加密文件失败！");

    LockedText password(port_.passwordText());
    const LockedText passwordDigest(dataDigest(password.bytes()));

    OperationProgress progress(port_);
    const auto failWith = [&](const char* message) {
        progress.failed();
        fail(message);
    };
    std::optional<InputFile> input = InputFile::open(path);
    if (!input) return failWith("读取指定文件失败！");
    // The output may be the input itself: that is safe, as the output
    // replaces its target only when it is committed.
    std::optional<ReplacingFile> file = createTemporaryOutput(*output);
    if (!file) return failWith("创建加密文件失败！");
    ContainerWriter writer(*file);
    if (!writer.start(password.view(), cost_)) return failWith("创建加密文件失败！");
    // The keys are derived and the digest is made: nothing needs the password
    // while the file is sealed.
    password.wipe();

    port_.setTitle("正在加密");
    const SealOutcome sealed =
        sealFile(*input, writer, passwordDigest.view(), progress.of(input->size()));
    input.reset();  // closed before a file of its name may be replaced
    const bool written = sealed == SealOutcome::Sealed && file->commit(*output, *existing);
    port_.setTitle(PROGRAM_TITLE);
    if (sealed == SealOutcome::InputFailed) return failWith("读取指定文件失败！");
    if (!written) return failWith("创建加密文件失败！");

    progress.end();
    port_.setPathText(*output);
    notify(port_, "创建加密文件“" + *output + "”成功！", MessageKind::Success);
}
