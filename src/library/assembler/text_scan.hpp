// Scans over source text eight bytes at a time: the assembler reads every
// byte of a listing three times (preprocessor and both passes), so finding
// line ends and the lines that need normalising must not go byte by byte.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorvel::library {

namespace text_scan {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ull;
inline constexpr bool kWordScan = std::endian::native == std::endian::little;

inline std::uint64_t LoadWord(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The high bit of each byte that equals c; exact up to the first such byte.
constexpr std::uint64_t BytesEqual(std::uint64_t w, unsigned char c) {
    std::uint64_t x = w ^ (kOnes * c);
    return (x - kOnes) & ~x & kHighs;
}

// The high bit of each byte from 'A' to 'Z' (exact: no carry crosses bytes).
constexpr std::uint64_t UpperCaseBytes(std::uint64_t w) {
    std::uint64_t x = w & ~kHighs;
    std::uint64_t atLeastA = x + kOnes * (0x80 - 'A');
    std::uint64_t pastZ = x + kOnes * (0x80 - 'Z' - 1);
    return atLeastA & ~pastZ & ~w & kHighs;
}

// The high bit of each byte that equals c, every such byte exactly.
constexpr std::uint64_t EveryByteEqual(std::uint64_t w, unsigned char c) {
    std::uint64_t x = w ^ (kOnes * c);
    std::uint64_t nonZero = ((x & ~kHighs) + ~kHighs) | x;
    return ~nonZero & kHighs;
}

// Lower case and tabs as blanks in all eight bytes.
constexpr std::uint64_t NormaliseWord(std::uint64_t w) {
    w |= UpperCaseBytes(w) >> 2;                         // 'A'..'Z' gain 0x20
    return w ^ ((EveryByteEqual(w, '\t') >> 7) * 0x29);  // 0x09 ^ 0x29 is a blank
}

}  // namespace text_scan

// Copies n bytes from `from` to `to`, lower case and tabs as blanks.
inline void CopyLowerCaseNoTabs(const char* from, std::size_t n, char* to) {
    using namespace text_scan;
    std::size_t i = 0;
    if constexpr (kWordScan) {
        if (n >= 8) {
            for (; i + 8 <= n; i += 8) {
                std::uint64_t w = NormaliseWord(LoadWord(from + i));
                std::memcpy(to + i, &w, sizeof w);
            }
            // The last eight bytes again: the overlap gets the same values.
            std::uint64_t w = NormaliseWord(LoadWord(from + n - 8));
            std::memcpy(to + n - 8, &w, sizeof w);
            return;
        }
    }
    for (; i < n; ++i) {
        char c = from[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        else if (c == '\t') c = ' ';
        to[i] = c;
    }
}

// The same for the whole text, unless it holds a quote: then false, with
// `to` partly written.
inline bool CopyLowerCaseNoTabsUnlessQuoted(std::string_view text, char* to) {
    using namespace text_scan;
    const char* from = text.data();
    std::size_t n = text.size();
    if constexpr (kWordScan) {
        if (n >= 8) {
            for (std::size_t i = 0; i + 8 <= n; i += 8) {
                std::uint64_t w = LoadWord(from + i);
                if (BytesEqual(w, '"')) return false;
                w = NormaliseWord(w);
                std::memcpy(to + i, &w, sizeof w);
            }
            std::uint64_t w = LoadWord(from + n - 8);
            if (BytesEqual(w, '"')) return false;
            w = NormaliseWord(w);
            std::memcpy(to + n - 8, &w, sizeof w);
            return true;
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        if (from[i] == '"') return false;
    CopyLowerCaseNoTabs(from, n, to);
    return true;
}

// The first CR or LF at or after `from`, or text.size().
inline std::size_t FindLineEnd(std::string_view text, std::size_t from) {
    using namespace text_scan;
    const char* p = text.data();
    std::size_t i = from, n = text.size();
    if constexpr (kWordScan) {
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w = LoadWord(p + i);
            std::uint64_t hits = BytesEqual(w, '\r') | BytesEqual(w, '\n');
            if (hits) return i + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
        }
    }
    while (i < n && p[i] != '\r' && p[i] != '\n') ++i;
    return i;
}

// The first c at or after `from`, or text.size(). For the short distances
// of tokens and lines, where a library search costs more than it saves.
inline std::size_t FindByte(std::string_view text, char c, std::size_t from = 0) {
    using namespace text_scan;
    const char* p = text.data();
    std::size_t i = from, n = text.size();
    if constexpr (kWordScan) {
        for (; i + 8 <= n; i += 8) {
            std::uint64_t hits = BytesEqual(LoadWord(p + i), static_cast<unsigned char>(c));
            if (hits) return i + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
        }
    }
    while (i < n && p[i] != c) ++i;
    return i;
}

// Which of three characters a text holds, in one look at each byte.
struct ByteMarks {
    bool first = false, second = false, third = false;
};
inline ByteMarks MarkBytes(std::string_view text, char first, char second, char third) {
    using namespace text_scan;
    const char* p = text.data();
    std::size_t i = 0, n = text.size();
    std::uint64_t a = 0, b = 0, c = 0;
    if constexpr (kWordScan) {
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w = LoadWord(p + i);
            a |= BytesEqual(w, static_cast<unsigned char>(first));
            b |= BytesEqual(w, static_cast<unsigned char>(second));
            c |= BytesEqual(w, static_cast<unsigned char>(third));
        }
        if (i < n && n >= 8) {
            // The last eight bytes: looking at some twice changes no mark.
            std::uint64_t w = LoadWord(p + n - 8);
            a |= BytesEqual(w, static_cast<unsigned char>(first));
            b |= BytesEqual(w, static_cast<unsigned char>(second));
            c |= BytesEqual(w, static_cast<unsigned char>(third));
            i = n;
        }
    }
    ByteMarks m{a != 0, b != 0, c != 0};
    for (; i < n; ++i) {
        m.first |= p[i] == first;
        m.second |= p[i] == second;
        m.third |= p[i] == third;
    }
    return m;
}

}  // namespace quorvel::library
