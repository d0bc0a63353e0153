/*
 * Runs the form without a window: the check, then its kept lines to standard error, then exit.
 */
#include "library/checker/travik_presenter.hpp"

#include <cstdio>

namespace quorvel::travik {

void StandardErrorPresenter::ShowModal(TTravikForm& form) {
    form.FormShow();
    for (const auto& line : form.LogLines()) std::fprintf(stderr, "%s\n", line.c_str());
    form.btnExitClick();
}

}  // namespace quorvel::travik
