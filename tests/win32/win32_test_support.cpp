/*
 * Helpers that let a test drive the program's windows from its own thread. They find the thread's
 * top-level windows by name or by dialog shape, and read, set or press their controls. Answers
 * keeps a queue of steps that a 50 ms thread timer tries one at a time, front first; a step whose
 * window has not yet appeared stays in place and is tried again on the next tick. Screenshots are
 * copied into a top-down 32-bit DIB, turned into RGB and written as an uncompressed PNG.
 */
#include "win32_test_support.hpp"

#include <commdlg.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/platform.hpp"
#include "win32/win_text.hpp"

namespace quorvel::win32::test {

namespace {

// The one Answers whose timer runs; the tests make one at a time.
Answers* active = nullptr;

// Carries the predicate into the enumeration callback and brings the first match back.
struct Search {
    std::function<bool(HWND)> match;
    HWND found = nullptr;
};

// Returning FALSE on a match stops EnumThreadWindows, so `found` holds the first matching window
// in enumeration order.
BOOL CALLBACK Visit(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    if (search->match(hwnd)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Searches only the calling thread's top-level windows; null when none matches.
HWND FindThreadWindow(const std::function<bool(HWND)>& match) {
    Search search{match};
    EnumThreadWindows(GetCurrentThreadId(), Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// "#32770" is the system dialog class that message boxes and the common file dialogs use; only
// visible ones count.
bool IsDialogClass(HWND hwnd) {
    wchar_t cls[16] = {};
    GetClassNameW(hwnd, cls, 16);
    return lstrcmpW(cls, L"#32770") == 0 && IsWindowVisible(hwnd);
}

// CRC-32 with the reflected polynomial, as PNG chunks need it. The table is filled on the first
// call; table[1] is the check because entry 0 stays 0 even after filling. The incoming crc is
// inverted on entry and exit, so calls can be chained.
std::uint32_t Crc(const unsigned char* data, std::size_t size, std::uint32_t crc = 0) {
    static std::uint32_t table[256] = {};
    if (!table[1]) {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    }
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

// Big-endian, as PNG stores integers: 13 becomes 00 00 00 0D.
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

// The length counts only the data, but the CRC covers the four type bytes plus the data, hence
// `body`.
void Chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc(body.data(), body.size()));
}

// Empty string when the variable is unset.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

// Skips handles for which FromHandle gives no Window.
Window* FindWindowNamed(const std::string& name) {
    Window* found = nullptr;
    FindThreadWindow([&](HWND hwnd) {
        Window* w = Window::FromHandle(hwnd);
        if (w && w->Name() == name) found = w;
        return found != nullptr;
    });
    return found;
}

HWND FindControl(const std::string& windowName, const std::string& field) {
    Window* w = FindWindowNamed(windowName);
    return w ? w->bind.Find(field) : nullptr;
}

std::string Text(HWND control) { return control ? FromWide(ControlText(control)) : std::string(); }
bool Shown(HWND control) { return control && IsWindowVisible(control); }
bool Enabled(HWND control) { return control && IsWindowEnabled(control); }

// Sends BN_CLICKED to the parent synchronously, as a pressed button would. It refuses hidden or
// disabled controls and returns false for them.
bool Click(HWND control) {
    if (!Shown(control) || !Enabled(control)) return false;
    const int id = GetDlgCtrlID(control);
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    return true;
}

// Sets the text directly; no key messages are sent.
void Type(HWND control, const std::string& text) { SetWindowTextW(control, ToWide(text).c_str()); }

// Setting the selection by message raises no notification, so the parent is sent the SELCHANGE a
// user's choice would give.
void Pick(HWND control, int index) {
    wchar_t cls[16] = {};
    GetClassNameW(control, cls, 16);
    const bool combo = lstrcmpiW(cls, L"ComboBox") == 0;
    SendMessageW(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    const int id = GetDlgCtrlID(control);
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(id, combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(control));
}

HWND FindMessageBox() {
    // A message box's text is its static control 0xFFFF.
    return FindThreadWindow([](HWND hwnd) { return IsDialogClass(hwnd) && GetDlgItem(hwnd, 0xFFFF) != nullptr; });
}

// Either control id marks the dialog as a file dialog.
HWND FindFileDialog() {
    // The common file dialog's file-name box (cmb13) or its edit (edt1).
    return FindThreadWindow([](HWND hwnd) {
        return IsDialogClass(hwnd) && (GetDlgItem(hwnd, cmb13) != nullptr || GetDlgItem(hwnd, edt1) != nullptr);
    });
}

// A timer with no window is a thread timer. Any message loop on this thread dispatches it,
// including the modal loops of the windows under test.
Answers::Answers() {
    active = this;
    timer_ = SetTimer(nullptr, 0, 50, &Answers::Tick);
}

Answers::~Answers() {
    if (timer_) KillTimer(nullptr, timer_);
    if (active == this) active = nullptr;
}

// A static callback carries no object, so the tick goes to the one registered Answers.
void CALLBACK Answers::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (active) active->RunStep();
}

// Only the front step is tried, so steps run strictly in the order they were queued. With the
// queue empty and otherBoxes nonzero, any message box is recorded and pressed with that button id.
void Answers::RunStep() {
    // A step's action may open a window of its own, whose loop calls here.
    if (busy_) return;
    if (steps_.empty()) {
        if (!otherBoxes) return;
        if (HWND box = FindMessageBox()) {
            boxes_.push_back({FromWide(ControlText(box)), FromWide(ControlText(GetDlgItem(box, 0xFFFF)))});
            seen_.push_back("box:" + boxes_.back().text);
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(otherBoxes, BN_CLICKED), 0);
        }
        return;
    }
    // The step is copied before it runs, because its action may queue further steps and reallocate
    // steps_. It is erased only once it reports success.
    busy_ = true;
    Step step = steps_.front();
    if (step.tryNow()) steps_.erase(steps_.begin());
    busy_ = false;
}

// The button is posted rather than sent, so the box closes after this step has returned.
Answers& Answers::MessageBox(int button) {
    steps_.push_back({[this, button] {
        HWND box = FindMessageBox();
        if (!box) return false;
        boxes_.push_back({FromWide(ControlText(box)), FromWide(ControlText(GetDlgItem(box, 0xFFFF)))});
        seen_.push_back("box:" + boxes_.back().text);
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        return true;
    }});
    return *this;
}

// An empty path cancels the dialog. Otherwise the name is set both through cmb13 and in edt1 where
// present, then OK is posted. The title is recorded with the prefix "file:".
Answers& Answers::FileDialog(const std::string& path) {
    steps_.push_back({[this, path] {
        HWND dialog = FindFileDialog();
        if (!dialog) return false;
        seen_.push_back("file:" + FromWide(ControlText(dialog)));
        if (path.empty()) {
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return true;
        }
        const std::wstring wide = ToWide(path);
        SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(wide.c_str()));
        if (HWND edit = GetDlgItem(dialog, edt1)) SetWindowTextW(edit, wide.c_str());
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        return true;
    }});
    return *this;
}

// Waits until a window of that name is visible, then runs `act` synchronously inside the timer
// callback.
Answers& Answers::Window(const std::string& name, std::function<void(quorvel::win32::Window&)> act) {
    steps_.push_back({[this, name, act] {
        quorvel::win32::Window* w = FindWindowNamed(name);
        if (!w || !IsWindowVisible(w->Handle())) return false;
        seen_.push_back("window:" + name);
        act(*w);
        return true;
    }});
    return *this;
}

// `rgb` holds width*height*3 bytes, row by row from the top. Each row is led by filter byte 0. The
// zlib stream is header 78 01, then stored blocks of at most 65535 bytes, each with a last-block
// flag and then LEN and ~LEN little-endian. For example, a 2x1 image gives 7 raw bytes and a
// single block 01 07 00 F8 FF. The do-while still writes one final empty block when the image has
// no rows.
std::vector<unsigned char> EncodePng(int width, int height, const std::vector<unsigned char>& rgb) {
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
    Chunk(png, "IHDR", header);
    // Every row led by filter 0, kept in stored deflate blocks.
    std::vector<unsigned char> raw;
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + static_cast<long>(row * y), rgb.begin() + static_cast<long>(row * (y + 1)));
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<unsigned char>(n));
        z.push_back(static_cast<unsigned char>(n >> 8));
        z.push_back(static_cast<unsigned char>(~n));
        z.push_back(static_cast<unsigned char>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the raw bytes, written big-endian, closes the zlib stream.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

// Returns false for a null window, an empty rectangle or a failed capture. Redrawing and pumping
// first means the copy shows the current painting.
bool SaveScreenshot(HWND window, const std::string& name) {
    if (!window) return false;
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    PumpMessages();
    RECT r{};
    GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return false;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(mem, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bitmap);
    // What the screen shows of it, frame and all (under Wine the frame is
    // Wine's own where its X11 driver is told not to leave it to a window
    // manager: wine_tests.sh does); else the window paints itself.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Raised without activation so the screen copy shows this window; when BitBlt fails, the
    // window paints itself through PrintWindow.
    PumpMessages();
    BOOL ok = BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    if (!ok) ok = PrintWindow(window, mem, 0);
    GdiFlush();
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
    const auto* px = static_cast<const unsigned char*>(bits);
    // DIB pixels are stored blue, green, red, unused; they are reordered to RGB and the fourth
    // byte is dropped.
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
        rgb[i * 3] = px[i * 4 + 2];
        rgb[i * 3 + 1] = px[i * 4 + 1];
        rgb[i * 3 + 2] = px[i * 4];
    }
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    if (!ok) return false;
    // Any older picture of the same name is overwritten; success is judged from the stream's state
    // after writing.
    const std::string folder = ProgramFolder() + "screenshots";
    CreateDirectoryW(ToWide(folder).c_str(), nullptr);
    std::ofstream out(NativePath(folder + "\\" + name + ".png"), std::ios::binary);
    const auto png = EncodePng(w, h, rgb);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

std::string SamplesFolder() { return Env("QUORVEL_SAMPLES"); }
std::string NativeCycleFolder() { return Env("QUORVEL_NATIVE_CYCLE"); }

// The process id keeps parallel runs apart. The folder is emptied and recreated, with errors
// ignored through `ec`. The trailing backslash lets callers append file names directly.
std::string ScratchFolder(const std::string& name) {
    const std::string folder = TemporaryFolder() + "quorvel_win32_" + name + "_" + std::to_string(GetCurrentProcessId());
    std::error_code ec;
    std::filesystem::remove_all(NativePath(folder), ec);
    std::filesystem::create_directories(NativePath(folder), ec);
    return folder + "\\";
}

// Gives an empty vector when the file cannot be opened.
std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace quorvel::win32::test
