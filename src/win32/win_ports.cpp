/*
 * Carries out the shell's user-interface ports on Windows: message boxes, file and folder choosers
 * through the common dialogs, the shell's modal windows handed to their registered views, a timer
 * on a hidden message-only window, and help opened in the browser as a file URL. Dialogs take
 * ModalOwner() as owner, and every chosen path passes through ChosenPath, which refuses names the
 * code page cannot hold. The timer window keeps its port in GWLP_USERDATA; the destructor clears
 * it before destroying the window.
 */
#include "win32/win_ports.hpp"

#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <vector>

#include "common/file_io.hpp"
#include "shell/help_books.hpp"
#include "win32/win_text.hpp"
#include "win32/win_window.hpp"

namespace quorvel::win32 {

namespace {

constexpr wchar_t kTimerClass[] = L"QuorvelTimer";
constexpr UINT_PTR kTimerId = 1;

std::string Trimmed(const std::string& s) {
    // Trims spaces only; a string of spaces gives empty text, and " Text | " gives "Text |".
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A path the user chose, for the shell; nothing, with a message, where the
// code page cannot spell it.
std::optional<std::string> ChosenPath(UiPort& ui, const std::wstring& chosen) {
    std::string path;
    // PathFromWide fails when a character has no place in the code page.
    if (PathFromWide(chosen, path)) return path;
    ui.ShowMessage(MessageKind::Error,
                   "The name of the file chosen cannot be written in this system's code page; "
                   "please rename it or choose another.",
                   MessageButtons::Ok);
    return std::nullopt;
}

}  // namespace

std::wstring CommonDialogFilter(const std::string& filter) {
    std::wstring out;
    std::size_t pos = 0;
    // Turns "Text|*.txt|All|*.*" into "Text\0*.txt\0All\0*.*\0\0", trimming spaces around each
    // part; an empty filter gives just the final terminator.
    while (pos <= filter.size() && !filter.empty()) {
        std::size_t bar = filter.find('|', pos);
        out += ToWide(Trimmed(filter.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos)));
        // Appended on its own, since the wide string keeps embedded nulls.
        out += L'\0';
        if (bar == std::string::npos) break;
        pos = bar + 1;
    }
    // A second null ends the pair list the common dialog reads.
    out += L'\0';
    return out;
}

UINT MessageBoxStyle(const MessageRequest& box) {
    // Task-modal, so the thread's top-level windows are disabled while the box is open.
    UINT style = MB_TASKMODAL;
    switch (box.kind) {
        case MessageKind::Error: style |= MB_ICONERROR; break;
        case MessageKind::Warning: style |= MB_ICONWARNING; break;
        case MessageKind::Information: style |= MB_ICONINFORMATION; break;
        case MessageKind::Confirmation: style |= MB_ICONQUESTION; break;
    }
    switch (box.buttons) {
        case MessageButtons::Ok: style |= MB_OK; break;
        case MessageButtons::YesNo: style |= MB_YESNO; break;
        case MessageButtons::YesNoCancel: style |= MB_YESNOCANCEL; break;
    }
    return style;
}

MessageAnswer AnswerOf(int result, MessageButtons buttons) {
    switch (result) {
        case IDOK: return MessageAnswer::Ok;
        case IDYES: return MessageAnswer::Yes;
        case IDNO: return MessageAnswer::No;
        case IDCANCEL: return MessageAnswer::Cancel;
        case IDABORT: return MessageAnswer::Abort;
        default: break;
    }
    // The box could not be shown: its own way out, as a console answers.
    return buttons == MessageButtons::YesNo ? MessageAnswer::No
           : buttons == MessageButtons::Ok  ? MessageAnswer::Ok
                                            : MessageAnswer::Cancel;
}

MessageAnswer NativeDialogUi::ShowMessageBox(const MessageRequest& box) {
    const int result = MessageBoxW(ModalOwner(), ToWide(box.text).c_str(), ToWide(box.caption).c_str(),
                                   MessageBoxStyle(box));
    return AnswerOf(result, box.buttons);
}

std::optional<std::string> NativeDialogUi::Ask(const FileDialogRequest& request, bool save) {
    std::vector<wchar_t> name(32768, L'\0');
    const std::wstring initialName = ToWide(request.initialName);
    // The initial name is copied only when it fits with room left for the terminator; otherwise
    // the dialog starts empty.
    if (initialName.size() < name.size()) std::copy(initialName.begin(), initialName.end(), name.begin());
    const std::wstring filter = CommonDialogFilter(request.filter);
    const std::wstring title = ToWide(request.title);
    const std::wstring dir = ToWide(request.initialDir);
    // The dialog takes the default extension without its dot: ".txt" becomes "txt".
    const std::wstring ext = ToWide(request.defaultExt.empty() || request.defaultExt[0] != '.'
                                        ? request.defaultExt
                                        : request.defaultExt.substr(1));
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = ModalOwner();
    ofn.lpstrFilter = request.filter.empty() ? nullptr : filter.c_str();
    // The filter index counts from 1; zero or less picks the first filter.
    ofn.nFilterIndex = static_cast<DWORD>(request.filterIndex > 0 ? request.filterIndex : 1);
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
    // OFN_NOCHANGEDIR keeps the process's current directory as it was.
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    // The Help button asks the owner (HELPMSGSTRING) for the program's help.
    if (request.helpButton && ofn.hwndOwner) ofn.Flags |= OFN_SHOWHELP;
    if (!save) ofn.Flags |= OFN_FILEMUSTEXIST;
    const BOOL chosen = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    // Cancel or failure gives nothing, with no message.
    if (!chosen) return std::nullopt;
    // Read up to the first null: one file only.
    return ChosenPath(*this, std::wstring(name.data()));
}

std::optional<std::string> NativeDialogUi::AskOpenFile(const FileDialogRequest& request) { return Ask(request, false); }
std::optional<std::string> NativeDialogUi::AskSaveFile(const FileDialogRequest& request) { return Ask(request, true); }

std::optional<std::string> NativeDialogUi::AskFolder(const FileDialogRequest& request) {
    const std::wstring title = ToWide(request.title);
    BROWSEINFOW info{};
    info.hwndOwner = ModalOwner();
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE picked = SHBrowseForFolderW(&info);
    if (!picked) return std::nullopt;
    std::vector<wchar_t> path(32768, L'\0');
    const BOOL ok = SHGetPathFromIDListEx(picked, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT);
    // The item list is freed whether or not the path came out of it.
    CoTaskMemFree(picked);
    if (!ok) return std::nullopt;
    std::wstring folder(path.data());
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    return ChosenPath(*this, folder);
}

template <class Form>
void WinShellUi::Show(const std::function<void(Form&)>& view, Form& window, const char* name) {
    if (view) {
        // The view fills in the window's results, which the caller then reads.
        view(window);
        return;
    }
    // A build without this window's view says so, and the window stays
    // unanswered (its caller sees no result).
    dialogs_.ShowMessage(MessageKind::Error, std::string("The window ") + name + " is not part of this build.",
                         MessageButtons::Ok);
}

void WinShellUi::ShowModal(TfrmConfig& window) { Show(views_.config, window, "frmConfig"); }
void WinShellUi::ShowModal(TfmAbout& window) { Show(views_.about, window, "fmAbout"); }
void WinShellUi::ShowModal(TFmScaErr& window) { Show(views_.errorLog, window, "FmScaErr"); }
void WinShellUi::ShowModal(TForm2& window) { Show(views_.fileExists, window, "Form2"); }
void WinShellUi::ShowModal(TSelDir& window) { Show(views_.textureFolder, window, "SelDir"); }
void WinShellUi::ShowModal(TPickDirectory& window) { Show(views_.pickDirectory, window, "PickDirectory"); }

WinTimerPort::WinTimerPort() {
    // Registered once per process, by the first timer port made.
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &WinTimerPort::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kTimerClass;
        return RegisterClassExW(&wc);
    }();
    (void)atom;
    // HWND_MESSAGE makes a window that is never shown but still receives WM_TIMER through the
    // thread's message loop.
    window_ = CreateWindowExW(0, kTimerClass, L"Timer1", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

WinTimerPort::~WinTimerPort() {
    if (window_) {
        KillTimer(window_, kTimerId);
        // Cleared before the window goes, so Proc finds no port for any later message.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void WinTimerPort::Start(int intervalMs, std::function<void()> tick) {
    tick_ = std::move(tick);
    askedInterval_ = intervalMs;
    // A positive shortenedIntervalMs replaces the asked interval, which stays in askedInterval_;
    // an interval of zero or less becomes 1 ms, and starting again resets the same timer.
    const int interval = shortenedIntervalMs > 0 ? shortenedIntervalMs : intervalMs;
    running_ = SetTimer(window_, kTimerId, static_cast<UINT>(interval > 0 ? interval : 1), nullptr) != 0;
}

void WinTimerPort::Stop() {
    KillTimer(window_, kTimerId);
    running_ = false;
}

LRESULT CALLBACK WinTimerPort::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<WinTimerPort*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // running_ makes a WM_TIMER already queued when Stop ran do nothing.
    if (msg == WM_TIMER && self && wParam == kTimerId && self->running_) {
        // A tick that shows a modal window must not be called again meanwhile.
        auto tick = self->tick_;
        if (tick) tick();
        // Runs after every tick, once the tick has returned.
        if (self->afterTick_) self->afterTick_();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

std::wstring FileUrl(const std::wstring& path, const std::string& anchor) {
    std::string utf8;
    const int n = WideCharToMultiByte(CP_UTF8, 0, path.c_str(), static_cast<int>(path.size()), nullptr, 0, nullptr,
                                      nullptr);
    utf8.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, path.c_str(), static_cast<int>(path.size()), utf8.data(), n, nullptr, nullptr);
    std::wstring url = L"file:///";
    const char* hex = "0123456789ABCDEF";
    for (unsigned char c : utf8) {
        if (c == '\\') url += L'/';
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.' || c == '_' || c == '~' || c == '/' || c == ':')
            url += static_cast<wchar_t>(c);
        else {
            url += L'%';
            url += static_cast<wchar_t>(hex[c >> 4]);
            url += static_cast<wchar_t>(hex[c & 15]);
        }
    }
    // The anchor is appended as it is, without encoding.
    if (!anchor.empty()) url += L"#" + ToWide(anchor);
    return url;
}

void BrowserHelpPort::Show(const std::string& helpFile, int context) {
    const std::string book = HelpBookFor(helpFile);
    // The help book is looked up ignoring case; when none is found, a message is shown and nothing
    // opens.
    auto found = FindFileIgnoringCase(book);
    if (!found) {
        ui_.ShowMessage(MessageKind::Error, "Cannot find the help file " + book, MessageButtons::Ok);
        return;
    }
    lastUrl = FileUrl(ToWide(*found), HelpAnchorFor(context));
    // A set `open` replaces ShellExecute, and lastUrl keeps the URL tried; ShellExecute reports
    // success by a value above 32.
    const bool opened = open ? open(lastUrl)
                             : reinterpret_cast<INT_PTR>(ShellExecuteW(ModalOwner(), L"open", lastUrl.c_str(), nullptr,
                                                                       nullptr, SW_SHOWNORMAL)) > 32;
    if (!opened) ui_.ShowMessage(MessageKind::Error, "Cannot open the help file " + book, MessageButtons::Ok);
}

}  // namespace quorvel::win32
