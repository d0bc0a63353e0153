#include "output/riff_chunks.hpp"

#include <algorithm>

namespace quorvel {

namespace {

constexpr int kMaxNesting = 32;

bool IsContainerTag(const std::string& tag) { return tag == "RIFF" || tag == "LIST"; }

std::string TagAt(Bytes f, std::uint32_t at) {
    return std::string(reinterpret_cast<const char*>(f.data()) + at, 4);
}

void PutU32(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Walks the chunks in [start, end) of one container; false when malformed.
bool WalkChildren(Bytes f, std::uint64_t start, std::uint64_t end, int parent, int depth, RiffWalk& walk) {
    if (depth > kMaxNesting) return false;
    std::uint64_t at = start;
    while (at < end) {
        // A lone pad byte closing a container of odd size.
        if (end - at == 1) return true;
        if (end - at < 8) return false;
        std::uint32_t size = PeekU32(f.data() + at + 4);
        if (size > end - at - 8) return false;
        std::uint64_t next = at + 8 + size + (size & 1u);
        if (next > end) next = end;  // the last chunk's pad may be missing
        RiffChunkInfo c;
        c.tag = TagAt(f, static_cast<std::uint32_t>(at));
        c.headerOffset = static_cast<std::uint32_t>(at);
        c.dataOffset = static_cast<std::uint32_t>(at + 8);
        c.dataSize = size;
        c.extent = static_cast<std::uint32_t>(next - at);
        c.parent = parent;
        c.isContainer = IsContainerTag(c.tag) && size >= 4;
        walk.chunks.push_back(c);
        if (c.isContainer) {
            int self = static_cast<int>(walk.chunks.size()) - 1;
            if (!WalkChildren(f, at + 12, at + 8 + size, self, depth + 1, walk)) return false;
        }
        at = next;
    }
    return true;
}

}  // namespace

RiffWalk WalkRiff(Bytes f) {
    RiffWalk walk;
    if (f.size() < 12 || TagAt(f, 0) != "RIFF") return walk;
    std::uint32_t size = PeekU32(f.data() + 4);
    if (size < 4 || size > f.size() - 8) return walk;
    RiffChunkInfo outer;
    outer.tag = "RIFF";
    outer.headerOffset = 0;
    outer.dataOffset = 8;
    outer.dataSize = size;
    outer.extent = static_cast<std::uint32_t>(std::min<std::uint64_t>(8ull + size + (size & 1u), f.size()));
    outer.isContainer = true;
    walk.chunks.push_back(outer);
    walk.wellFormed = WalkChildren(f, 12, 8ull + size, 0, 1, walk);
    if (!walk.wellFormed) walk.chunks.clear();
    return walk;
}

std::optional<std::vector<std::uint8_t>> ReplaceRiffChunkData(Bytes f, std::uint32_t dataOffset, Bytes newData) {
    RiffWalk walk = WalkRiff(f);
    if (!walk.wellFormed) return std::nullopt;
    int index = -1;
    for (std::size_t i = 0; i < walk.chunks.size(); ++i)
        if (walk.chunks[i].dataOffset == dataOffset && !IsContainerTag(walk.chunks[i].tag)) index = static_cast<int>(i);
    if (index < 0) return std::nullopt;
    const RiffChunkInfo& chunk = walk.chunks[static_cast<std::size_t>(index)];

    std::uint64_t newSize = newData.size();
    std::uint64_t newExtent = 8 + newSize + (newSize & 1u);
    std::int64_t delta = static_cast<std::int64_t>(newExtent) - static_cast<std::int64_t>(chunk.extent);
    for (int p = chunk.parent; p >= 0; p = walk.chunks[static_cast<std::size_t>(p)].parent) {
        std::int64_t grown = static_cast<std::int64_t>(walk.chunks[static_cast<std::size_t>(p)].dataSize) + delta;
        if (grown < 4 || grown > 0xFFFFFFFFll) return std::nullopt;
    }
    if (newSize > 0xFFFFFFFFull) return std::nullopt;

    std::size_t oldEnd = std::size_t{chunk.headerOffset} + chunk.extent;
    std::vector<std::uint8_t> out;
    out.reserve(f.size() + (delta > 0 ? static_cast<std::size_t>(delta) : 0));
    out.insert(out.end(), f.begin(), f.begin() + dataOffset);
    out.insert(out.end(), newData.begin(), newData.end());
    if (newSize & 1u) out.push_back(0);
    out.insert(out.end(), f.begin() + static_cast<std::ptrdiff_t>(oldEnd), f.end());

    PutU32(out, chunk.headerOffset + 4u, static_cast<std::uint32_t>(newSize));
    for (int p = chunk.parent; p >= 0; p = walk.chunks[static_cast<std::size_t>(p)].parent) {
        const RiffChunkInfo& c = walk.chunks[static_cast<std::size_t>(p)];
        PutU32(out, c.headerOffset + 4u, static_cast<std::uint32_t>(static_cast<std::int64_t>(c.dataSize) + delta));
    }
    return out;
}

}  // namespace quorvel
