// Message boxes and file dialogs in Qt widgets, for the UI port of every
// caller that runs a Qt application: the desktop program and the windows
// Tolvane shows inside it.
#pragma once

#include <optional>
#include <string>

#include "common/ui_port.hpp"

class QWidget;

namespace quorvel {

// A filter list as the port takes it ("Text (*.a)|*.a|Other|*.b;*.c") in
// the form Qt's file dialog takes ("Text (*.a);;Other (*.b *.c)"): each
// description keeps its text, and gets its patterns in parentheses unless
// it already ends with exactly those.
std::string QtFilterOf(const std::string& portFilter);

// The description at position `index` (from 1) of the translated list;
// empty when there is none.
std::string QtFilterAt(const std::string& portFilter, int index);

// The window a modal dialog should stand over: the active modal window,
// else the active window.
QWidget* DialogParent();

class QtDialogUi : public UiPort {
public:
    MessageAnswer ShowMessageBox(const MessageRequest& box) override;
    std::optional<std::string> AskOpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> AskSaveFile(const FileDialogRequest& request) override;
    std::optional<std::string> AskFolder(const FileDialogRequest& request) override;
};

}  // namespace quorvel
