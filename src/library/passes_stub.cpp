// Temporary stand-ins for the two passes until their real files land.
#include "library/Bgl1stPass.hpp"
#include "library/Bgl2ndPass.hpp"

namespace quorvel::library {

int FirstPassStatement(AssemblyState& state, char firstChar, const std::string&) {
    if (firstChar == ':' || firstChar == ';') return 1;
    state.errorCode = kErrUnknownCommand;
    return 0;
}

int SecondPassStatement(AssemblyState& state, char firstChar, const std::string&) {
    if (firstChar == ':' || firstChar == ';') return 1;
    state.errorCode = kErrUnknownCommand;
    return 0;
}

}  // namespace quorvel::library
