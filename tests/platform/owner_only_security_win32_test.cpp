#include "platform/owner_only_security_win32.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

// The descriptor that a temporary file is made with, as it is built: Wine
// keeps no inheritance protection on a file, so a file made with it would
// not show whether the folder's access could still reach the file. It
// makes the process's user the owner, lets that user alone in, and takes
// nothing from the folder: its one entry is the user's, and its access
// list is protected from the entries that the folder passes on.
TEST(OwnerOnlySecurity, LetsTheUserAloneInAndTakesNothingFromTheFolder) {
    const ProcessUser user;
    ASSERT_NE(user.sid(), nullptr);
    std::optional<OwnerOnlySecurity> security = OwnerOnlySecurity::make();
    ASSERT_TRUE(security);
    // Moved, as it is on its way to the file it is for.
    OwnerOnlySecurity moved = std::move(*security);
    const PSECURITY_DESCRIPTOR descriptor = moved.descriptor();
    ASSERT_TRUE(IsValidSecurityDescriptor(descriptor));

    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(GetSecurityDescriptorControl(descriptor, &control, &revision));
    EXPECT_TRUE(control & SE_DACL_PRESENT);
    EXPECT_TRUE(control & SE_DACL_PROTECTED) << "the folder's inherited entries would apply";
    EXPECT_FALSE(control & SE_DACL_DEFAULTED);

    PSID owner = nullptr;
    BOOL ownerDefaulted = TRUE;
    ASSERT_TRUE(GetSecurityDescriptorOwner(descriptor, &owner, &ownerDefaulted));
    ASSERT_NE(owner, nullptr);
    EXPECT_TRUE(EqualSid(owner, user.sid()));
    EXPECT_FALSE(ownerDefaulted);

    BOOL present = FALSE;
    BOOL listDefaulted = TRUE;
    ACL* list = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &list, &listDefaulted));
    ASSERT_TRUE(present);
    // A null list would let everyone in.
    ASSERT_NE(list, nullptr);
    ACL_SIZE_INFORMATION size{};
    ASSERT_TRUE(GetAclInformation(list, &size, sizeof size, AclSizeInformation));
    ASSERT_EQ(size.AceCount, 1u);
    void* entry = nullptr;
    ASSERT_TRUE(GetAce(list, 0, &entry));
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
    EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    EXPECT_EQ(allowed->Header.AceFlags, 0);
    EXPECT_EQ(allowed->Mask, static_cast<ACCESS_MASK>(FILE_ALL_ACCESS));
    EXPECT_TRUE(EqualSid(const_cast<DWORD*>(&allowed->SidStart), user.sid()));
}

}  // namespace
