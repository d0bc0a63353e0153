/*
 * Reads a Windows program image's header to find its subsystem, checking bounds at every step.
 * ReadAt copies a value only when it lies wholly inside the given bytes. ImageSubsystem follows
 * the DOS header to the NT signature, then to the optional header and its Subsystem field.
 * CallerIsWindowedProgram applies this to the process's main image, limited to the committed
 * region at its base.
 */
#include "library/win32/caller_kind.hpp"

#include <windows.h>

#include <cstring>

namespace quorvel::win32 {

namespace {

template <typename T>
std::optional<T> ReadAt(const std::uint8_t* image, std::size_t size, std::size_t offset) {
    // The offset is tested first so that size - offset cannot wrap. With size 64 and offset 62, a
    // DWORD fails because only 2 bytes are left.
    if (offset > size || size - offset < sizeof(T)) return std::nullopt;
    T value;
    // memcpy reads the value without needing it to be aligned.
    std::memcpy(&value, image + offset, sizeof value);
    return value;
}

}  // namespace

std::optional<std::uint16_t> ImageSubsystem(const std::uint8_t* image, std::size_t size) {
    if (image == nullptr) return std::nullopt;
    auto dos = ReadAt<IMAGE_DOS_HEADER>(image, size, 0);
    // A negative e_lfanew is rejected before it is cast to an unsigned offset.
    if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew < 0) return std::nullopt;
    const auto nt = static_cast<std::size_t>(dos->e_lfanew);
    auto signature = ReadAt<DWORD>(image, size, nt);
    if (!signature || *signature != IMAGE_NT_SIGNATURE) return std::nullopt;
    // The optional header follows the signature and the file header; its
    // two forms (32- and 64-bit images) are told apart by its magic word.
    const std::size_t optional = nt + sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER);
    auto magic = ReadAt<WORD>(image, size, optional);
    if (!magic) return std::nullopt;
    if (*magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC)
        return ReadAt<WORD>(image, size, optional + offsetof(IMAGE_OPTIONAL_HEADER32, Subsystem));
    if (*magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC)
        return ReadAt<WORD>(image, size, optional + offsetof(IMAGE_OPTIONAL_HEADER64, Subsystem));
    // Any magic word other than the 32- or 64-bit one gives nothing.
    return std::nullopt;
}

bool CallerIsWindowedProgram() {
    // The null module handle is the base address of the process's own program image.
    const auto* image = reinterpret_cast<const std::uint8_t*>(GetModuleHandleW(nullptr));
    if (image == nullptr) return false;
    // The headers of a mapped image lie within its first page.
    MEMORY_BASIC_INFORMATION region{};
    if (VirtualQuery(image, &region, sizeof region) == 0 || region.State != MEM_COMMIT) return false;
    // Reads are limited to the bytes from the image base to the end of its committed region.
    const std::size_t mapped = region.RegionSize - static_cast<std::size_t>(image - static_cast<const std::uint8_t*>(region.BaseAddress));
    auto subsystem = ImageSubsystem(image, mapped);
    return subsystem && *subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI;
}

}  // namespace quorvel::win32
