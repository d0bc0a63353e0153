// UScaErr's window: the assembler's log, OK to accept, Abort to reject;
// beside the log, where its errors came from in the listing, and a double
// click on either opens the editor there.
#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>

#include <functional>

#include "gui/form_dialog.hpp"
#include "gui/modal_views.hpp"
#include "shell/UScaErr.hpp"

namespace quorvel::gui {

namespace {

// A double click on a line of a text box: its line number, from 0.
class LineDoubleClick : public QObject {
public:
    LineDoubleClick(QPlainTextEdit* text, std::function<void(int)> act) : text_(text), act_(std::move(act)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonDblClick) return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        act_(text_->cursorForPosition(at).block().blockNumber());
        return true;
    }

private:
    QPlainTextEdit* text_;
    std::function<void(int)> act_;
};

}  // namespace

void ShowErrorLogWindow(TFmScaErr& form) {
    FormDialog d(form, "TFmScaErr", FormDialog::Frame::Fixed, [&form] { form.CloseOtherwise(); });
    Bindings& b = d.bind;
    QPlainTextEdit* log = b.Memo(&d, "RichEdit1", form.RichEdit1, {8, 8, 328, 144});
    log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPlainTextEdit* where = b.Memo(&d, "memSource", form.memSource, {340, 8, 156, 144});
    where->setLineWrapMode(QPlainTextEdit::NoWrap);
    where->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    where->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // the same height of lines as the log's
    where->setFont(log->font());
    // The two scroll as one: each line of the log beside its source line.
    QObject::connect(log->verticalScrollBar(), &QScrollBar::valueChanged, where->verticalScrollBar(),
                     &QScrollBar::setValue);
    QObject::connect(where->verticalScrollBar(), &QScrollBar::valueChanged, log->verticalScrollBar(),
                     &QScrollBar::setValue);
    auto open = [&](int line) { d.Run([&] { form.RichEdit1DblClick(line); }); };
    LineDoubleClick onLog(log, open), onWhere(where, open);
    log->viewport()->installEventFilter(&onLog);
    where->viewport()->installEventFilter(&onWhere);
    QPushButton* ok = b.Button(&d, "BitBtn1", form.BitBtn1, {78, 160, 88, 30}, [&] { d.Run([&] { form.BitBtn1Click(); }); });
    ok->setIcon(d.style()->standardIcon(QStyle::SP_DialogOkButton));
    QPushButton* abort = b.Button(&d, "BitBtn2", form.BitBtn2, {178, 160, 88, 30}, [&] { d.Run([&] { form.BitBtn2Click(); }); });
    abort->setIcon(d.style()->standardIcon(QStyle::SP_DialogCancelButton));
    d.ShowModal([&] { form.FormShow(); });
}

}  // namespace quorvel::gui
