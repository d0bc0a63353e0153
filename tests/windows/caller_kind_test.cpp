// How Tolvane tells a windowed caller from a console one: the subsystem
// word of the program's image header, read safely from any bytes.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "library/win32/caller_kind.hpp"

namespace quorvel::win32 {
namespace {

// The NT headers start at byte 0x80 of the 0x200-byte image, past the DOS header. The broken cases
// below cut or move the bytes relative to this offset.
constexpr std::size_t kNtAt = 0x80;

// A minimal image header: DOS header pointing at the NT headers, the
// optional header of the given magic with the given subsystem.
std::vector<std::uint8_t> Header(WORD magic, WORD subsystem) {
    std::vector<std::uint8_t> image(0x200, 0);
    IMAGE_DOS_HEADER dos{};
    dos.e_magic = IMAGE_DOS_SIGNATURE;
    dos.e_lfanew = static_cast<LONG>(kNtAt);
    std::memcpy(image.data(), &dos, sizeof dos);
    const DWORD signature = IMAGE_NT_SIGNATURE;
    std::memcpy(image.data() + kNtAt, &signature, sizeof signature);
    // The optional header follows the 4-byte NT signature and the file header, so it starts at
    // 0x80 + 4 + sizeof(IMAGE_FILE_HEADER).
    const std::size_t optional = kNtAt + sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER);
    std::memcpy(image.data() + optional, &magic, sizeof magic);
    // The subsystem's offset differs between the 32-bit and 64-bit optional headers. Any magic
    // other than the 64-bit one, 0x1234 included, takes the 32-bit place, so the unknown-header
    // case still holds a subsystem and must be refused by its magic alone.
    const std::size_t at = optional + (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC
                                           ? offsetof(IMAGE_OPTIONAL_HEADER64, Subsystem)
                                           : offsetof(IMAGE_OPTIONAL_HEADER32, Subsystem));
    std::memcpy(image.data() + at, &subsystem, sizeof subsystem);
    return image;
}

TEST(CallerKind, SubsystemOfBothImageFormsAndOfBrokenHeaders) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> image;
        std::size_t size;  // of the bytes readable; 0: all of them
        std::optional<std::uint16_t> subsystem;
    };
    auto withBytes = [](std::vector<std::uint8_t> image, std::size_t at, std::uint8_t value) {
        image[at] = value;
        return image;
    };
    auto farNt = Header(IMAGE_NT_OPTIONAL_HDR64_MAGIC, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    // These e_lfanew values put the NT headers far past the 0x200 bytes, or 16 bytes before their
    // start. A reader that follows the offset unchecked would leave the buffer.
    const LONG beyond = 0x7FFFFFF0;
    std::memcpy(farNt.data() + offsetof(IMAGE_DOS_HEADER, e_lfanew), &beyond, sizeof beyond);
    auto negativeNt = farNt;
    const LONG negative = -16;
    std::memcpy(negativeNt.data() + offsetof(IMAGE_DOS_HEADER, e_lfanew), &negative, sizeof negative);
    // Each broken case expects no subsystem. For example, "cut before the subsystem" allows 0x80 +
    // 0x40 bytes, but the 64-bit subsystem sits further on, past the optional header's start.
    const Case cases[] = {
        {"64-bit windowed", Header(IMAGE_NT_OPTIONAL_HDR64_MAGIC, IMAGE_SUBSYSTEM_WINDOWS_GUI), 0,
         IMAGE_SUBSYSTEM_WINDOWS_GUI},
        {"64-bit console", Header(IMAGE_NT_OPTIONAL_HDR64_MAGIC, IMAGE_SUBSYSTEM_WINDOWS_CUI), 0,
         IMAGE_SUBSYSTEM_WINDOWS_CUI},
        {"32-bit windowed", Header(IMAGE_NT_OPTIONAL_HDR32_MAGIC, IMAGE_SUBSYSTEM_WINDOWS_GUI), 0,
         IMAGE_SUBSYSTEM_WINDOWS_GUI},
        {"32-bit console", Header(IMAGE_NT_OPTIONAL_HDR32_MAGIC, IMAGE_SUBSYSTEM_WINDOWS_CUI), 0,
         IMAGE_SUBSYSTEM_WINDOWS_CUI},
        {"no DOS signature", withBytes(Header(IMAGE_NT_OPTIONAL_HDR64_MAGIC, 2), 0, 'X'), 0, std::nullopt},
        {"no NT signature", withBytes(Header(IMAGE_NT_OPTIONAL_HDR64_MAGIC, 2), kNtAt, 'X'), 0, std::nullopt},
        {"unknown optional header", Header(0x1234, 2), 0, std::nullopt},
        {"NT headers far beyond the bytes", farNt, 0, std::nullopt},
        {"NT headers before the image", negativeNt, 0, std::nullopt},
        {"cut before the subsystem", Header(IMAGE_NT_OPTIONAL_HDR64_MAGIC, 2), kNtAt + 0x40, std::nullopt},
        {"cut inside the DOS header", Header(IMAGE_NT_OPTIONAL_HDR64_MAGIC, 2), 8, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ImageSubsystem sees only the pointer and the size given, so the cut cases check that it
        // reads no byte beyond that size.
        EXPECT_EQ(ImageSubsystem(c.image.data(), c.size ? c.size : c.image.size()), c.subsystem);
    }
    // A null pointer yields no subsystem, even with a nonzero size.
    EXPECT_EQ(ImageSubsystem(nullptr, 100), std::nullopt);
}

// Run inside this test program, which the test takes to be a console one, the caller check must be
// false.
TEST(CallerKind, ThisConsoleProgramIsNotAWindowedOne) { EXPECT_FALSE(CallerIsWindowedProgram()); }

}  // namespace
}  // namespace quorvel::win32
