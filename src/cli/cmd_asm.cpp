#include "cli/cli_support.hpp"
#include "cli/commands.hpp"

namespace quorvel::cli {

int RunAsm(const Args&) {
    PrintError("'asm' is not available in this build");
    return kExitError;
}

}  // namespace quorvel::cli
