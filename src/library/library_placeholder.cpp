// Tolvane's core: the checker and the assembler live beside this file.
namespace quorvel::library {
int LibraryCoreVersion() { return 1; }
}
