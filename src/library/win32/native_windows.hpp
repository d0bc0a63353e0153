// The windows Tolvane shows itself inside a windowed caller: the system's
// own message boxes and the checker's window.
#pragma once

#include "common/ui_port.hpp"
#include "library/checker/travik_presenter.hpp"

namespace quorvel::win32 {

// Both hold no state of their own; one pair serves every call.
UiPort& NativeUi();
travik::TravikPresenter& NativePresenter();

}  // namespace quorvel::win32
