/*
 * Builds the Windows program from its environment, ports, form and main window, then runs its
 * start-up. The constructor makes the ports first, then the form with references into those ports,
 * then the view over the form. The form's repaint and after-tick callbacks are wired only once the
 * view exists. Members are destroyed in reverse order (view, form, ports, dialogs), so each object
 * outlives everything built on it.
 */
#include "win32/quorvel_program.hpp"

#include "common/platform.hpp"
#include "shell/settings.hpp"
#include "win32/win_text.hpp"

namespace quorvel::win32 {

ShellEnvironment ProgramEnvironment() {
    ShellEnvironment environment;
    // This has room for the longest extended-length path; the resize cuts it to the n characters
    // written, which is empty if GetModuleFileNameW fails and returns 0.
    std::wstring path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(n);
    // A program folder the code page cannot spell is reached by its short name.
    if (!PathFromWide(path, environment.programPath)) environment.programPath = PathText(path);
    environment.userConfigDir = QuorvelConfigFolder();
    environment.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    environment.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    return environment;
}

ProgramPorts::ProgramPorts(UiPort& dialogs, ModalViews views, const ShellEnvironment& environment)
    : ui(dialogs, std::move(views)),
      store(MakeSystemSettingsStore(environment.userConfigDir)),
      registry(MakeSystemRegistryReader()),
      help(dialogs) {}

QuorvelProgram::QuorvelProgram(ShellEnvironment environment, UiPort* dialogs, ModalViews views) {
    ports_ = std::make_unique<ProgramPorts>(dialogs ? *dialogs : nativeDialogs_, std::move(views), environment);
    ProgramPorts& p = *ports_;
    form_ = std::make_unique<TForm1>(
        ShellPorts{p.ui, p.timer, p.launcher, *p.store, *p.registry, p.tolvane, p.help}, std::move(environment));
    view_ = std::make_unique<MainWindowView>(*form_);
    // These lambdas capture `this` and go through view_, which is set on the line above.
    p.ui.SetRepaint([this] { view_->RepaintNow(); });
    p.timer.SetAfterTick([this] { view_->Refresh(); });
}

void QuorvelProgram::Start() {
    form_->FormShow();
    view_->PlaceAsForm();
    view_->Refresh();
    // The window is shown and brought forward only if FormShow left the form visible.
    if (form_->visible) {
        ShowWindow(view_->Handle(), SW_SHOW);
        SetForegroundWindow(view_->Handle());
    }
}

}  // namespace quorvel::win32
