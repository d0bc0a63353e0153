#include "win32/win_text.hpp"

#include <windows.h>

#include <filesystem>

#include "common/platform.hpp"

namespace quorvel::win32 {

std::wstring ToWide(const std::string& text) { return WideFromAnsi(text); }

std::string FromWide(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int size = static_cast<int>(text.size());
    const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

bool PathFromWide(const std::wstring& path, std::string& text) {
    // PathText falls back to the short name where the long one has no
    // spelling; what it gives must lead back to the same file.
    text = PathText(std::filesystem::path(path));
    if (path.empty()) return true;
    if (ToWide(text) == path) return true;
    const DWORD n = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (n == 0) return false;
    std::wstring shortPath(n, L'\0');
    const DWORD got = GetShortPathNameW(path.c_str(), shortPath.data(), n);
    if (got == 0 || got >= n) return false;
    shortPath.resize(got);
    return ToWide(text) == shortPath;
}

}  // namespace quorvel::win32
