/*
 * Sets up the program: its look, the environment read from Qt, and the objects that make it up.
 * QuorvelProgram makes the ports, then TForm1 over them, then MainWindowView over the form. Only
 * after that does it hook the UI repaint and the timer's after-tick to the view, because both
 * lambdas use view_. Start runs the form's FormShow, places the window as the form says and shows
 * it only if the form is visible.
 */
#include "gui/quorvel_program.hpp"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QScreen>
#include <QStyleFactory>

#include "common/platform.hpp"
#include "gui/form_binding.hpp"
#include "shell/settings.hpp"

namespace quorvel::gui {

void ApplyProgramLook(QApplication& app) {
    app.setApplicationName("Quorvel");
    // Without a Fusion style the platform's default style stays.
    if (QStyle* fusion = QStyleFactory::create("Fusion")) app.setStyle(fusion);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    app.setFont(font);
    QIcon icon(ToQt(ProgramFolder() + "quorvel.png"));
    // A missing or unreadable icon file leaves the default window icon.
    if (!icon.isNull()) app.setWindowIcon(icon);
}

ShellEnvironment ProgramEnvironment() {
    ShellEnvironment environment;
    environment.programPath = FromQt(QCoreApplication::applicationFilePath());
    environment.userConfigDir = QuorvelConfigFolder();
    // Without a primary screen the environment keeps its default screen size.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        environment.screenWidth = screen->geometry().width();
        environment.screenHeight = screen->geometry().height();
    }
    return environment;
}

ProgramPorts::ProgramPorts(UiPort& dialogs, const ShellEnvironment& environment)
    : ui(dialogs),
      store(MakeSystemSettingsStore(environment.userConfigDir)),
      registry(MakeSystemRegistryReader()),
      help(dialogs) {}

QuorvelProgram::QuorvelProgram(ShellEnvironment environment, UiPort* dialogs) {
    // A non-null dialogs port, such as one with scripted answers, replaces Qt's own dialogs; null
    // uses qtDialogs_.
    ports_ = std::make_unique<ProgramPorts>(dialogs ? *dialogs : qtDialogs_, environment);
    ProgramPorts& p = *ports_;
    form_ = std::make_unique<TForm1>(
        ShellPorts{p.ui, p.timer, p.launcher, *p.store, *p.registry, p.tolvane, p.help}, std::move(environment));
    view_ = std::make_unique<MainWindowView>(*form_);
    p.ui.SetRepaint([this] { view_->RepaintNow(); });
    p.timer.SetAfterTick([this] { view_->Refresh(); });
}

void QuorvelProgram::Start() {
    form_->FormShow();
    view_->PlaceAsForm();
    view_->Refresh();
    if (form_->visible) view_->show();
}

}  // namespace quorvel::gui
