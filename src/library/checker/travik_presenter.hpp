// Shows the checker's window modally. The Qt program draws a real window;
// the library's default, for callers without a window, prints the log to
// standard error and closes the way the exit button does.
#pragma once

#include "library/checker/travik_form.hpp"

namespace quorvel::travik {

class TravikPresenter {
public:
    virtual ~TravikPresenter() = default;
    // Shows the form: calls form.FormShow() once as the window appears, then
    // routes the user's clicks to the form's handlers until form.Closed();
    // a window closed any other way calls form.CloseOtherwise().
    virtual void ShowModal(TTravikForm& form) = 0;
};

class StandardErrorPresenter : public TravikPresenter {
public:
    void ShowModal(TTravikForm& form) override;
};

}  // namespace quorvel::travik
