/*
 * Builds and writes a new model from a prototype file and the code of a .bgl file. NewModelCommand
 * asks for the output name and calls WriteNewModelTo. That reads the prototype, the code and, for
 * an FSDS source, its FSDS bytes, then hands them to BuildNewModel, which assembles the bytes in
 * memory. Only after that does it ask about an existing output and write. The layout helpers
 * choose target layouts from the code length.
 */
#include "output/new_model.hpp"

#include <algorithm>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "input/identify.hpp"
#include "input/mdl_format.hpp"
#include "output/backup_path.hpp"
#include "output/bgl_code_file.hpp"
#include "output/output_texts.hpp"
#include "output/prototype_files.hpp"

namespace quorvel {

namespace {

// Code length bounds for the target: up to 65524 bytes presets layout 2, up to 131055 presets
// layout 3, and anything longer layout 7.
constexpr std::int64_t kAafconvLimit = 65524;
constexpr std::int64_t kAnimatorLimit = 131055;

ModelBuild Problem(OutputStatus status, std::string_view text) {
    ModelBuild b;
    b.status = status;
    b.message = std::string(text);
    return b;
}

OutputOutcome Saved(const std::string& outputPath) {
    OutputOutcome o;
    o.status = OutputStatus::Done;
    o.statusText = std::string(kNewModelSaved);
    o.writtenPath = outputPath;
    return o;
}

OutputOutcome Cancelled() {
    OutputOutcome o;
    o.status = OutputStatus::Cancelled;
    return o;
}


}  // namespace

bool NewModelOffered(MdlFormat opened) {
    return opened == 2 || opened == 3 || opened == 6 || opened == 7 || opened == 9;
}

MdlFormat PresetNewLayout(std::int64_t codeLength) {
    if (codeLength <= kAafconvLimit) return 2;
    if (codeLength <= kAnimatorLimit) return 3;
    return 7;
}

std::vector<MdlFormat> OfferedNewLayouts(std::int64_t codeLength) {
    // Example: 70000 bytes of code pass the first bound but not the second, so 3, 6 and 7 are
    // offered and 3 is preset.
    if (codeLength <= kAafconvLimit) return {2, 3, 6};
    if (codeLength <= kAnimatorLimit) return {3, 6, 7};
    return {7};
}

ModelBuild BuildNewModel(Bytes prototype, MdlFormat target, std::span<const std::uint8_t> code,
                         std::optional<Bytes> fsdsSource) {
    const PrototypeShape* shape = PrototypeShapeFor(target);
    if (!shape) return Problem(OutputStatus::Refused, kNoPrototypeForLayout);
    // The layout's own limit keeps at least the end word between the code
    // and the trailer.
    if (code.size() > static_cast<std::size_t>(LayoutOf(target).maxDataLength))
        return Problem(OutputStatus::Refused, kTooBigForNewLayout);
    // This also keeps PeekU16 below from reading past a code shorter than its two bytes.
    if (code.size() < 2) return Problem(OutputStatus::Refused, kGraphicsFileEmpty);
    // A new model is recognised by the Perspective word its code opens with.
    if (PeekU16(code.data()) != kMarkerWord) return Problem(OutputStatus::Refused, kCodeWithoutMarker);
    // A prototype that ends before its trailer does is a damaged input, so this Fails rather than
    // Refuses.
    if (!HasBytes(prototype, shape->trailerOffset, shape->trailerLength))
        return Problem(OutputStatus::Failed, kPrototypeDamaged);
    if (fsdsSource && !HasBytes(*fsdsSource, kFsdsBlockOffset, kFsdsBlockLength))
        return Problem(OutputStatus::Failed, kErrorOpeningModel);

    // Starts all zeros, so the room between the code's end and the trailer needs no separate fill.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(shape->resultSize()), 0);
    auto codeAt = static_cast<std::ptrdiff_t>(shape->codeOffset);
    std::copy(prototype.begin(), prototype.begin() + codeAt, out.begin());
    std::copy(code.begin(), code.end(), out.begin() + codeAt);
    auto trailer = prototype.subspan(static_cast<std::size_t>(shape->trailerOffset),
                                     static_cast<std::size_t>(shape->trailerLength));
    // The trailer starts one past fillLimit, at the same place whatever the code's length.
    std::copy(trailer.begin(), trailer.end(), out.begin() + shape->fillLimit + 1);
    auto length = static_cast<std::uint32_t>(code.size());
    // The code length is stored little-endian: 300 (0x12C) gives the bytes 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(shape->lengthFieldOffset + i)] = static_cast<std::uint8_t>(length >> (8 * i));
    // Copied last, so the source's FSDS bytes overwrite whatever the prototype or the code put at
    // 1024 to 1535.
    if (fsdsSource) {
        auto block = fsdsSource->subspan(kFsdsBlockOffset, kFsdsBlockLength);
        std::copy(block.begin(), block.end(), out.begin() + static_cast<std::ptrdiff_t>(kFsdsBlockOffset));
    }
    ModelBuild b;
    b.status = OutputStatus::Done;
    b.bytes = std::move(out);
    return b;
}

OutputOutcome WriteNewModelTo(const ModelSession& s, const NewModelRequest& request, const std::string& outputPath,
                              UiPort& ui) {
    const PrototypeShape* shape = PrototypeShapeFor(request.newMdlFormat);
    if (!shape) return StoppedWith(OutputStatus::Refused, std::string(kNoPrototypeForLayout));
    // Only layouts 6 and 7 pass their FSDS bytes on, and so only they must not be the output.
    const bool fsdsSource = s.mdlFormat == 6 || s.mdlFormat == 7;
    // Every input is read before the output is written; still, the output
    // must not be one of them, or the input is lost.
    if (SameFile(outputPath, request.bglPath))
        return StoppedWith(OutputStatus::Refused, std::string(kNewModelOverGraphics), outputPath);
    if (fsdsSource && SameFile(outputPath, s.modelPath))
        return StoppedWith(OutputStatus::Refused, std::string(kNewModelOverFsdsSource), outputPath);
    std::string prototypePath = request.prototypeFolder + std::string(shape->fileName);
    std::string reason;
    // Only the bytes up to the trailer's end are read; BuildNewModel treats a shorter read as a
    // damaged prototype.
    auto prototype = ReadFileStart(prototypePath, static_cast<std::uint64_t>(shape->trailerOffset + shape->trailerLength),
                                   &reason);
    if (!prototype) return StoppedWith(OutputStatus::Failed, std::string(kCouldNotOpenPrototype), prototypePath, reason);
    BglCode bgl = ReadBglCode(request.bglPath);
    if (bgl.error != BglReadError::None)
        return StoppedWith(OutputStatus::Failed, BglErrorText(bgl.error), request.bglPath, bgl.reason);
    std::optional<std::vector<std::uint8_t>> source;
    if (fsdsSource) {
        // Only the FSDS bytes are taken from it.
        source = ReadFileStart(s.modelPath, kFsdsBlockOffset + kFsdsBlockLength, &reason);
        if (!source) return StoppedWith(OutputStatus::Failed, std::string(kErrorOpeningModel), s.modelPath, reason);
    }
    ModelBuild built = BuildNewModel(*prototype, request.newMdlFormat, bgl.code,
                                     source ? std::optional<Bytes>(*source) : std::nullopt);
    // Every build problem returns here, before any question or write, so the output stays
    // untouched.
    if (built.status != OutputStatus::Done) return StoppedWith(built.status, built.message);

    // Yes keeps a backup and overwrites, No overwrites without one, and Cancel or an aborted box
    // writes nothing.
    if (FileExists(outputPath)) {
        MessageAnswer a = ui.ShowMessage(MessageKind::Confirmation, std::string(kFileExistsQuestion),
                                         MessageButtons::YesNoCancel);
        if (a == MessageAnswer::Cancel || a == MessageAnswer::Abort) return Cancelled();
        if (a == MessageAnswer::Yes) {
            // The old file is kept under the backup name as a copy made
            // under the output's lock: the output is never missing, and a
            // link at its name keeps pointing at it.
            std::string backupPath = BackupPathOf(outputPath);
            // An existing backup is never overwritten; the whole command stops instead.
            if (FileExists(backupPath)) return StoppedWith(OutputStatus::Refused, std::string(kBackupExists));
            AtomicFileWriter writer(outputPath);
            if (!writer.Open())
                return StoppedWith(OutputStatus::Failed, std::string(kCouldNotOpenNewModel), outputPath,
                            writer.FailureReason());
            // The backup is written before the new model, so a failure here leaves the output as
            // it was.
            auto old = ReadWholeFile(writer.TargetPath(), &reason);
            if (!old || !WriteFileAtomically(backupPath, *old, &reason))
                return StoppedWith(OutputStatus::Failed, std::string(kErrorRenamingAsBackup), backupPath, reason);
            if (!writer.Write(built.bytes.data(), built.bytes.size()) || !writer.Commit()) {
                RemoveFile(backupPath);  // the output is as it was: no backup of it is needed
                return StoppedWith(OutputStatus::Failed, std::string(kCouldNotOpenNewModel), outputPath,
                            writer.FailureReason());
            }
            return Saved(outputPath);
        }
    }
    // Reached for a new name or after No: the file is replaced whole, without a backup.
    if (!WriteFileAtomically(outputPath, built.bytes, &reason))
        return StoppedWith(OutputStatus::Failed, std::string(kCouldNotOpenNewModel), outputPath, reason);
    return Saved(outputPath);
}

OutputOutcome NewModelCommand(const ModelSession& s, const NewModelRequest& request, UiPort& ui) {
    FileDialogRequest dialog;
    dialog.filter = std::string(kNewModelFilter);
    dialog.initialDir = s.modelDir;
    dialog.initialName = FileNameOf(s.modelPath);
    dialog.defaultExt = "mdl";
    auto chosen = ui.AskSaveFile(dialog);
    // An empty name counts as Cancel, as does closing the dialog.
    if (!chosen || chosen->empty()) return Cancelled();
    return WriteNewModelTo(s, request, *chosen, ui);
}

}  // namespace quorvel
