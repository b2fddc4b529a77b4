#pragma once

#include <windows.h>
// After <windows.h>, whose types it uses.
#include <oleacc.h>

#include <map>
#include <string>
#include <vector>

// Stands in for the system's annotation service in this thread's apartment
// while it lives: the window's request for the service gets this one, which
// keeps the names it is given, by control, and the requests it did not
// expect. Made after COM is started on the thread and gone before it ends.
class RecordedAnnotations final : public IAccPropServices {
  public:
    RecordedAnnotations() {
        registered_ = SUCCEEDED(CoRegisterClassObject(
            CLSID_AccPropServices, &factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_));
    }
    ~RecordedAnnotations() {
        if (registered_) CoRevokeClassObject(cookie_);
    }
    RecordedAnnotations(const RecordedAnnotations&) = delete;
    RecordedAnnotations& operator=(const RecordedAnnotations&) = delete;

    bool registered() const { return registered_; }
    // The name each control has now.
    std::map<HWND, std::wstring> names;
    // What was asked of the service but a control's own name.
    std::vector<std::string> unexpected;

    HRESULT WINAPI QueryInterface(REFIID id, void** object) override {
        if (id != IID_IUnknown && id != IID_IAccPropServices) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IAccPropServices*>(this);
        return S_OK;
    }
    // Owned by the test, which outlives every use.
    ULONG WINAPI AddRef() override { return 2; }
    ULONG WINAPI Release() override { return 1; }

    HRESULT WINAPI SetHwndPropStr(HWND window, DWORD object, DWORD child, MSAAPROPID property,
                                  LPCWSTR text) override {
        if (!isOwnName(object, child, property) || text == nullptr) {
            return refuse("SetHwndPropStr other than a control's own name");
        }
        names[window] = text;
        return S_OK;
    }
    HRESULT WINAPI SetHwndProp(HWND window, DWORD object, DWORD child, MSAAPROPID property,
                               VARIANT value) override {
        if (!isOwnName(object, child, property) || value.vt != VT_BSTR) {
            return refuse("SetHwndProp other than a control's own name");
        }
        names[window] = value.bstrVal;
        return S_OK;
    }
    HRESULT WINAPI ClearHwndProps(HWND window, DWORD object, DWORD child,
                                  const MSAAPROPID* properties, int count) override {
        for (int i = 0; i < count; ++i) {
            if (isOwnName(object, child, properties[i])) names.erase(window);
        }
        return S_OK;
    }

    HRESULT WINAPI SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override {
        return refuse("SetPropValue");
    }
    HRESULT WINAPI SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                 AnnoScope) override {
        return refuse("SetPropServer");
    }
    HRESULT WINAPI ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override {
        return refuse("ClearProps");
    }
    HRESULT WINAPI SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                     AnnoScope) override {
        return refuse("SetHwndPropServer");
    }
    HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override {
        return refuse("ComposeHwndIdentityString");
    }
    HRESULT WINAPI DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override {
        return refuse("DecomposeHwndIdentityString");
    }
    HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override {
        return refuse("SetHmenuProp");
    }
    HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override {
        return refuse("SetHmenuPropStr");
    }
    HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                      AnnoScope) override {
        return refuse("SetHmenuPropServer");
    }
    HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override {
        return refuse("ClearHmenuProps");
    }
    HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override {
        return refuse("ComposeHmenuIdentityString");
    }
    HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override {
        return refuse("DecomposeHmenuIdentityString");
    }

  private:
    static bool isOwnName(DWORD object, DWORD child, const MSAAPROPID& property) {
        return object == static_cast<DWORD>(OBJID_CLIENT) && child == CHILDID_SELF &&
               property == PROPID_ACC_NAME;
    }
    HRESULT refuse(const char* what) {
        unexpected.emplace_back(what);
        return E_INVALIDARG;
    }

    class Factory final : public IClassFactory {
      public:
        explicit Factory(RecordedAnnotations& service) : service_(service) {}
        HRESULT WINAPI QueryInterface(REFIID id, void** object) override {
            if (id != IID_IUnknown && id != IID_IClassFactory) {
                *object = nullptr;
                return E_NOINTERFACE;
            }
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        ULONG WINAPI AddRef() override { return 2; }
        ULONG WINAPI Release() override { return 1; }
        HRESULT WINAPI CreateInstance(IUnknown* outer, REFIID id, void** object) override {
            if (outer != nullptr) return CLASS_E_NOAGGREGATION;
            return service_.QueryInterface(id, object);
        }
        HRESULT WINAPI LockServer(BOOL) override { return S_OK; }

      private:
        RecordedAnnotations& service_;
    };

    Factory factory_{*this};
    DWORD cookie_ = 0;
    bool registered_ = false;
};
