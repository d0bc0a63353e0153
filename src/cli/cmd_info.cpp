/*
 * Implements the info subcommand. It opens the model, matches its container layout, settles a
 * layout 3 match into 6 or 7 from one header byte, and prints the layout's facts as text or as one
 * JSON object. MatchLayout fills a LayoutMatch from the FileSource, and LayoutOf and VerdictOf
 * both read that match. The source's failure flag is checked only after every read, so one check
 * covers both the match and the header span.
 */
#include <cstdio>
#include <string>

#include "cli/cli_support.hpp"
#include "cli/commands.hpp"
#include "common/byte_source.hpp"
#include "common/text_format.hpp"
#include "input/identify.hpp"
#include "input/mdl_format.hpp"

namespace quorvel::cli {

namespace {

constexpr const char* kHelp =
    "usage: quorvel-cli info MODEL [--json]\n"
    "\n"
    "Identifies MODEL's container layout and locates its code block (a\n"
    "layout 3 file is reported as the FSDS layout 6 or 7 its header names).\n"
    "Prints the layout and its text, the block's offset and length, the\n"
    "maximum code length of the layout, the model name and whether the\n"
    "block ends properly.\n"
    "\n"
    "  --json   one JSON object instead of text\n"
    "\n"
    "exit status: 0 recognised, 1 not recognised or a bad block end, 2 error\n";

// Index of the FSDS byte in the header. Span(0, kFsdsByte + 1) covers bytes 0 through 4102, which
// is 4103 bytes, so the byte itself is included.
constexpr std::int64_t kFsdsByte = 4102;

int InfoCommand(Args& args) {
    bool json = TakeFlag(args, "--json");
    // A status from UsageError ends the command here; otherwise args[0] is the model path.
    if (auto status = UsageError(args, 1, kHelp)) return *status;
    const std::string& path = args[0];
    // Only the bytes identification looks at are read.
    ConsoleUi ui;
    FileSource source;
    if (OpenResult opened = OpenModelSource(source, path); !opened) {
        ShowOpenResult(ui, opened, nullptr);
        return kExitError;
    }
    LayoutMatch m = MatchLayout(source);
    if (m.mdlFormat == 3) {
        // The FSDS byte of the header settles layout 3 as 6 or 7.
        Bytes header = source.Span(0, kFsdsByte + 1);
        m.mdlFormat = SettledLayout(header, m.mdlFormat);
    }
    // Reached after both reads, so a failure in MatchLayout or in the header span gives exit 2
    // before anything is printed.
    if (source.Failed()) {
        PrintFileError(std::string(kErrorOpeningModelFile), path, source.FailureReason());
        return kExitError;
    }
    const LayoutInfo& layout = LayoutOf(m.mdlFormat);
    const IdentifyVerdict verdict = VerdictOf(m);
    // A layout with no end test counts as ending properly, so the JSON endTestPassed is true when
    // no test was made; endTested tells the two cases apart.
    bool endOk = !m.endTested || m.endTestPassed;
    std::string name = ModelNameOf(path);
    if (json) {
        std::printf(
            "{\"path\": %s, \"mdlFormat\": %d, \"formatText\": %s, \"bglOffset\": %d, \"bglLength\": %d, "
            "\"maxDataLength\": %d, \"maximumText\": %s, \"modelName\": %s, \"endTested\": %s, "
            "\"endTestPassed\": %s}\n",
            JsonString(path).c_str(), m.mdlFormat, JsonString(std::string(layout.displayText)).c_str(), m.bglOffset,
            m.bglLength, layout.maxDataLength, JsonString(std::string(layout.maximumText)).c_str(),
            JsonString(name).c_str(), m.endTested ? "true" : "false", endOk ? "true" : "false");
    } else {
        std::printf("%s\n", path.c_str());
        // For layout 0 only the path and this line are printed, because offsets and a maximum mean
        // nothing for an unrecognised file.
        if (m.mdlFormat == 0) {
            std::printf("  layout:         0 (not recognised)\n");
        } else {
            std::printf("  layout:         %d %s\n", m.mdlFormat, std::string(layout.displayText).c_str());
            // The offset is printed in decimal and in hex; an offset of 4104 prints as "4104
            // (0x1008)".
            std::printf("  bglOffset:      %d (0x%s)\n", m.bglOffset, Format("%x", {m.bglOffset}).c_str());
            std::printf("  bglLength:      %d\n", m.bglLength);
            std::printf("  maxDataLength:  %d (%s%s)\n", layout.maxDataLength,
                        std::string(kMaximumLengthLead).c_str(), std::string(layout.maximumText).c_str());
            std::printf("  modelName:      %s\n", name.c_str());
            std::printf("  end test:       %s\n",
                        !m.endTested ? "not made for this layout" : (m.endTestPassed ? "passed" : "FAILED"));
            // This note appears only when no end test was made and the block does not lie inside
            // the file.
            if (!m.endTested && !m.blockInFile) std::printf("  code block:     runs outside the file\n");
        }
    }
    // The verdict every command gives this model.
    switch (verdict) {
        case IdentifyVerdict::Recognised: return kExitOk;
        case IdentifyVerdict::NotRecognised:
            PrintFileError(std::string(kFormatNotRecognised), path);
            return kExitProblem;
        case IdentifyVerdict::BadBlockEnd:
            PrintFileError(kRunCheckAdvice, path);
            return kExitProblem;
    }
    // Reached only by a verdict value outside the three cases above.
    return kExitProblem;
}

}  // namespace

// Help handling is left to RunWithHelp, which receives kHelp and InfoCommand.
int RunInfo(const Args& args) { return RunWithHelp(args, kHelp, InfoCommand); }

}  // namespace quorvel::cli
