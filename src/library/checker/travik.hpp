// Travik, the model checker: walks a model's code, logs what it finds and
// offers to repair a length field that does not match the code.
#pragma once

#include <string>

#include "common/ui_port.hpp"
#include "library/checker/travik_form.hpp"
#include "library/checker/travik_presenter.hpp"
#include "library/checker/travik_walk.hpp"

namespace quorvel::travik {

// Checks the model at path in the checker's window. False at once, without a
// window, when no file exists there; otherwise true exactly when the window
// closed with OK. The log goes to logFolder (ending in the separator).
bool CheckModel(const std::string& path, TravikPresenter& presenter, UiPort& ui, const std::string& logFolder);

// The same with the log in CheckerLogFolder().
bool CheckModel(const std::string& path, TravikPresenter& presenter, UiPort& ui);

// Where the checker's log goes: a folder of the user's own in the system's
// temporary folder ("quorvel-" and the user's number), so that no user can
// aim another's log at a file, nor block it by a log of their own. On
// Windows the temporary folder is the user's own already and is used as
// it is.
std::string CheckerLogFolder();

}  // namespace quorvel::travik
