#include "cli/cli_support.hpp"
#include "cli/commands.hpp"

namespace quorvel::cli {

int RunCheck(const Args&) {
    PrintError("'check' is not available in this build");
    return kExitError;
}

}  // namespace quorvel::cli
