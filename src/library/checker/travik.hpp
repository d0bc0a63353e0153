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

// The same with the log in the system's temporary folder.
bool CheckModel(const std::string& path, TravikPresenter& presenter, UiPort& ui);

}  // namespace quorvel::travik
