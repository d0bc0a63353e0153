// Unit2: the "File Exists" window, TForm2. Asked before a source listing
// replaces an existing file.
#pragma once

#include "shell/controls.hpp"

namespace quorvel {

inline constexpr const char* kFileExistsText = "The Output file you selected already exists - You can:-";

class TForm2 : public TFormBase {
public:
    TForm2();

    TColour colour = clAqua;
    TLabel Label1;
    TButton BitBtn1;  // "Overwrite Existing File": Yes
    TButton BitBtn2;  // "Use Existing File unchanged": No
    TButton BitBtn3;  // "Cancel action and select new option": Cancel, also Escape

    // Placed each time it opens, relative to the main window.
    void PlaceOver(int mainTop, int mainLeft);
    void FormShow();
    void BitBtn1Click() { modalResult = ModalResult::Yes; }
    void BitBtn2Click() { modalResult = ModalResult::No; }
    void BitBtn3Click() { modalResult = ModalResult::Cancel; }
    void CloseOtherwise() { modalResult = ModalResult::Cancel; }
};

}  // namespace quorvel
