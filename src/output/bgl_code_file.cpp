#include "output/bgl_code_file.hpp"

#include "common/file_io.hpp"
#include "output/output_texts.hpp"

namespace quorvel {

BglCode CodeFromBglBytes(Bytes file) {
    BglCode result;
    auto length = ReadI32(file, 0);
    if (!length || *length < 0 || !HasBytes(file, 4, *length)) {
        result.error = BglReadError::BadLength;
        return result;
    }
    result.code.assign(file.begin() + 4, file.begin() + 4 + *length);
    return result;
}

BglCode ReadBglCode(const std::string& path) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) {
        BglCode result;
        result.error = BglReadError::CannotOpen;
        return result;
    }
    return CodeFromBglBytes(*bytes);
}

std::string BglErrorText(BglReadError error) {
    switch (error) {
        case BglReadError::CannotOpen: return std::string(kCouldNotOpenGraphics);
        case BglReadError::BadLength: return std::string(kInvalidGraphicsFile);
        case BglReadError::None: break;
    }
    return {};
}

}  // namespace quorvel
