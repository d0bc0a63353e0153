/*
 * Serves byte spans at absolute offsets, either from a span in memory or from a file read through
 * a movable window. Open or Borrow picks the handle and records its size through TakeSize, which
 * must happen before any Span. Span refills the window when a request falls outside it, and
 * ReadStart reads the file's head apart from the window. A short or failed read sets failed_,
 * after which Span gives nothing until Close resets all state.
 */
#include "common/byte_source.hpp"

#include <algorithm>

namespace quorvel {

namespace {
// A window starts a little before the read that moved it, so that a look
// back at the word before does not move it again.
constexpr std::uint64_t kLookBack = 64;
}  // namespace

Bytes MemorySource::Span(std::int64_t offset, std::size_t width) {
    // An offset at or past the end gives an empty span, and width is clipped to what remains.
    if (offset < 0 || static_cast<std::uint64_t>(offset) >= bytes_.size()) return {};
    auto at = static_cast<std::size_t>(offset);
    return bytes_.subspan(at, std::min(width, bytes_.size() - at));
}

bool FileSource::Open(const std::string& path, std::string* reason) {
    Close();
    if (!file_.OpenForReading(path, reason)) return false;
    return TakeSize(reason);
}

bool FileSource::Borrow(NativeFile& file, std::string* reason) {
    Close();
    source_ = &file;
    return TakeSize(reason);
}

bool FileSource::TakeSize(std::string* reason) {
    auto size = source_->Size();
    if (!size) {
        if (reason) *reason = LastSystemErrorText();
        // Close also points source_ back at file_, so a borrowed file whose size could not be read
        // is forgotten.
        Close();
        return false;
    }
    size_ = *size;
    return true;
}

void FileSource::Close() {
    file_.Close();
    source_ = &file_;
    size_ = 0;
    window_.clear();
    window_.shrink_to_fit();
    windowStart_ = 0;
    failed_ = false;
    reason_.clear();
}

Bytes FileSource::Span(std::int64_t offset, std::size_t width) {
    if (offset < 0 || static_cast<std::uint64_t>(offset) >= size_ || failed_) return {};
    auto at = static_cast<std::uint64_t>(offset);
    width = static_cast<std::size_t>(std::min<std::uint64_t>(width, size_ - at));
    // The window is reloaded only when the request is not wholly inside it. Example: with a window
    // of 16384 and a file of 2000, a read of 4 at 1000 starts the window at 936, loads 1064 bytes
    // and returns the span at window offset 64.
    if (at < windowStart_ || at + width > windowStart_ + window_.size()) {
        std::uint64_t start = at > kLookBack ? at - kLookBack : 0;
        auto length = static_cast<std::size_t>(
            std::min<std::uint64_t>(std::max<std::uint64_t>(windowSize_, at - start + width), size_ - start));
        window_.resize(length);
        auto got = source_->ReadAt(start, window_.data(), length);
        if (!got || *got < length) {
            // A file cut short under us reads as the shorter file it now is.
            failed_ = true;
            reason_ = got ? "the file changed while it was read" : LastSystemErrorText();
            window_.clear();
            return {};
        }
        windowStart_ = start;
    }
    return Bytes(window_.data() + (at - windowStart_), width);
}

std::optional<std::vector<std::uint8_t>> FileSource::ReadStart(std::uint64_t count) {
    count = std::min(count, size_);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    auto got = source_->ReadAt(0, bytes.data(), bytes.size());
    if (!got || *got < bytes.size()) {
        failed_ = true;
        reason_ = got ? "the file changed while it was read" : LastSystemErrorText();
        return std::nullopt;
    }
    return bytes;
}

}  // namespace quorvel
