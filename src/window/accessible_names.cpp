#include "window/accessible_names.h"

#include <oleacc.h>

#include "platform/system_libraries_win32.h"
#include "platform/wide_text_win32.h"

AccessibleNames::AccessibleNames() {
    // The annotation service lives in oleacc, which is no KnownDLL: loaded
    // from System32 first, it is the one that COM then finds loaded.
    (void)systemLibrary(OLEACC_DLL);
    void* made = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IAccPropServices, &made))) {
        services_ = static_cast<IAccPropServices*>(made);
    }
}

AccessibleNames::~AccessibleNames() {
    if (services_ != nullptr) services_->Release();
}

void AccessibleNames::name(HWND control, const std::string& name) {
    if (services_ == nullptr) return;
    (void)services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                    PROPID_ACC_NAME, widen(name).c_str());
}

void AccessibleNames::forget(HWND control) {
    if (services_ == nullptr) return;
    (void)services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                    &PROPID_ACC_NAME, 1);
}
