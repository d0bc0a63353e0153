// Quorvel, the desktop program. Reads no arguments: everything it needs is
// in its settings, found at start-up.
#include <QApplication>

#include "gui/quorvel_program.hpp"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    quorvel::gui::ApplyProgramLook(app);
    quorvel::gui::QuorvelProgram program(quorvel::gui::ProgramEnvironment());
    program.Start();
    return app.exec();
}
