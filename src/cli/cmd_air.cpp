/*
 * Implements the `air` subcommand: reads the four texts of an .air file and either prints them or
 * writes the file back with new texts. When any text option is given, the given texts replace the
 * ones read and the result is written. Options are taken first. An option given without a value
 * counts as misuse, which prints the help.
 */
#include <cstdio>
#include <string>

#include "cli/cli_support.hpp"
#include "cli/commands.hpp"
#include "output/air_texts.hpp"

namespace quorvel::cli {

namespace {

constexpr const char* kHelp =
    "usage: quorvel-cli air FILE [--title T] [--description D] [--specification S] [--tail N]\n"
    "\n"
    "Without options prints the four texts of the .air file FILE. With options\n"
    "writes the texts given (the others keep their values) back into FILE: the\n"
    "four text records first, then every other record unchanged. A new line in\n"
    "D or S starts a new line of the text.\n"
    "\n"
    "  --title T           aircraft title\n"
    "  --description D     model description\n"
    "  --specification S   model specification\n"
    "  --tail N            tail number\n"
    "\n"
    "exit status: 0 done, 2 error (file missing or damaged)\n";

void PrintLines(const char* heading, const std::vector<std::string>& lines) {
    std::printf("%s\n", heading);
    for (const auto& l : lines) std::printf("  %s\n", l.c_str());
}

int AirCommand(Args& args) {
    bool m1 = false, m2 = false, m3 = false, m4 = false;
    auto title = TakeOption(args, "--title", &m1);
    auto description = TakeOption(args, "--description", &m2);
    auto specification = TakeOption(args, "--specification", &m3);
    auto tail = TakeOption(args, "--tail", &m4);
    // Each m flag is true when its option came without a value; any of them makes this a usage
    // error. Exactly one FILE operand is required.
    if (auto status = UsageError(args, 1, kHelp, m1 || m2 || m3 || m4)) return *status;
    ConsoleUi ui;
    AirTextsRead read = ReadAirTexts(args[0]);
    // When ShowStopped gives true, the command ends with kExitError before anything is printed or
    // written.
    if (ShowStopped(ui, read.outcome)) return kExitError;
    AirTexts* texts = &read.texts;
    if (!title && !description && !specification && !tail) {
        std::printf("Aircraft Title: %s\n", texts->title.c_str());
        PrintLines("Model description:", texts->descriptionLines);
        PrintLines("Model specification:", texts->specificationLines);
        std::printf("Tail Number: %s\n", texts->tailNumber.c_str());
        return kExitOk;
    }
    // Texts not given keep the values just read, so the write changes only the ones named. D and S
    // are split into lines by SplitMemoLines.
    if (title) texts->title = *title;
    if (description) texts->descriptionLines = SplitMemoLines(*description);
    if (specification) texts->specificationLines = SplitMemoLines(*specification);
    if (tail) texts->tailNumber = *tail;
    OutputOutcome outcome = WriteAirTexts(args[0], *texts);
    if (ShowStopped(ui, outcome)) return kExitError;
    // On success the writer's status text goes to standard output.
    std::printf("%s\n", outcome.statusText.c_str());
    return kExitOk;
}

}  // namespace

int RunAir(const Args& args) { return RunWithHelp(args, kHelp, AirCommand); }

}  // namespace quorvel::cli
