#include "library/win32/native_ui.hpp"

#include <windows.h>

#include "common/platform.hpp"

namespace quorvel::win32 {

namespace {

UINT IconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Error: return MB_ICONERROR;
        case MessageKind::Warning: return MB_ICONWARNING;
        case MessageKind::Information: return MB_ICONINFORMATION;
        case MessageKind::Confirmation: return MB_ICONQUESTION;
    }
    return 0;
}

UINT ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok: return MB_OK;
        case MessageButtons::YesNo: return MB_YESNO;
        case MessageButtons::YesNoCancel: return MB_YESNOCANCEL;
    }
    return MB_OK;
}

}  // namespace

MessageAnswer NativeMessageUi::ShowMessageBox(const MessageRequest& box) {
    HWND owner = GetActiveWindow();
    // Without a window of the caller's to stand over, the box still keeps
    // the caller's other windows of this thread from being used meanwhile.
    const UINT modality = owner ? MB_APPLMODAL : MB_TASKMODAL;
    const int pressed = MessageBoxW(owner, WideFromAnsi(box.text).c_str(), WideFromAnsi(box.caption).c_str(),
                                    IconOf(box.kind) | ButtonsOf(box.buttons) | modality | MB_SETFOREGROUND);
    switch (pressed) {
        case IDOK: return MessageAnswer::Ok;
        case IDYES: return MessageAnswer::Yes;
        case IDNO: return MessageAnswer::No;
        case IDCANCEL: return MessageAnswer::Cancel;
        default: break;
    }
    // No box could be shown (no desktop to show it on): the console's
    // answer, with the message where a console caller would find it.
    return StandardErrorUi().ShowMessageBox(box);
}

}  // namespace quorvel::win32
