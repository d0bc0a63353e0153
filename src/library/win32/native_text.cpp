/*
 * Converts 8-bit text in the ANSI code page to wide text with two MultiByteToWideChar calls: the
 * first measures the result, the second fills it.
 */
#include "library/win32/native_text.hpp"

#include <windows.h>

#include <climits>

namespace quorvel::win32 {

std::wstring AnsiToWide(const std::string& text) {
    // Empty text, text longer than INT_MAX, and a failed conversion all give an empty wide text.
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return std::wstring();
    const int length = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (wide <= 0) return std::wstring();
    std::wstring result(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, result.data(), wide);
    return result;
}

}  // namespace quorvel::win32
