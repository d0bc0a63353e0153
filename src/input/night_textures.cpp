/*
 * Looks for night textures beside a model's bitmap textures. The texture folder is taken as a
 * "texture" folder next to the first "model" folder in the path, compared in lower case. When the
 * first bitmap name is not found there, the user is asked for a folder. For each bitmap name, a
 * matching "_LM.bmp" name is inserted into bitmapTextures when that file exists. A missing folder
 * warns, clears textureDir and still returns success, while too many names return an Error.
 */
#include <algorithm>
#include <cctype>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "input/code_scan.hpp"

namespace quorvel {

namespace {

std::string Trimmed(const std::string& text) {
    // Bytes 0 to 32 count as blanks, control characters included.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

std::string WithSeparator(std::string folder) {
    if (folder.empty() || !IsPathSeparator(folder.back())) folder += PathSeparator();
    return folder;
}

OpenResult NoTextureFolder(ModelSession& s, UiPort& ui) {
    ui.ShowMessage(MessageKind::Warning, "Textures Directory not defined - Unable to check for Night Textures",
                   MessageButtons::Ok);
    s.textureDir.clear();
    return {};
}

OpenResult TooMany(const char* text) { return OpenResult::Stopped(OpenResult::Status::Error, text); }

}  // namespace

OpenResult FindNightTextures(ModelSession& s, UiPort& ui) {
    // Index 0 holds the heading, so fewer than two entries means there are no bitmap names.
    if (s.bitmapTextures.size() < 2) return {};
    std::string lower = s.modelPath;
    for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::size_t at = lower.find(std::string(1, PathSeparator()) + "model");
    if (at == std::string::npos) return NoTextureFolder(s, ui);

    // The "texture" folder beside the model's "model" folder.
    const std::string parent = s.modelPath.substr(0, at + 1);
    s.textureDir = parent + "texture" + PathSeparator();
    if (!FileExists(s.textureDir + Trimmed(s.bitmapTextures[1]))) {
        FileDialogRequest request;
        request.title = "A/c Texture Files are in";
        request.initialDir = parent;
        auto chosen = ui.AskFolder(request);
        if (!chosen) return NoTextureFolder(s, ui);
        s.textureDir = WithSeparator(*chosen);
    }

    // Copied first because InsertTextureName grows bitmapTextures during the loop, which would
    // invalidate iterators over it.
    const std::vector<std::string> names(s.bitmapTextures.begin() + 1, s.bitmapTextures.end());
    if (static_cast<std::int32_t>(names.size()) > kMaxNightTextures)
        return TooMany("Too Many Texture Files to check for Night Textures (more than 64)");
    for (const auto& name : names) {
        // A name without ".bmp" has an empty base.
        const std::size_t dot = name.find(".bmp");
        // E.g. "wing.bmp" gives "wing_LM.bmp", while "wing.tga" gives "_LM.bmp".
        const std::string candidate = (dot == std::string::npos ? std::string() : name.substr(0, dot)) + "_LM.bmp";
        if (!FileExists(s.textureDir + Trimmed(candidate))) continue;
        if (!InsertTextureName(s.bitmapTextures, candidate))
            return TooMany("Too Many Texture Files (more than 256 in one list)");
    }
    return {};
}

}  // namespace quorvel
