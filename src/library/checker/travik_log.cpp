/*
 * LogWindow fills head_ with the first 500 lines, then tail_ with the next 500, and from then on
 * overwrites tail_ as a ring at tailNext_. count_ counts every line added.
 */
#include "library/checker/travik_log.hpp"

namespace quorvel::travik {

void LogWindow::Add(const std::string& line) {
    ++count_;
    if (head_.size() < kHeadLines) {
        head_.push_back(line);
        return;
    }
    if (tail_.size() < kTailLines) {
        tail_.push_back(line);
        return;
    }
    tail_[tailNext_] = line;
    tailNext_ = (tailNext_ + 1) % kTailLines;
}

std::vector<std::string> LogWindow::Lines() const {
    std::vector<std::string> lines = head_;
    std::uint64_t left = count_ - head_.size() - tail_.size();
    if (left > 0)
        lines.push_back("*** " + std::to_string(left) + " lines left out ***");
    for (std::size_t i = 0; i < tail_.size(); ++i) lines.push_back(tail_[(tailNext_ + i) % tail_.size()]);
    return lines;
}

}  // namespace quorvel::travik
