#include "window/message_box_flags.h"

UINT messageBoxFlags(MessageKind kind) {
    switch (kind) {
        case MessageKind::Error:
            return MB_OK | MB_ICONERROR;
        case MessageKind::Success:
            return MB_OK | MB_ICONINFORMATION;
        case MessageKind::Plain:
            break;
    }
    return MB_OK;
}
