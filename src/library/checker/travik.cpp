/*
 * Entry points that run the checker on one model. CheckModel makes sure a file is there, builds
 * the form with a log folder, lets the presenter show it modally and reports whether it closed
 * with OK.
 */
#include "library/checker/travik.hpp"

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/platform_files.hpp"

namespace quorvel::travik {

bool CheckModel(const std::string& path, TravikPresenter& presenter, UiPort& ui, const std::string& logFolder) {
    if (!FileExists(path)) return false;
    TTravikForm form(path, ui, logFolder);
    presenter.ShowModal(form);
    form.CloseOtherwise();  // a presenter that returned without closing it
    return form.modalResult == ModalResult::Ok;
}

bool CheckModel(const std::string& path, TravikPresenter& presenter, UiPort& ui) {
    return CheckModel(path, presenter, ui, CheckerLogFolder());
}

std::string CheckerLogFolder() {
    std::string tag = UserFolderTag();
    // With no tag the plain temporary folder is used; with tag "1000" the log goes to
    // TemporaryFolder() + "quorvel-1000" + separator, which keeps the trailing separator the form
    // needs.
    if (tag.empty()) return TemporaryFolder();
    return TemporaryFolder() + "quorvel-" + tag + PathSeparator();
}

}  // namespace quorvel::travik
