// The names a screen reader reads for the window's controls. The window
// gives each its name through the system's annotation service; a stand-in
// for the service shows what the window asks of it, on any system. What a
// reader is told on this system comes from the system's own accessibility
// layer (AccessibleObjectFromWindow); Wine's service takes no annotation,
// so there it tells the names it derives from the captions and labels.
#include <gtest/gtest.h>
#include <windows.h>
// After <windows.h>, whose types it uses.
#include <oleacc.h>

#include <optional>
#include <string>

#include "platform/system_libraries_win32.h"
#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"
#include "window/control_ids.h"
#include "window/main_window_test.h"
#include "window/recorded_annotations.h"

namespace {

struct NamedControl {
    int id;
    // What it is for, in the captions' words: the window's name for it.
    const char* name;
    // What the system names it by without an annotation: a button's or a
    // label's caption, a box's label just before it; the path box and the
    // group box have nothing to be named by.
    const char* derived;
};

const NamedControl CONTROLS[] = {
    {ID_PATH_EDIT, "要加密或解密的文件", ""},
    {ID_BROWSE_BUTTON, "选择文件", "选择"},
    {ID_ENCRYPT_BUTTON, "加密文件", "加密"},
    {ID_DECRYPT_BUTTON, "解密文件", "解密"},
    {ID_ON_TOP_CHECK, "窗口置顶", "置顶"},
    {ID_ABOUT_BUTTON, "关于 Morvane", "关于"},
    {ID_PASSWORD_GROUP, "加密和解密所用的密码", ""},
    {ID_PASSWORD_LABEL, "密码", "密码："},
    {ID_PASSWORD_EDIT, "密码", "密码："},
    {ID_SHOW_CHECK, "查看密码", "查看密码"},
    {ID_CONFIRM_LABEL, "确认密码", "确认："},
    {ID_CONFIRM_EDIT, "确认密码", "确认："},
    {ID_REMEMBER_BUTTON, "记住密码", "记住密码"},
};

// COM on the test's thread, as the program has it on its UI thread.
class ComApartment {
  public:
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    bool started() const { return SUCCEEDED(result_); }

  private:
    HRESULT result_;
};

// Both made before the window, which asks for the service as it is made.
class AnnotatedNamesTest : public MainWindowTest {
  protected:
    std::optional<std::string> nameOf(int id) const {
        const auto found = annotations_.names.find(control(id));
        if (found == annotations_.names.end()) return std::nullopt;
        return narrow(found->second);
    }

    ComApartment apartment_;
    RecordedAnnotations annotations_;
};

TEST_F(AnnotatedNamesTest, EveryControlIsNamedForWhatItIsFor) {
    ASSERT_TRUE(apartment_.started());
    ASSERT_TRUE(annotations_.registered());
    for (const NamedControl& expected : CONTROLS) {
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(nameOf(expected.id), std::string(expected.name));
    }
    EXPECT_EQ(annotations_.names.size(), std::size(CONTROLS)) << "a name for no control";
    EXPECT_EQ(annotations_.unexpected, std::vector<std::string>{});
}

TEST_F(AnnotatedNamesTest, TheRememberButtonIsNamedAsItsCaptionSays) {
    for (const char* caption : {"删除密码", "记住密码"}) {
        click(ID_REMEMBER_BUTTON);
        ASSERT_EQ(textOf(ID_REMEMBER_BUTTON), caption);
        EXPECT_EQ(nameOf(ID_REMEMBER_BUTTON), std::string(caption));
    }
}

TEST_F(AnnotatedNamesTest, NamesAreTakenOffAsTheWindowGoes) {
    ASSERT_FALSE(annotations_.names.empty());
    window_.reset();
    EXPECT_EQ(annotations_.names.size(), 0u);
}

using AccessibleObjectFromWindowCall = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);

struct BstrTraits {
    using Handle = BSTR;
    static Handle invalid() { return nullptr; }
    static void close(Handle text) { SysFreeString(text); }
};

// The name the system's accessibility layer gives the window's own object
// (a control's, its client area), as a screen reader asks for it; empty for
// none, nothing when it gives no object.
std::optional<std::string> systemName(HWND window) {
    static const auto accessibleObjectFromWindow = lookUp<AccessibleObjectFromWindowCall>(
        systemLibrary(OLEACC_DLL), "AccessibleObjectFromWindow");
    if (accessibleObjectFromWindow == nullptr) return std::nullopt;
    void* made = nullptr;
    if (FAILED(accessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          &made))) {
        return std::nullopt;
    }
    auto* object = static_cast<IAccessible*>(made);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT result = object->get_accName(self, &name);
    object->Release();
    const UniqueHandle<BstrTraits> kept(name);
    if (FAILED(result)) return std::nullopt;
    return name == nullptr ? std::string() : narrow(name);
}

// Whether the system's service takes an annotation and its accessibility
// layer tells it, seen on a window of the test's own.
bool systemTellsAnnotatedNames() {
    void* made = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, &made))) {
        return false;
    }
    auto* services = static_cast<IAccPropServices*>(made);
    const HWND probe = CreateWindowExW(0, L"STATIC", L"caption", WS_POPUP, 0, 0, 10, 10, nullptr,
                                       nullptr, nullptr, nullptr);
    const bool told =
        SUCCEEDED(services->SetHwndPropStr(probe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                           PROPID_ACC_NAME, L"annotated")) &&
        systemName(probe) == "annotated";
    services->ClearHwndProps(probe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                             &PROPID_ACC_NAME, 1);
    services->Release();
    DestroyWindow(probe);
    return told;
}

class SystemNamesTest : public MainWindowTest {
  protected:
    ComApartment apartment_;
};

// Under Wine this shows what a reader gets there: each button and label by
// its caption and each password box by its label, which are created just
// before the box they name; the path box and the group box unnamed.
TEST_F(SystemNamesTest, AReaderIsToldTheWindowsNamesWhereTheSystemTakesThem) {
    ASSERT_TRUE(apartment_.started());
    const bool annotated = systemTellsAnnotatedNames();
    RecordProperty("system tells annotated names", annotated ? "yes" : "no");
    for (const NamedControl& expected : CONTROLS) {
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(systemName(control(expected.id)),
                  std::string(annotated ? expected.name : expected.derived));
    }
}

}  // namespace
