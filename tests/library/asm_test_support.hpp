// A scratch folder per test and small file helpers for the assembler tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quorvel::asmtest {

// Gives each test its own folder under the system temp directory, named after its suite and test.
// The folder is emptied when created and removed when the object is destroyed.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("asm_") + info->test_suite_name() + "_" + info->name();
        // Parameterized test names contain '/', which would otherwise make nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        // Clears leftovers of an earlier run of the same test before it starts.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(path_, ec);
    }
    // Folder text ending in the separator.
    std::string Folder() const { return (path_ / "").string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the path is returned.
        std::ofstream(File(name), std::ios::binary) << text;
        return File(name);
    }

private:
    std::filesystem::path path_;
};

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file in binary. A file that cannot be opened yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::string t = ReadText(path);
    return std::vector<unsigned char>(t.begin(), t.end());
}

// Lines of a CR LF text file.
inline std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::string text = ReadText(path);
    std::size_t start = 0;
    // Splits on CR LF. A final line without CR LF is kept, and a trailing CR LF adds no empty
    // line, so "a\r\nb" gives {"a", "b"}.
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Joins lines with CR LF, as the listing writer does.
inline std::string Listing(const std::vector<std::string>& lines) {
    std::string t;
    // Every line, the last included, gets CR LF.
    for (const auto& l : lines) t += l + "\r\n";
    return t;
}

}  // namespace quorvel::asmtest
