// The checker's window, the "File Checker", as a window of the system's
// own for a windowed caller: it shows the fields of a TTravikForm, routes
// the clicks to its handlers and closes when the form has its result. It is
// modal over the window the caller has active, and follows the DPI of the
// monitor it stands on.
#pragma once

#include "library/checker/travik_presenter.hpp"

namespace quorvel::win32 {

class NativeTravikPresenter : public travik::TravikPresenter {
public:
    // Where the window cannot be made (no desktop), the form is shown the
    // console's way instead.
    void ShowModal(travik::TTravikForm& form) override;
};

}  // namespace quorvel::win32
