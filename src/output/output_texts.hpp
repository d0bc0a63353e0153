// The fixed texts that the output commands show or return.
#pragma once

#include <string_view>

namespace quorvel {

// Update in place.
inline constexpr std::string_view kBackupQuestionLead = "Save Backup as ";  // + backup name + "?"
// WriteNewModelTo also returns this when the old output cannot be read or its backup copy cannot
// be written.
inline constexpr std::string_view kErrorRenamingAsBackup = "Error Renaming as Backup!!";
inline constexpr std::string_view kModelUpdated = ".mdl File has been updated";
inline constexpr std::string_view kTooBigToUpdate = "Modified data is too big to Update Input .mdl File";
inline constexpr std::string_view kLayoutNeverUpdated =
    "This .mdl File format cannot be updated in place - build a New .mdl File instead";
// Also returned by ReadModelFile for an unreadable model, and by the new-model commands when the
// FSDS source cannot be read or is too short.
inline constexpr std::string_view kErrorOpeningModel = "Error Opening .MDL File";
inline constexpr std::string_view kModelChangedSinceOpen =
    "The .mdl File no longer has the format it was opened with - open it again";
inline constexpr std::string_view kRiffDamaged =
    "The chunk structure of the .mdl File is damaged - it cannot be updated";
inline constexpr std::string_view kErrorWritingModel = "Error Writing .mdl File - the file has not been changed";
inline constexpr std::string_view kModelEndNotProper =
    "Invalid BGL EOF Byte - check and repair the .mdl File with Travik before updating it";

// The .bgl file.
inline constexpr std::string_view kCouldNotOpenGraphics = "Could not Open Graphics File!!";
// BuildNewModel refuses code under two bytes with this, since such code cannot hold its opening
// word.
inline constexpr std::string_view kGraphicsFileEmpty = "The Graphics File holds no code";
// Given when the first two code bytes differ from kMarkerWord.
inline constexpr std::string_view kCodeWithoutMarker =
    "The new code does not begin with Perspective - the .mdl File would not be recognised";
inline constexpr std::string_view kBackupWouldBeTheModel =
    "The backup would replace the model itself - rename the model from .bak first";
// BglErrorText's text for BadLength: a negative length, or one that runs past the file's end.
inline constexpr std::string_view kInvalidGraphicsFile =
    "Invalid Graphics File - its length field does not match the code it holds";
// BglErrorText's text for TooLarge, given before any code is read.
inline constexpr std::string_view kGraphicsFileTooLarge =
    "Invalid Graphics File - it holds more code than any .mdl File format";

// New model from a prototype.
inline constexpr std::string_view kSavingNewModel = "Saving New .mdl File";
// The status text of a Done new-model outcome, whose writtenPath is the output file.
inline constexpr std::string_view kNewModelSaved = "New .mdl File saved";
// Asked with Yes, No and Cancel; on Yes the old file is copied to the backup name, and nothing is
// renamed.
inline constexpr std::string_view kFileExistsQuestion = "File already exists - Rename as .bak?";
// A Refused outcome: the existing backup is left alone and nothing is written.
inline constexpr std::string_view kBackupExists = "Back up already exists!!";
// Covers a writer that cannot open, a failed write or commit, and a failed plain write of the new
// model.
inline constexpr std::string_view kCouldNotOpenNewModel = "Could not Open New .mdl File!!";
inline constexpr std::string_view kCouldNotOpenPrototype = "Could not Open Prototype File!!";
// Failed when the prototype's bytes end before its trailer does.
inline constexpr std::string_view kPrototypeDamaged = "Prototype File is too short for its format!!";
inline constexpr std::string_view kTooBigForNewLayout =
    "Modified data is too big for the chosen New .mdl File format";
// Refused for any layout PrototypeShapeFor finds no entry for; only layouts 2, 3, 6 and 7 have
// prototypes.
inline constexpr std::string_view kNoPrototypeForLayout = "There is no prototype for this .mdl File format";
// This check and the next compare paths with SameFile before any input is read.
inline constexpr std::string_view kNewModelOverGraphics =
    "The New .mdl File cannot replace the Graphics File its code comes from - choose another name";
inline constexpr std::string_view kNewModelOverFsdsSource =
    "The New .mdl File cannot replace the model it takes its FSDS data from - choose another name";
// A description and pattern pair split by a bar, used as the filter of NewModelCommand's save
// dialog.
inline constexpr std::string_view kNewModelFilter = "Aircraft Model Files(*.mdl)|*.mdl";

// .air texts.
inline constexpr std::string_view kAirFileUpdated = "Air File Updated";
inline constexpr std::string_view kCouldNotOpenAir = "Could not Open .air File";
inline constexpr std::string_view kAirRecordPastEnd =
    "Invalid .air File - a record runs past the end of the file; nothing has been changed";
inline constexpr std::string_view kAirFileTooLarge = "File too large to be a .air File - nothing has been changed";
inline constexpr std::string_view kCouldNotWriteAir = "Could not Write .air File - the file has not been changed";
// The title of the .air open dialog that OpenAirFile shows.
inline constexpr std::string_view kAirDialogTitle = "Select .air File";
inline constexpr std::string_view kAirDialogFilter = "Aircraft Dynamics Files (*.air)|*.air";

}  // namespace quorvel
