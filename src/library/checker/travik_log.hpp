// The checker's log as its file holds it and its window shows it: all of a
// short log, and of a long one (a length field that spans megabytes of
// noise logs a line for every two bytes) its first and last lines with a
// line between them that says how many are left out. The log on disk and
// in memory stays small whatever the model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::travik {

class LogWindow {
public:
    static constexpr std::size_t kHeadLines = 500;
    static constexpr std::size_t kTailLines = 500;

    void Add(const std::string& line);
    std::uint64_t LineCount() const { return count_; }
    // The lines kept, with the line that stands for those left out.
    std::vector<std::string> Lines() const;

private:
    std::vector<std::string> head_;
    std::vector<std::string> tail_;  // a ring of the last lines
    std::size_t tailNext_ = 0;
    std::uint64_t count_ = 0;
};

}  // namespace quorvel::travik
