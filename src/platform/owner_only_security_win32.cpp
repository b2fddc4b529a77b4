#include "platform/owner_only_security_win32.h"

#include <aclapi.h>

#include "platform/unique_handle_win32.h"

ProcessUser::ProcessUser() {
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return;
    const UniqueKernelHandle token(opened);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    user_.resize(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, user_.data(), size, &size)) {
        user_.clear();
    }
}

PSID ProcessUser::sid() const {
    if (user_.empty()) return nullptr;
    return reinterpret_cast<const TOKEN_USER*>(user_.data())->User.Sid;
}

bool ownedByProcessUser(HANDLE file, const ProcessUser& user) {
    if (!user.sid()) return false;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR described = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                        nullptr, &described) != ERROR_SUCCESS) {
        return false;
    }
    const UniqueLocalMemory<PSECURITY_DESCRIPTOR> descriptor(described);
    return owner != nullptr && EqualSid(owner, user.sid());
}

std::optional<OwnerOnlySecurity> OwnerOnlySecurity::make() {
    OwnerOnlySecurity security;
    const PSID user = security.user_.sid();
    if (!user) return std::nullopt;
    const DWORD listSize = static_cast<DWORD>(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) -
                                              sizeof(DWORD) + GetLengthSid(user));
    security.accessList_.resize(listSize);
    auto* list = reinterpret_cast<ACL*>(security.accessList_.data());
    if (!InitializeAcl(list, listSize, ACL_REVISION) ||
        !AddAccessAllowedAce(list, ACL_REVISION, FILE_ALL_ACCESS, user) ||
        !InitializeSecurityDescriptor(&security.descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorOwner(&security.descriptor_, user, FALSE) ||
        !SetSecurityDescriptorDacl(&security.descriptor_, TRUE, list, FALSE) ||
        !SetSecurityDescriptorControl(&security.descriptor_, SE_DACL_PROTECTED,
                                      SE_DACL_PROTECTED)) {
        return std::nullopt;
    }
    return security;
}
