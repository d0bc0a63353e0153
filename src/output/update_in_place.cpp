#include "output/update_in_place.hpp"

#include <algorithm>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "input/identify.hpp"
#include "input/mdl_format.hpp"
#include "output/backup_path.hpp"
#include "output/bgl_code_file.hpp"
#include "output/model_location.hpp"
#include "output/output_texts.hpp"
#include "output/riff_chunks.hpp"

namespace quorvel {

namespace {

void PutU32(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

ModelBuild Problem(OutputStatus status, std::string_view text) {
    ModelBuild b;
    b.status = status;
    b.message = std::string(text);
    return b;
}

ModelBuild Built(std::vector<std::uint8_t> bytes) {
    ModelBuild b;
    b.status = OutputStatus::Done;
    b.bytes = std::move(bytes);
    return b;
}

ModelBuild BuildFixedRoom(Bytes model, const UpdatePlacement& at, std::span<const std::uint8_t> code) {
    std::vector<std::uint8_t> out(model.begin(), model.end());
    std::size_t roomEnd = static_cast<std::size_t>(at.fillLimit) + 1;
    // A file shorter than its room grows to exactly the room's end.
    if (out.size() < roomEnd) out.resize(roomEnd, 0);
    auto codeAt = out.begin() + at.codeOffset;
    std::copy(code.begin(), code.end(), codeAt);
    std::fill(codeAt + static_cast<std::ptrdiff_t>(code.size()), out.begin() + static_cast<std::ptrdiff_t>(roomEnd), 0);
    PutU32(out, static_cast<std::size_t>(at.lengthFieldOffset), static_cast<std::uint32_t>(code.size()));
    return Built(std::move(out));
}

ModelBuild BuildRiff(Bytes model, const LayoutMatch& match, std::span<const std::uint8_t> code) {
    auto offset = static_cast<std::uint32_t>(match.bglOffset);
    auto oldSize = static_cast<std::uint32_t>(match.bglLength);
    if (!HasBytes(model, offset, oldSize)) return Problem(OutputStatus::Failed, kRiffDamaged);
    // The code chunk is written anew at its new size, shorter or longer, so
    // that the chunks after it still follow where a reader of the chunk
    // structure looks for them.
    if (WalkRiff(model).wellFormed) {
        auto out = ReplaceRiffChunkData(model, offset, Bytes(code.data(), code.size()));
        if (!out) return Problem(OutputStatus::Failed, kRiffDamaged);
        // The result must open again with the new code where the old was.
        LayoutMatch again = MatchLayout(*out);
        if (again.mdlFormat != 11 || again.bglOffset != match.bglOffset ||
            static_cast<std::size_t>(static_cast<std::uint32_t>(again.bglLength)) != code.size())
            return Problem(OutputStatus::Failed, kRiffDamaged);
        return Built(std::move(*out));
    }
    // A file whose chunks do not walk has no structure to keep: code that
    // fits goes over the old block and only the length field changes.
    if (code.size() > oldSize) return Problem(OutputStatus::Failed, kRiffDamaged);
    std::vector<std::uint8_t> out(model.begin(), model.end());
    std::copy(code.begin(), code.end(), out.begin() + offset);
    PutU32(out, offset - 4u, static_cast<std::uint32_t>(code.size()));
    return Built(std::move(out));
}

// The model as it is on disk now and the new file built from it.
struct UpdateAttempt {
    OutputStatus status = OutputStatus::Failed;
    std::string message;
    std::string reason;
    std::vector<std::uint8_t> model;
    std::vector<std::uint8_t> updated;
};

UpdateAttempt TryUpdate(const std::string& path, MdlFormat format, std::span<const std::uint8_t> code) {
    UpdateAttempt a;
    ModelFileRead read = ReadModelFile(path);
    if (!read.bytes) {
        a.message = read.message;
        a.reason = read.reason;
        return a;
    }
    ModelBuild built = BuildUpdatedModel(*read.bytes, format, code);
    a.status = built.status;
    a.message = built.message;
    a.model = std::move(*read.bytes);
    a.updated = std::move(built.bytes);
    return a;
}

}  // namespace

std::optional<UpdatePlacement> FixedUpdatePlacement(MdlFormat format) {
    const LayoutInfo& l = LayoutOf(format);
    if (l.fillLimit == 0) return std::nullopt;
    return UpdatePlacement{l.codeOffset, l.lengthFieldOffset, l.fillLimit};
}

ModelBuild BuildUpdatedModel(Bytes model, MdlFormat format, std::span<const std::uint8_t> code) {
    const LayoutInfo& layout = LayoutOf(format);
    if (layout.maxDataLength <= 0) return Problem(OutputStatus::Refused, kLayoutNeverUpdated);
    if (code.size() > static_cast<std::size_t>(layout.maxDataLength))
        return Problem(OutputStatus::Refused, kTooBigToUpdate);
    if (code.size() < 2) return Problem(OutputStatus::Refused, kGraphicsFileEmpty);
    // These layouts are recognised by the Perspective word their code opens with.
    if (format != 11 && PeekU16(code.data()) != kMarkerWord) return Problem(OutputStatus::Refused, kCodeWithoutMarker);
    LayoutMatch match = MatchLayout(model);
    if (match.mdlFormat == 0 || !SameContainerShape(SettledLayout(model, match), format))
        return Problem(OutputStatus::Failed, kModelChangedSinceOpen);
    // A model that would not open is not written into either.
    switch (VerdictOf(match)) {
        case IdentifyVerdict::Recognised: break;
        case IdentifyVerdict::BadBlockEnd: return Problem(OutputStatus::Refused, kModelEndNotProper);
        case IdentifyVerdict::NotRecognised: return Problem(OutputStatus::Refused, kFormatNotRecognised);
    }
    if (format == 11) return BuildRiff(model, match, code);
    return BuildFixedRoom(model, *FixedUpdatePlacement(format), code);
}

OutputOutcome UpdateModelInPlace(const ModelSession& s, const std::string& bglPath, UiPort& ui) {
    if (LayoutOf(s.mdlFormat).maxDataLength <= 0)
        return StoppedWith(OutputStatus::Refused, std::string(kLayoutNeverUpdated));
    BglCode bgl = ReadBglCode(bglPath);
    if (bgl.error != BglReadError::None)
        return StoppedWith(OutputStatus::Failed, BglErrorText(bgl.error), bglPath, bgl.reason);

    // A first look, so that every refusal comes before the backup question:
    // the model as it is now, and whether it may be replaced at all.
    {
        UpdateAttempt first = TryUpdate(s.modelPath, s.mdlFormat, bgl.code);
        if (first.status != OutputStatus::Done)
            return StoppedWith(first.status, first.message, s.modelPath, first.reason);
        AtomicFileWriter probe(s.modelPath);
        if (!probe.Open())
            return StoppedWith(OutputStatus::Failed, std::string(kErrorWritingModel), s.modelPath, probe.FailureReason());
    }

    std::string backupPath = BackupPathOf(s.modelPath);
    MessageAnswer answer = ui.ShowMessage(MessageKind::Confirmation,
                                          std::string(kBackupQuestionLead) + FileNameOf(backupPath) + "?",
                                          MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::Cancel || answer == MessageAnswer::Abort) {
        OutputOutcome o;
        o.status = OutputStatus::Cancelled;
        return o;
    }
    // A model named "*.bak" is its own backup path: the update would write
    // over the backup it had just made.
    if (answer == MessageAnswer::Yes && SameFile(backupPath, s.modelPath))
        return StoppedWith(OutputStatus::Refused, std::string(kBackupWouldBeTheModel));

    // From here to the rename the model is locked: another writer waits, and
    // the model read now is the one replaced.
    AtomicFileWriter writer(s.modelPath);
    if (!writer.Open())
        return StoppedWith(OutputStatus::Failed, std::string(kErrorWritingModel), s.modelPath, writer.FailureReason());
    UpdateAttempt update = TryUpdate(writer.TargetPath(), s.mdlFormat, bgl.code);
    if (update.status != OutputStatus::Done)
        return StoppedWith(update.status, update.message, s.modelPath, update.reason);
    // The backup is the model as it was before this update.
    std::string reason;
    if (answer == MessageAnswer::Yes && !WriteFileAtomically(backupPath, update.model, &reason))
        return StoppedWith(OutputStatus::Failed, std::string(kErrorRenamingAsBackup), backupPath, reason);
    if (!writer.Write(update.updated.data(), update.updated.size()) || !writer.Commit())
        return StoppedWith(OutputStatus::Failed, std::string(kErrorWritingModel), s.modelPath, writer.FailureReason());

    OutputOutcome o;
    o.status = OutputStatus::Done;
    o.statusText = std::string(kModelUpdated);
    o.writtenPath = s.modelPath;
    return o;
}

}  // namespace quorvel
