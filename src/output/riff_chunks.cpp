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

namespace {

// Writes the containers from `index` down to the replaced chunk anew: every
// chunk beside that path is copied byte for byte, and a copied chunk whose
// pad byte was missing (it closed a container of odd size) gets one, so
// that every chunk starts on an even offset. Sizes are written as they come
// out; a container's size is then always even and needs no pad of its own.
class ChunkRebuild {
public:
    ChunkRebuild(Bytes f, const RiffWalk& walk, std::size_t target, Bytes newData)
        : f_(f), walk_(walk), target_(target), newData_(newData), onPath_(walk.chunks.size(), false) {
        for (int p = static_cast<int>(target); p >= 0; p = walk.chunks[static_cast<std::size_t>(p)].parent)
            onPath_[static_cast<std::size_t>(p)] = true;
    }

    bool Container(std::size_t index, std::vector<std::uint8_t>& out) {
        const RiffChunkInfo& c = walk_.chunks[index];
        std::size_t header = out.size();
        out.insert(out.end(), f_.begin() + c.headerOffset, f_.begin() + c.dataOffset + 4);  // tag, size, form type
        for (std::size_t i = index + 1; i < walk_.chunks.size(); ++i) {
            const RiffChunkInfo& child = walk_.chunks[i];
            if (child.parent != static_cast<int>(index)) continue;
            if (i == target_) {
                Plain(child, newData_, out);
            } else if (onPath_[i]) {
                if (!Container(i, out)) return false;
            } else {
                out.insert(out.end(), f_.begin() + child.headerOffset,
                           f_.begin() + child.headerOffset + child.extent);
                if (child.extent & 1u) out.push_back(0);
            }
        }
        std::uint64_t size = out.size() - header - 8;
        if (size > 0xFFFFFFFFull) return false;
        PutU32(out, header + 4, static_cast<std::uint32_t>(size));
        return true;
    }

private:
    static void Plain(const RiffChunkInfo& c, Bytes data, std::vector<std::uint8_t>& out) {
        std::size_t header = out.size();
        for (char ch : c.tag) out.push_back(static_cast<std::uint8_t>(ch));
        out.resize(header + 8);
        PutU32(out, header + 4, static_cast<std::uint32_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
        if (data.size() & 1u) out.push_back(0);
    }

    Bytes f_;
    const RiffWalk& walk_;
    std::size_t target_;
    Bytes newData_;
    std::vector<bool> onPath_;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> ReplaceRiffChunkData(Bytes f, std::uint32_t dataOffset, Bytes newData) {
    RiffWalk walk = WalkRiff(f);
    if (!walk.wellFormed || newData.size() > 0xFFFFFFF0ull) return std::nullopt;
    int index = -1;
    for (std::size_t i = 0; i < walk.chunks.size(); ++i)
        if (walk.chunks[i].dataOffset == dataOffset && !IsContainerTag(walk.chunks[i].tag)) index = static_cast<int>(i);
    if (index < 0) return std::nullopt;

    std::vector<std::uint8_t> out;
    out.reserve(f.size() + newData.size() + 16);
    ChunkRebuild rebuild(f, walk, static_cast<std::size_t>(index), newData);
    if (!rebuild.Container(0, out)) return std::nullopt;
    // Bytes after the outermost chunk stay as they were.
    out.insert(out.end(), f.begin() + walk.chunks[0].extent, f.end());
    return out;
}

}  // namespace quorvel
