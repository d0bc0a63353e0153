/*
 * Builds the "File Exists" window's texts and size. Its three buttons close it with Yes, No or
 * Cancel, and FormShow clears the result so that each showing starts open.
 */
#include "shell/Unit2.hpp"

namespace quorvel {

TForm2::TForm2() {
    caption = "File Exists";
    clientWidth = width = 441;
    clientHeight = height = 116;
    Label1.caption = kFileExistsText;
    Label1.colour = clRed;
    Label1.bold = true;
    Label1.fontHeight = 16;
    BitBtn1.caption = "Overwrite Existing File";
    BitBtn2.caption = "Use Existing File unchanged";
    BitBtn3.caption = "Cancel action and select new option";
    BitBtn3.isCancel = true;
}

void TForm2::PlaceOver(int mainTop, int mainLeft) {
    // The window sits 180 pixels below and 20 to the right of the main window's corner.
    top = mainTop + 180;
    left = mainLeft + 20;
}

void TForm2::FormShow() { modalResult = ModalResult::None; }

}  // namespace quorvel
