// Runs the GUI test classes in one Qt application: all of them, or the one
// named by the first argument (the rest go to Qt Test).
#include <QApplication>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "gui/quorvel_program.hpp"

QObject* MakeWholeCycleTest();
QObject* MakeScreenshotTest();
QObject* MakeStartupTest();
QObject* MakeDialogsTest();
QObject* MakeTolvaneWindowsTest();
QObject* MakePreviewNewCodeTest();

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    quorvel::gui::ApplyProgramLook(app);
    struct Entry {
        const char* name;
        QObject* (*make)();
    } entries[] = {{"WholeCycle", MakeWholeCycleTest},  {"Screenshots", MakeScreenshotTest},
                   {"Startup", MakeStartupTest},        {"Dialogs", MakeDialogsTest},
                   {"TolvaneWindows", MakeTolvaneWindowsTest}, {"PreviewNewCode", MakePreviewNewCodeTest}};
    const char* only = argc > 1 && argv[1][0] != '-' ? argv[1] : nullptr;
    std::vector<char*> args(argv, argv + argc);
    if (only) args.erase(args.begin() + 1);
    int failed = 0, ran = 0;
    for (const auto& e : entries) {
        if (only && std::strcmp(only, e.name) != 0) continue;
        std::unique_ptr<QObject> test(e.make());
        failed += QTest::qExec(test.get(), static_cast<int>(args.size()), args.data()) != 0;
        ++ran;
    }
    return ran == 0 ? 2 : failed;
}
