/*
 * Implements the UI port's message boxes and file dialogs with Qt widgets. A port filter string is
 * split into description and pattern pairs and turned into Qt name filters, which QtFilterOf joins
 * with ";;" and QtFilterAt picks from by 1-based position. Each file question builds a QFileDialog
 * over DialogParent and sets its mode. Prepare then applies the request's title, filters, folder,
 * name and suffix, and Run executes the dialog and returns the first chosen path. Paths are
 * decoded from and encoded to the local 8-bit encoding in both directions.
 */
#include "library/qt/qt_dialogs.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include <vector>

#include "common/platform.hpp"

namespace quorvel {

namespace {

// Paths cross the port as 8-bit texts in the file system's own bytes.
QString PathToQt(const std::string& path) { return QString::fromLocal8Bit(path.c_str()); }
std::string PathFromQt(const QString& path) { return path.toLocal8Bit().toStdString(); }

// Only spaces are cut, not tabs; "  Text " gives "Text", and an all-blank text gives an empty one.
std::string Trimmed(const std::string& s) {
    auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Splits at every '|', empty pieces included, and reads the pieces in pairs. "Text
// (*.a)|*.a|Other|*.b;*.c" gives the pieces "Text (*.a)", "*.a", "Other" and "*.b;*.c", and from
// them the filters "Text (*.a)" (already ends with its patterns) and "Other (*.b *.c)".
std::vector<std::string> QtFilters(const std::string& portFilter) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (true) {
        std::size_t bar = portFilter.find('|', pos);
        parts.push_back(portFilter.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos));
        if (bar == std::string::npos) break;
        pos = bar + 1;
    }
    std::vector<std::string> filters;
    // Stopping at i + 1 drops a last description that has no patterns after it.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string description = Trimmed(parts[i]);
        std::string patterns = Trimmed(parts[i + 1]);
        // The port separates patterns with ';', Qt's filter text with blanks.
        for (char& c : patterns)
            if (c == ';') c = ' ';
        const std::string own = "(" + patterns + ")";
        // The match is exact, so "Text (*.A)" with the pattern "*.a" still gets "(*.a)" appended.
        bool endsWithOwn = description.size() >= own.size() &&
                           description.compare(description.size() - own.size(), own.size(), own) == 0;
        filters.push_back(endsWithOwn ? description : description + " " + own);
    }
    return filters;
}

QMessageBox::Icon IconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Error: return QMessageBox::Critical;
        case MessageKind::Warning: return QMessageBox::Warning;
        case MessageKind::Information: return QMessageBox::Information;
        case MessageKind::Confirmation: return QMessageBox::Question;
    }
    // Reached only for a value outside the enum's four kinds.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok: return QMessageBox::Ok;
        case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

void Prepare(QFileDialog& dialog, const FileDialogRequest& request) {
    // Qt's own widget dialog is used rather than the platform's native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QString::fromStdString(request.title));
    if (!request.filter.empty()) {
        QStringList filters;
        for (const auto& f : QtFilters(request.filter)) filters << QString::fromStdString(f);
        dialog.setNameFilters(filters);
        // filterIndex counts from 1; when it is out of range, the selected filter is left as Qt
        // chose it.
        std::string selected = QtFilterAt(request.filter, request.filterIndex);
        if (!selected.empty()) dialog.selectNameFilter(QString::fromStdString(selected));
    }
    if (!request.initialDir.empty()) dialog.setDirectory(PathToQt(request.initialDir));
    if (!request.initialName.empty()) dialog.selectFile(PathToQt(request.initialName));
    if (!request.defaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(request.defaultExt));
}

// Cancelling, or accepting with nothing selected, gives no path; otherwise only the first selected
// file is returned.
std::optional<std::string> Run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return PathFromQt(dialog.selectedFiles().front());
}

}  // namespace

std::string QtFilterOf(const std::string& portFilter) {
    std::string joined;
    // Joins the translated filters with ";;" and puts no separator before the first one.
    for (const auto& f : QtFilters(portFilter)) joined += (joined.empty() ? "" : ";;") + f;
    return joined;
}

std::string QtFilterAt(const std::string& portFilter, int index) {
    auto filters = QtFilters(portFilter);
    // Index 0, a negative index, or one past the count gives an empty text.
    if (index < 1 || index > static_cast<int>(filters.size())) return std::string();
    return filters[static_cast<std::size_t>(index - 1)];
}

// The result can be null when the application has no active window, and the dialog then has no
// parent.
QWidget* DialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

MessageAnswer QtDialogUi::ShowMessageBox(const MessageRequest& box) {
    // The text is decoded as local 8-bit, but the caption is decoded with fromStdString.
    QMessageBox message(IconOf(box.kind), QString::fromStdString(box.caption), QString::fromLocal8Bit(box.text.c_str()),
                        ButtonsOf(box.buttons), DialogParent());
    message.setObjectName("MessageBox");
    // exec returns the standard button that was pressed; any other value falls through to the
    // default answer below.
    switch (message.exec()) {
        case QMessageBox::Ok: return MessageAnswer::Ok;
        case QMessageBox::Yes: return MessageAnswer::Yes;
        case QMessageBox::No: return MessageAnswer::No;
        case QMessageBox::Cancel: return MessageAnswer::Cancel;
        default: break;
    }
    // Closed without a button: the box's own way out.
    return box.buttons == MessageButtons::YesNo ? MessageAnswer::No
           : box.buttons == MessageButtons::Ok  ? MessageAnswer::Ok
                                                : MessageAnswer::Cancel;
}

std::optional<std::string> QtDialogUi::AskOpenFile(const FileDialogRequest& request) {
    QFileDialog dialog(DialogParent());
    dialog.setObjectName("OpenDialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile accepts only a file that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    Prepare(dialog, request);
    return Run(dialog);
}

std::optional<std::string> QtDialogUi::AskSaveFile(const FileDialogRequest& request) {
    QFileDialog dialog(DialogParent());
    dialog.setObjectName("SaveDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile also accepts a name that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Whether to replace an existing file is the caller's question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    Prepare(dialog, request);
    return Run(dialog);
}

std::optional<std::string> QtDialogUi::AskFolder(const FileDialogRequest& request) {
    QFileDialog dialog(DialogParent());
    dialog.setObjectName("FolderDialog");
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    Prepare(dialog, request);
    // Trailing separators are stripped from the chosen folder, but a one-character path such as
    // "/" keeps its separator.
    auto chosen = Run(dialog);
    while (chosen && chosen->size() > 1 && IsPathSeparator(chosen->back())) chosen->pop_back();
    return chosen;
}

}  // namespace quorvel
