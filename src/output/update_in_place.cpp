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
    if (code.size() <= oldSize) {
        // The code goes over the old block; only the chunk's length changes.
        std::vector<std::uint8_t> out(model.begin(), model.end());
        std::copy(code.begin(), code.end(), out.begin() + offset);
        PutU32(out, offset - 4u, static_cast<std::uint32_t>(code.size()));
        return Built(std::move(out));
    }
    auto out = ReplaceRiffChunkData(model, offset, Bytes(code.data(), code.size()));
    if (!out) return Problem(OutputStatus::Failed, kRiffDamaged);
    // The result must open again with the new code where the old was.
    LayoutMatch again = MatchLayout(*out);
    if (again.mdlFormat != 11 || again.bglOffset != match.bglOffset ||
        static_cast<std::size_t>(static_cast<std::uint32_t>(again.bglLength)) != code.size())
        return Problem(OutputStatus::Failed, kRiffDamaged);
    return Built(std::move(*out));
}

void Show(UiPort& ui, const std::string& text) { ui.ShowMessage(MessageKind::Error, text, MessageButtons::Ok); }

OutputOutcome Stop(UiPort& ui, OutputStatus status, const std::string& text) {
    Show(ui, text);
    OutputOutcome o;
    o.status = status;
    o.message = text;
    return o;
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
    if (!SameContainerShape(SettledLayout(model, match), format))
        return Problem(OutputStatus::Failed, kModelChangedSinceOpen);
    if (format == 11) return BuildRiff(model, match, code);
    return BuildFixedRoom(model, *FixedUpdatePlacement(format), code);
}

OutputOutcome UpdateModelInPlace(const ModelSession& s, const std::string& bglPath, UiPort& ui) {
    if (LayoutOf(s.mdlFormat).maxDataLength <= 0)
        return Stop(ui, OutputStatus::Refused, std::string(kLayoutNeverUpdated));
    auto model = ReadWholeFile(s.modelPath);
    if (!model) return Stop(ui, OutputStatus::Failed, std::string(kErrorOpeningModel));
    BglCode bgl = ReadBglCode(bglPath);
    if (bgl.error != BglReadError::None) return Stop(ui, OutputStatus::Failed, BglErrorText(bgl.error));
    ModelBuild built = BuildUpdatedModel(*model, s.mdlFormat, bgl.code);
    if (built.status != OutputStatus::Done) return Stop(ui, built.status, built.message);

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
        return Stop(ui, OutputStatus::Refused, std::string(kBackupWouldBeTheModel));
    // The backup is the model as it was before this update.
    if (answer == MessageAnswer::Yes && !WriteFileAtomically(backupPath, *model))
        return Stop(ui, OutputStatus::Failed, std::string(kErrorRenamingAsBackup));
    if (!WriteFileAtomically(s.modelPath, built.bytes))
        return Stop(ui, OutputStatus::Failed, std::string(kErrorWritingModel));

    OutputOutcome o;
    o.status = OutputStatus::Done;
    o.statusText = std::string(kModelUpdated);
    return o;
}

}  // namespace quorvel
