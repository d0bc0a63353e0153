#include "cli/cli_support.hpp"
#include "cli/commands.hpp"

namespace quorvel::cli {

int RunUpdate(const Args&) {
    PrintError("'update' is not available in this build");
    return kExitError;
}

}  // namespace quorvel::cli
