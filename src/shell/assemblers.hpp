// The three assemblers the main window can designate, and the rules that
// surround an assembly: which one is present, how the outside one is
// started, which log it leaves and what marks the log of a clean assembly,
// where the new code lands, and what the window offers for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/model_session.hpp"

namespace quorvel {

inline constexpr int kScasmItem = 0;
inline constexpr int kScFreeItem = 1;
inline constexpr int kTolvaneItem = 2;

inline constexpr const char* kScasmName = "Scasm.exe";
inline constexpr const char* kScFreeName = "ScFree.exe";
inline constexpr const char* kScasmLog = "scaerror.log";
inline constexpr const char* kTolvaneLog = "AsmErr.log";
inline constexpr int kAssemblerHelpContext = 630;
inline constexpr int kPollInterval = 3000;  // milliseconds between looks for the log

// The captions of the group "Designated Assembler": also the file names.
std::vector<std::string> AssemblerCaptions();

// The program file of an item: the program's folder for Tolvane, the
// assembler folder for the others.
std::string AssemblerProgramPath(int item, const std::string& programDir, const std::string& assemblerDir);

// The presence rule at start-up and after the configuration window: an
// outside assembler designated moves to Scasm.exe when present, else to
// ScFree.exe when present; Tolvane stays.
int PickAssembler(int designated, const std::string& assemblerDir);

// The choice after the user picked `chosen`: Tolvane stays while its file
// is present, ScFree.exe only while no Scasm.exe is; otherwise the choice
// falls to a present outside assembler, or stays as made.
int AssemblerAfterChoice(int chosen, const std::string& programDir, const std::string& assemblerDir);

// The log's name for an item; empty for ScFree.exe, which leaves none.
std::string AssemblerLogName(int item);

// Whether a log carries its assembler's mark of a clean assembly: "ok" in
// the first line for Scasm.exe, "OK" in the second for Tolvane.
bool HasSuccessMark(int item, const std::vector<std::string>& logLines);

// The parameters Scasm.exe is started with: the source's file name in
// double quotes, then " -L -RAW".
std::string ScasmParameters(const std::string& sourcePath);

// The .bgl file an accepted assembly left. Tolvane writes it as its name
// up to the first "." plus "bgl"; for Scasm.exe the three characters after
// the first ".sc" of the file name become "bgl" (a name without one gets
// ".bgl" in place of its extension). Only the file name is looked at, never
// a folder that happens to hold ".sc".
std::string BglPathFor(int item, const std::string& sourcePath);

// The window's verdict after an accepted assembly.
struct AssemblyVerdict {
    bool updateAllowed = false;
    std::string updateText;              // Label21
    bool newModelOffered = false;
    MdlFormat newMdlFormat = 0;          // the preset target layout
    std::vector<MdlFormat> offeredLayouts;  // the layout buttons enabled
};
AssemblyVerdict JudgeNewCode(MdlFormat openedLayout, std::uint32_t bglFileLength, std::uint32_t maxDataLength);

inline constexpr const char* kCanBeUpdatedText = "Input .mdl File can be Updated";

}  // namespace quorvel
