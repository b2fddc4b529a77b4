#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"

namespace {

// The build gives the Linux path of morvane.exe; Wine shows the Linux root as Z:.
std::wstring programPath() {
    std::wstring path = L"Z:" + widen(MORVANE_EXE);
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

class VersionBlock {
  public:
    explicit VersionBlock(const std::wstring& file) {
        const DWORD size = GetFileVersionInfoSizeW(file.c_str(), nullptr);
        data_.resize(size);
        if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, data_.data())) data_.clear();
    }
    bool present() const { return !data_.empty(); }

    std::optional<std::pair<const void*, UINT>> value(const wchar_t* path) {
        void* found = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(data_.data(), path, &found, &length)) return std::nullopt;
        return std::make_pair(found, length);
    }
    std::string text(const wchar_t* name) {
        const auto found = value((std::wstring(L"\\StringFileInfo\\080404b0\\") + name).c_str());
        if (!found || found->second == 0) return {};
        return narrow(static_cast<const wchar_t*>(found->first));
    }

  private:
    std::vector<unsigned char> data_;
};

TEST(ResourcesTest, VersionBlockIsChinesePrcUnicodeWithItsTexts) {
    VersionBlock block(programPath());
    ASSERT_TRUE(block.present());
    const auto translation = block.value(L"\\VarFileInfo\\Translation");
    ASSERT_TRUE(translation);
    ASSERT_EQ(translation->second, 4u);
    const auto* languageAndCodePage = static_cast<const WORD*>(translation->first);
    EXPECT_EQ(languageAndCodePage[0], 0x0804);
    EXPECT_EQ(languageAndCodePage[1], 1200);

    const auto fixed = block.value(L"\\");
    ASSERT_TRUE(fixed);
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed->first);
    EXPECT_EQ(info->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(info->dwFileVersionLS, 0u);
    EXPECT_EQ(info->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(info->dwProductVersionLS, 0u);

    EXPECT_EQ(block.text(L"FileDescription"), "可加密任意文件");
    EXPECT_EQ(block.text(L"ProductName"), "Morvane");
}

struct ModuleTraits {
    using Handle = HMODULE;
    static Handle invalid() { return nullptr; }
    static void close(Handle module) { FreeLibrary(module); }
};

std::optional<std::vector<unsigned char>> resource(HMODULE module, const wchar_t* name,
                                                   const wchar_t* type) {
    const HRSRC found = FindResourceW(module, name, type);
    if (found == nullptr) return std::nullopt;
    const auto* bytes =
        static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
    return std::vector<unsigned char>(bytes, bytes + SizeofResource(module, found));
}

class ResourceFileTest : public ::testing::Test {
  protected:
    UniqueHandle<ModuleTraits> program_{LoadLibraryExW(
        programPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)};
};

// An icon group: a 6-byte header, then a 14-byte entry per image (width,
// height, colours, reserved, planes, bits per pixel, size, image id).
TEST_F(ResourceFileTest, IconHasImagesOf16_32And48PixelsAt32Bits) {
    ASSERT_TRUE(program_);
    const auto group = resource(program_.get(), MAKEINTRESOURCEW(1), RT_GROUP_ICON);
    ASSERT_TRUE(group);
    ASSERT_GE(group->size(), 6u);
    const std::size_t count = (*group)[4] | ((*group)[5] << 8);
    ASSERT_EQ(group->size(), 6 + 14 * count);
    std::set<int> sizes;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* entry = group->data() + 6 + 14 * i;
        EXPECT_EQ(entry[0], entry[1]) << "square images";
        EXPECT_EQ(entry[6] | (entry[7] << 8), 32) << "bits per pixel";
        sizes.insert(entry[0]);
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 32, 48}));
    const HICON large =
        static_cast<HICON>(LoadImageW(program_.get(), MAKEINTRESOURCEW(1), IMAGE_ICON, 48, 48, 0));
    EXPECT_NE(large, nullptr);
    if (large != nullptr) DestroyIcon(large);
}

TEST_F(ResourceFileTest, ManifestAsksForCommonControls6AndPerMonitorDpi) {
    ASSERT_TRUE(program_);
    const auto manifest = resource(program_.get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_TRUE(manifest);
    const std::string text(manifest->begin(), manifest->end());
    EXPECT_NE(text.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos);
    EXPECT_NE(text.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(text.find(">PerMonitorV2<"), std::string::npos);
}

}  // namespace
