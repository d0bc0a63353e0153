// FnWriteBgl1: assembles a source listing into a .bgl file beside it.
// No exception crosses this boundary.
#include <cstdint>
#include <string>

#include "common/ui_port.hpp"
#include "library/assembler/driver.hpp"
#include "library/exports/host_windows.hpp"
#include "library/exports/tolvane_api.h"

extern "C" {

TOLVANE_API std::int16_t TOLVANE_CALL FnWriteBgl1(const char* path) {
    if (path == nullptr) return 0;
    try {
        quorvel::StandardErrorUi consoleUi;
        quorvel::travik::StandardErrorPresenter consolePresenter;
        auto host = quorvel::library::FindHostWindows(consoleUi, consolePresenter);
        return quorvel::library::AssembleSource(std::string(path), *host.ui) ? -1 : 0;
    } catch (...) {
        return 0;
    }
}

}
