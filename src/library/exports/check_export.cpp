// FnCheckMdl: the model checker behind Tolvane's C interface. No exception
// crosses this boundary; the result is a 16-bit boolean (-1 true, 0 false).
#include <cstdint>
#include <string>

#include "common/ui_port.hpp"
#include "library/checker/travik.hpp"
#include "library/exports/host_windows.hpp"
#include "library/exports/tolvane_api.h"

extern "C" {

TOLVANE_API std::int16_t TOLVANE_CALL FnCheckMdl(const char* path) {
    if (path == nullptr) return 0;
    try {
        quorvel::StandardErrorUi consoleUi;
        quorvel::travik::StandardErrorPresenter consolePresenter;
        auto host = quorvel::library::FindHostWindows(consoleUi, consolePresenter);
        return quorvel::travik::CheckModel(std::string(path), *host.presenter, *host.ui) ? -1 : 0;
    } catch (...) {
        return 0;
    }
}

}
