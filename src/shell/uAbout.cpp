/*
 * Lays out the about box and handles its showing and its OK button. FormShow hides OK and starts
 * the timer, and OK closes the box only after the timer has made it visible.
 */
#include "shell/uAbout.hpp"

namespace quorvel {

TfmAbout::TfmAbout() {
    caption = "About Quorvel";
    clientWidth = width = 480;
    clientHeight = height = 360;
    Image1.width = 477;
    Image1.height = 283;
    Image2.width = 94;
    Image2.height = 33;
    // This keeps the small picture 8 pixels above the bottom edge: 360 - 33 - 8 = 319.
    Image2.top = clientHeight - 33 - 8;
    Label1.caption = "Version 3.04";
    Label1.colour = clAqua;
    Label1.bold = true;
    Label1.fontHeight = 16;
    OkBtn.caption = "OK";
    OkBtn.visible = false;
    OkBtn.isDefault = true;  // Enter, once it is shown
}

void TfmAbout::PlaceOver(int mainTop, int mainLeft, int mainWidth) {
    top = mainTop + 50;
    left = mainLeft + mainWidth / 2 - width / 2;
}

void TfmAbout::FormShow() {
    modalResult = ModalResult::None;
    OkBtn.visible = false;
    Timer1.enabled = true;
}

void TfmAbout::OkBtnClick() {
    if (!OkBtn.visible) return;  // a hidden button cannot be pressed
    Timer1.enabled = false;
    modalResult = ModalResult::Ok;
}

}  // namespace quorvel
