#include "library/win32/native_windows.hpp"

#include "library/win32/native_ui.hpp"
#include "library/win32/travik_dialog.hpp"

namespace quorvel::win32 {

// Function-local statics give one message UI and one checker presenter, built on first use and
// returned by reference.
UiPort& NativeUi() {
    static NativeMessageUi ui;
    return ui;
}

travik::TravikPresenter& NativePresenter() {
    static NativeTravikPresenter presenter;
    return presenter;
}

}  // namespace quorvel::win32
