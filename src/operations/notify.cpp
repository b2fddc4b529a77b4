#include "operations/notify.h"

static std::string kindTitle(MessageKind kind, const std::string& callerTitle) {
    switch (kind) {
        case MessageKind::Error:
            return "错误";
        case MessageKind::Success:
            return "成功";
        case MessageKind::Plain:
            break;
    }
    return callerTitle;
}

void notify(FormPort& port, const std::string& text, MessageKind kind, const std::string& title) {
    port.showMessageBox(text, kind, kindTitle(kind, title));
}
