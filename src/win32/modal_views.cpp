#include "win32/modal_views.hpp"

namespace quorvel::win32 {

// Each window's view file gives a Show function (declared beside its view);
// the table names every one that is built.
ModalViews NativeModalViews() {
    ModalViews views;
    return views;
}

}  // namespace quorvel::win32
