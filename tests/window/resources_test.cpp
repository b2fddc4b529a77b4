#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "built_path_win32.h"
#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"

namespace {

// What the two programs' resources have in common, and what is each one's own.
struct Program {
    const char* linuxPath;
    std::string description;
    std::string fileName;
    // The Windows settings of its manifest, by namespace and name.
    std::map<std::pair<std::wstring, std::wstring>, std::string> settings;
};

const wchar_t* const SETTINGS_2005 = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
const wchar_t* const SETTINGS_2016 = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";
const wchar_t* const SETTINGS_2019 = L"http://schemas.microsoft.com/SMI/2019/WindowsSettings";

const Program PROGRAMS[] = {
    {MORVANE_EXE,
     "可加密任意文件",
     "morvane.exe",
     {{{SETTINGS_2005, L"dpiAware"}, "true/pm"},
      {{SETTINGS_2016, L"dpiAwareness"}, "PerMonitorV2"},
      {{SETTINGS_2016, L"longPathAware"}, "true"}}},
    // A console program has no controls and no DPI of its own; its text
    // reaches Windows as UTF-8.
    {MORVANE_CLI,
     "在命令行加密和解密任意文件",
     "morvane-cli.exe",
     {{{SETTINGS_2016, L"longPathAware"}, "true"}, {{SETTINGS_2019, L"activeCodePage"}, "UTF-8"}}},
};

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

void expectVersionBlock(const Program& program) {
    VersionBlock block(builtWindowsPath(program.linuxPath));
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

    EXPECT_EQ(block.text(L"FileDescription"), program.description);
    EXPECT_EQ(block.text(L"ProductName"), "Morvane");
    EXPECT_EQ(block.text(L"OriginalFilename"), program.fileName);
    EXPECT_EQ(block.text(L"FileVersion"), MORVANE_PROJECT_VERSION);
}

TEST(ResourcesTest, VersionBlocksAreChinesePrcUnicodeWithTheirTextsAndTheOneVersion) {
    for (const Program& program : PROGRAMS) {
        SCOPED_TRACE(program.fileName);
        expectVersionBlock(program);
    }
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
    UniqueHandle<ModuleTraits> program_{
        LoadLibraryExW(builtWindowsPath(MORVANE_EXE).c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)};
};

// The side of a loaded icon's colour image.
int iconSide(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth == bitmap.bmHeight ? bitmap.bmWidth : 0;
}

const unsigned char PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The small icon at 100, 125, 150 and 200 % (16 to 32), the large one
// likewise (32 to 64), and Explorer's largest view: each size that Windows
// asks for there is an image of its own, not a neighbour scaled. An icon
// group is a 6-byte header, then a 14-byte entry per image (width, height
// with 0 for 256, colours, reserved, planes, bits per pixel, size, image id);
// each image is a DIB (its BITMAPINFOHEADER first) or, the 256 pixel one, a
// PNG, as Windows keeps that size.
TEST_F(ResourceFileTest, IconHasAnImageOfEachSizeAt32BitsAndTheLargestAsPng) {
    ASSERT_TRUE(program_);
    const auto group = resource(program_.get(), MAKEINTRESOURCEW(1), RT_GROUP_ICON);
    ASSERT_TRUE(group);
    ASSERT_GE(group->size(), 6u);
    const std::size_t count = (*group)[4] | ((*group)[5] << 8);
    ASSERT_EQ(group->size(), 6 + 14 * count);
    std::set<int> sizes;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* entry = group->data() + 6 + 14 * i;
        const int side = entry[0] == 0 ? 256 : entry[0];
        SCOPED_TRACE(side);
        EXPECT_EQ(entry[0], entry[1]) << "square images";
        EXPECT_EQ(entry[6] | (entry[7] << 8), 32) << "bits per pixel";
        sizes.insert(side);
        const auto image =
            resource(program_.get(), MAKEINTRESOURCEW(entry[12] | (entry[13] << 8)), RT_ICON);
        ASSERT_TRUE(image);
        ASSERT_GE(image->size(), 40u);
        const bool isPng =
            std::equal(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE), image->begin());
        EXPECT_EQ(isPng, side == 256);
        if (!isPng) {
            BITMAPINFOHEADER header;
            std::memcpy(&header, image->data(), sizeof(header));
            EXPECT_EQ(header.biSize, sizeof(header));
            EXPECT_EQ(header.biWidth, side);
            // The colour image and the mask, one above the other.
            EXPECT_EQ(header.biHeight, 2 * side);
            EXPECT_EQ(header.biBitCount, 32);
        }
        const HICON icon = static_cast<HICON>(
            LoadImageW(program_.get(), MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, 0));
        EXPECT_EQ(iconSide(icon), side) << "the system made no icon of this size from it";
        if (icon != nullptr) DestroyIcon(icon);
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 20, 24, 32, 40, 48, 64, 256}));
}

