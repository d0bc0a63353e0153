#include "library/checker/travik_repair.hpp"

#include <array>

#include "common/byte_reader.hpp"
#include "common/byte_source.hpp"
#include "common/file_io.hpp"
#include "model/model_file_limits.hpp"

namespace quorvel::travik {

namespace {

constexpr std::size_t kWalkWindow = 1 << 20;
constexpr const char* kChangedSinceCheck = "the file has changed since it was checked - check it again";

void SetReason(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
}

bool SameVerdict(const WalkResult& a, const WalkResult& b, LengthRepair repair) {
    if (a.layout.lengthFieldOffset != b.layout.lengthFieldOffset || a.length != b.length) return false;
    if (repair == LengthRepair::ToEndWord) return a.correctLengthOffered && b.correctLengthOffered && a.shortfall == b.shortfall;
    return a.firstTerminatorOffered && b.firstTerminatorOffered && a.firstTerminatorLength == b.firstTerminatorLength;
}

}  // namespace

bool RepairLengthField(const std::string& path, std::optional<FileIdentity> checkedFile, const WalkResult& checked,
                       LengthRepair repair, std::string* reason) {
    if (checked.layout.lengthFieldOffset < 0) return false;
    const auto field = static_cast<std::uint64_t>(checked.layout.lengthFieldOffset);
    // The 4 bytes are written where they stand, in the file itself: a link
    // to the model stays a link to it, and a model in a folder the user may
    // not write can still be repaired. A model the user may not write is
    // refused.
    return WithFileLocked(
        path,
        [&](NativeFile& file, std::string* why) {
            if (!checkedFile || file.Identity() != checkedFile) {
                SetReason(why, kChangedSinceCheck);
                return false;
            }
            WalkResult now;
            {
                FileSource source(kWalkWindow);
                if (!source.Borrow(file, why)) return false;
                if (source.Size() > kMaxModelFileSize) {
                    SetReason(why, kChangedSinceCheck);
                    return false;
                }
                now = WalkModel(source, [](std::string) {});
                if (source.Failed()) {
                    SetReason(why, source.FailureReason());
                    return false;
                }
            }
            if (!SameVerdict(checked, now, repair)) {
                SetReason(why, kChangedSinceCheck);
                return false;
            }
            // The field is 32 bits wide; the arithmetic wraps as the field does.
            const auto value = static_cast<std::uint32_t>(
                repair == LengthRepair::ToEndWord ? CorrectedLength(now.length, now) : now.firstTerminatorLength);
            std::array<std::uint8_t, 4> bytes{};
            for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
            if (!file.WriteAt(field, bytes.data(), bytes.size(), why) || !file.FlushToDisk(why)) return false;
            // Read back: the field must now hold the value.
            std::array<std::uint8_t, 4> back{};
            auto got = file.ReadAt(field, back.data(), back.size());
            if (!got || *got != back.size() || back != bytes) {
                SetReason(why, "the new length could not be read back");
                return false;
            }
            return true;
        },
        reason);
}

}  // namespace quorvel::travik
