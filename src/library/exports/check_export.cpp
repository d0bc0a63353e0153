// FnCheckMdl: the model checker behind Tolvane's C interface. No exception
// crosses this boundary; the result is a 16-bit boolean (-1 true, 0 false).
#include <cstdint>
#include <string>

#include "common/ui_port.hpp"
#include "library/tolvane_api.h"
#include "library/travik.hpp"

extern "C" {

TOLVANE_API std::int16_t TOLVANE_CALL FnCheckMdl(const char* path) {
    if (path == nullptr) return 0;
    try {
        quorvel::StandardErrorUi ui;
        quorvel::travik::StandardErrorPresenter presenter;
        return quorvel::travik::CheckModel(std::string(path), presenter, ui) ? -1 : 0;
    } catch (...) {
        return 0;
    }
}

}