TEST_F(ResourceFileTest, ManifestAsksForCommonControls6AndPerMonitorDpi) {
    ASSERT_TRUE(program_);
    const auto manifest = resource(program_.get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_TRUE(manifest);
    const std::string text(manifest->begin(), manifest->end());
    EXPECT_NE(text.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos);
    EXPECT_NE(text.find(">PerMonitorV2<"), std::string::npos);
}

struct ActivationContextTraits {
    using Handle = HANDLE;
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
    static void close(Handle context) { ReleaseActCtx(context); }
};
using UniqueActivationContext = UniqueHandle<ActivationContextTraits>;

// The manifest as the system reads it: an element in the wrong section or
// namespace, which Windows passes over without a word, is missing here too.
UniqueActivationContext programContext(const char* linuxPath) {
    const std::wstring path = builtWindowsPath(linuxPath);
    ACTCTXW request{};
    request.cbSize = sizeof(request);
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = path.c_str();
    request.lpResourceName = MAKEINTRESOURCEW(1);
    return UniqueActivationContext(CreateActCtxW(&request));
}

// The layout Microsoft documents; this mingw-w64's winnt.h still lacks
// MaxVersionTested.
struct CompatibilityElement {
    GUID id;
    ACTCTX_COMPATIBILITY_ELEMENT_TYPE type;
    ULONGLONG maxVersionTested;
};
struct CompatibilityInformation {
    DWORD elementCount;
    CompatibilityElement first;
};

std::string guidText(const GUID& id) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}",
                  static_cast<unsigned long>(id.Data1), id.Data2, id.Data3, id.Data4[0],
                  id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6],
                  id.Data4[7]);
    return text;
}

// The Windows versions the compatibility section names, by the names
// Microsoft gives their ids.
std::set<std::string> supportedWindows(HANDLE context) {
    const std::map<std::string, std::string> versions = {
        {"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "Windows 10 and 11"},
        {"{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "Windows 8.1"},
        {"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "Windows 8"},
        {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "Windows 7"},
        {"{e2011457-1546-43c5-a5fe-008deee3d3f0}", "Windows Vista"},
    };
    std::vector<CompatibilityElement> buffer(16);
    SIZE_T size = 0;
    if (!QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext,
                      buffer.data(), buffer.size() * sizeof(CompatibilityElement), &size)) {
        ADD_FAILURE() << "QueryActCtxW failed: " << GetLastError();
        return {};
    }
    const auto* information = reinterpret_cast<const CompatibilityInformation*>(buffer.data());
    const DWORD count = information->elementCount;
    EXPECT_EQ(size,
              offsetof(CompatibilityInformation, first) + count * sizeof(CompatibilityElement))
        << "the elements are not laid out as documented";
    std::set<std::string> names;
    for (DWORD i = 0; i < count; ++i) {
        const CompatibilityElement& element = (&information->first)[i];
        if (element.type != ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS) continue;
        const auto known = versions.find(guidText(element.id));
        names.insert(known == versions.end() ? "unknown " + guidText(element.id) : known->second);
    }
    return names;
}

ACTCTX_REQUESTED_RUN_LEVEL runLevel(HANDLE context) {
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION information{};
    SIZE_T size = 0;
    if (!QueryActCtxW(0, context, nullptr, RunlevelInformationInActivationContext, &information,
                      sizeof information, &size)) {
        return ACTCTX_RUN_LEVEL_UNSPECIFIED;
    }
    return information.RunLevel;
}

std::optional<std::string> windowsSetting(HANDLE context, const wchar_t* settingsNamespace,
                                          const wchar_t* name) {
    wchar_t value[64] = {};
    SIZE_T written = 0;
    if (!QueryActCtxSettingsW(0, context, settingsNamespace, name, value, std::size(value),
                              &written)) {
        return std::nullopt;
    }
    return narrow(value);
}

// Read through the system's own reading of the manifest; the run level
// there is the one Windows runs the program at.
TEST(ManifestTest, NamesWindows7To11AsksForNoElevationAndDeclaresItsWindowsSettings) {
    for (const Program& program : PROGRAMS) {
        SCOPED_TRACE(program.fileName);
        const UniqueActivationContext context = programContext(program.linuxPath);
        ASSERT_TRUE(context) << "no activation context from the manifest: " << GetLastError();

        EXPECT_EQ(
            supportedWindows(context.get()),
            (std::set<std::string>{"Windows 10 and 11", "Windows 8.1", "Windows 8", "Windows 7"}));
        EXPECT_EQ(runLevel(context.get()), ACTCTX_RUN_LEVEL_AS_INVOKER);
        for (const auto& [where, value] : program.settings) {
            SCOPED_TRACE(narrow(where.second));
            EXPECT_EQ(windowsSetting(context.get(), where.first.c_str(), where.second.c_str()),
                      value);
        }
    }
}

}  // namespace
