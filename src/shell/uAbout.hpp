// uAbout: the about box, TfmAbout, also the start-up splash. Its OK button
// appears when its timer first fires; until then the box cannot be closed.
#pragma once

#include "shell/controls.hpp"

namespace quorvel {

class TfmAbout : public TFormBase {
public:
    TfmAbout();

    TColour colour = TColour::Rgb(66, 82, 107);
    TImage Image1;  // the artwork, top left
    TImage Image2;  // a small picture, bottom left
    TLabel Label1;  // the version
    TButton OkBtn;
    TTimer Timer1;  // its interval is set by the caller; a front runs it while enabled

    // Placed by its callers: 50 below the main window's top, centred on it.
    void PlaceOver(int mainTop, int mainLeft, int mainWidth);
    void FormShow();
    void Timer1Timer() { OkBtn.visible = true; }
    void OkBtnClick();
    // The box closes only through OkBtn: any other way is refused.
    bool FormCloseQuery() const { return false; }
    void CloseOtherwise() {}
};

}  // namespace quorvel
