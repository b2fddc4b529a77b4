#include "window/taskbar_button.h"

TaskbarButton::~TaskbarButton() {
    if (list_) list_->Release();
}

void TaskbarButton::show(HWND window, const Progress& progress) {
    // Made when first needed: the button exists by then, and a program that
    // never works on a file never loads the shell's object.
    if (!triedToMake_) {
        triedToMake_ = true;
        void* made = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_ITaskbarList3, &made))) {
            list_ = static_cast<ITaskbarList3*>(made);
            if (FAILED(list_->HrInit())) {
                list_->Release();
                list_ = nullptr;
            }
        }
    }
    if (!list_) return;
    switch (progress.state) {
        case Progress::State::None:
            list_->SetProgressState(window, TBPF_NOPROGRESS);
            valueShown_ = false;
            break;
        case Progress::State::Unknown:
            list_->SetProgressState(window, TBPF_INDETERMINATE);
            break;
        case Progress::State::Partial:
            list_->SetProgressState(window, TBPF_NORMAL);
            list_->SetProgressValue(window, progress.done, progress.total);
            valueShown_ = true;
            break;
        case Progress::State::Failed:
            // A failure before any data was done shows a whole red bar.
            if (!valueShown_) list_->SetProgressValue(window, 1, 1);
            list_->SetProgressState(window, TBPF_ERROR);
            break;
    }
}
