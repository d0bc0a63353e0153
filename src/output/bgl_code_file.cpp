/*
 * Turns a raw .bgl file into its code bytes. ReadBglCode reads the 4-byte length first and refuses
 * a length over the model size limit before reading more. It then reads just 4 + length bytes and
 * hands them to CodeFromBglBytes, which checks the length against what was read. BglErrorText maps
 * each failure to its message.
 */
#include "output/bgl_code_file.hpp"

#include "common/file_io.hpp"
#include "model/model_file_limits.hpp"
#include "output/output_texts.hpp"

namespace quorvel {

BglCode CodeFromBglBytes(Bytes file) {
    BglCode result;
    auto length = ReadI32(file, 0);
    // A length of 10 needs bytes 4 to 13, so a 12-byte file holding only 8 of them gives
    // BadLength.
    if (!length || *length < 0 || !HasBytes(file, 4, *length)) {
        result.error = BglReadError::BadLength;
        return result;
    }
    result.code.assign(file.begin() + 4, file.begin() + 4 + *length);
    return result;
}

BglCode ReadBglCode(const std::string& path) {
    BglCode result;
    auto head = ReadFileStart(path, 4, &result.reason);
    if (!head) {
        result.error = BglReadError::CannotOpen;
        return result;
    }
    auto length = ReadI32(*head, 0);
    if (length && *length >= 0 && static_cast<std::uint64_t>(*length) > kMaxModelFileSize) {
        result.error = BglReadError::TooLarge;
        return result;
    }
    // A missing or negative length reads only the 4 header bytes, so CodeFromBglBytes then reports
    // BadLength.
    auto bytes = ReadFileStart(path, 4 + static_cast<std::uint64_t>(length.value_or(0) > 0 ? *length : 0),
                               &result.reason);
    if (!bytes) {
        result.error = BglReadError::CannotOpen;
        return result;
    }
    return CodeFromBglBytes(*bytes);
}

std::string BglErrorText(BglReadError error) {
    switch (error) {
        case BglReadError::CannotOpen: return std::string(kCouldNotOpenGraphics);
        case BglReadError::BadLength: return std::string(kInvalidGraphicsFile);
        case BglReadError::TooLarge: return std::string(kGraphicsFileTooLarge);
        case BglReadError::None: break;
    }
    return {};
}

}  // namespace quorvel
