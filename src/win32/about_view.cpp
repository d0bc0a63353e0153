// uAbout's window, also the start-up splash: the artwork, the version, and
// the OK button that its timer shows. It closes only through that button.
#include "shell/uAbout.hpp"
#include "win32/about_artwork.hpp"
#include "win32/modal_views.hpp"
#include "win32/view_window.hpp"

namespace quorvel::win32 {

namespace {

constexpr UINT_PTR kTimer1 = 1;

// A picture control showing a bitmap it does not own.
HWND Picture(Bindings& b, HWND parent, const char* name, HBITMAP bitmap) {
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 0, 0, parent, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    b.Name(w, name);
    SendMessageW(w, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    return w;
}

}  // namespace

void ShowAboutWindow(TfmAbout& form) {
    ViewWindow d(form, "TfmAbout", FormWindow::Frame::FixedWithoutButtons, nullptr);
    d.SetBackground(form.colour);
    Bindings& b = d.bind;
    // Painted at the window's DPI, so that a picture's pixels are the screen's.
    HBITMAP artwork = PaintAboutArtwork(b.Scale(form.Image1.width), b.Scale(form.Image1.height));
    HBITMAP badge = PaintAboutBadge(b.Scale(form.Image2.width), b.Scale(form.Image2.height),
                                    ColourRef(form.colour, COLOR_BTNFACE));
    HWND image1 = Picture(b, d.Handle(), "Image1", artwork);
    HWND image2 = Picture(b, d.Handle(), "Image2", badge);
    b.Also([&b, &form, image1, image2] {
        SetWindowPos(image1, nullptr, b.Scale(form.Image1.left), b.Scale(form.Image1.top), b.Scale(form.Image1.width),
                     b.Scale(form.Image1.height), SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(image2, nullptr, b.Scale(8), b.Scale(form.Image2.top), b.Scale(form.Image2.width),
                     b.Scale(form.Image2.height), SWP_NOZORDER | SWP_NOACTIVATE);
    });
    HWND version = b.Label(d.Handle(), "Label1", form.Label1, {140, 316, 200, 28});
    d.KeepLabelStyle(version, SS_CENTER);
    b.Button(d.Handle(), "OkBtn", form.OkBtn, {392, 316, 80, 30}, [&] { d.Run([&] { form.OkBtnClick(); }); });

    // The box's own timer, run while the box has it on.
    int runningInterval = 0;
    b.Also([&] {
        if (!form.Timer1.enabled) {
            if (runningInterval) KillTimer(d.Handle(), kTimer1);
            runningInterval = 0;
        } else if (runningInterval != form.Timer1.interval) {
            SetTimer(d.Handle(), kTimer1, static_cast<UINT>(form.Timer1.interval), nullptr);
            runningInterval = form.Timer1.interval;
        }
    });
    d.OnMessages([&](UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
        if (msg != WM_TIMER || wParam != kTimer1) return false;
        d.Run([&] { form.Timer1Timer(); });
        result = 0;
        return true;
    });
    d.ShowModal([&] { form.FormShow(); });
    if (runningInterval) KillTimer(d.Handle(), kTimer1);
    DestroyWindow(image1);
    DestroyWindow(image2);
    DeleteObject(artwork);
    DeleteObject(badge);
}

}  // namespace quorvel::win32
