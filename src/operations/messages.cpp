#include "operations/messages.h"

#include "operations/program_title.h"

const char* failureMessage(Failure failure) {
    switch (failure) {
        case Failure::EmptyPassword:
            return "请输入密码！";
        case Failure::PasswordsDiffer:
            return "对不起，两次密码不一致！";
        case Failure::InputMissing:
            return "指定文件不存在！";
        case Failure::InputUnreadable:
            return "读取指定文件失败！";
        case Failure::EncryptedFileNotCreated:
            return "创建加密文件失败！";
        case Failure::ContainerUnreadable:
            return "打开指定加密文件失败！";
        case Failure::NotContainer:
            return "指定文件不是加密文件！";
        case Failure::WrongPassword:
            return "不正确的密码！";
        case Failure::Tampered:
            return "文件已经被非法篡改！";
        case Failure::DecryptedFileNotCreated:
            return "创建解密文件失败！";
    }
    return "";
}

Failure containerFailure(Verdict verdict) {
    switch (verdict) {
        case Verdict::NotContainer:
            return Failure::NotContainer;
        case Verdict::WrongPassword:
            return Failure::WrongPassword;
        case Verdict::Tampered:
            return Failure::Tampered;
        case Verdict::Sound:
        case Verdict::Unreadable:
            break;
    }
    return Failure::ContainerUnreadable;
}

std::string encryptedMessage(const std::string& output) {
    return "创建加密文件“" + output + "”成功！";
}

std::string decryptedMessage(const std::string& output) {
    return "创建解密文件“" + output + "”成功！";
}

std::string verifiedMessage(const std::string& file) {
    return "校验加密文件“" + file + "”成功！";
}

std::string successMessage(const Succeeded& succeeded) {
    switch (succeeded.work) {
        case Succeeded::Work::Encrypted:
            return encryptedMessage(succeeded.file);
        case Succeeded::Work::Decrypted:
            return decryptedMessage(succeeded.file);
        case Succeeded::Work::Verified:
            break;
    }
    return verifiedMessage(succeeded.file);
}

const std::string& stageTitle(Stage stage) {
    switch (stage) {
        case Stage::Checking:
            return CHECKING_TITLE;
        case Stage::Encrypting:
            return ENCRYPTING_TITLE;
        case Stage::Decrypting:
            return DECRYPTING_TITLE;
        case Stage::Done:
            break;
    }
    return PROGRAM_TITLE;
}
