/*
 * Paints TPreviewForm's picture, passes the mouse to it, and keeps a side column of sliders and
 * labels in step with the form. PreviewCanvas turns each mouse press, move, release, wheel step
 * and resize into a form call and then its changed callback, which PreviewView sets to its own
 * Refresh. Refresh copies the form's fields into the widgets, rebuilds the sliders when the
 * variable names change, shows or hides the window and repaints the canvas. When comparing, the
 * canvas splits in two: the old picture on the left, and the new one on the right with the former
 * outlines, each face's fill marked by its FaceChange.
 */
#include "gui/preview_view.hpp"

#include <algorithm>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "gui/form_binding.hpp"

namespace quorvel::gui {

namespace {

QColor ColourOf(const Rgba& c) { return QColor(c.r, c.g, c.b, c.a); }

QPolygonF PolygonOf(const ScreenFace& face) {
    QPolygonF polygon;
    for (const auto& p : face.points) polygon << QPointF(p.x, p.y);
    return polygon;
}

// The marks of a comparison: a changed face in its colour, shaded as its
// own colour was; an unchanged one paled, so that the changes stand out.
const QColor kAdded(30, 170, 60), kRemoved(215, 40, 40), kMoved(240, 150, 0);
const QColor kCanvas(236, 240, 244);

// Blends each channel linearly and keeps a's alpha: share 0 gives a, share 1 gives b, and red
// (1,0,0) mixed with white at 0.45 gives (1, 0.45, 0.45).
QColor Mix(const QColor& a, const QColor& b, double share) {
    return QColor::fromRgbF(a.redF() * (1 - share) + b.redF() * share, a.greenF() * (1 - share) + b.greenF() * share,
                            a.blueF() * (1 - share) + b.blueF() * share, a.alphaF());
}

QColor MarkedFill(const ScreenFace& face, FaceChange change) {
    const QColor own = ColourOf(face.fill);
    const double light = own.lightnessF();
    // The mark keeps 15% of the face's own colour and is then scaled by its lightness. A dark face
    // (lightness 0) gives lighter(70), which darkens it to 70%. A light face (lightness 1) gives
    // lighter(130), which brightens it by 30%, so the own shading carries over.
    auto tinted = [&](const QColor& mark) { return Mix(mark, own, 0.15).lighter(static_cast<int>(70 + 60 * light)); };
    switch (change) {
        // Unchanged faces move 45% of the way toward the canvas colour.
        case FaceChange::Same: return Mix(own, kCanvas, 0.45);
        case FaceChange::Added: return tinted(kAdded);
        case FaceChange::Removed: return tinted(kRemoved);
        case FaceChange::Moved: return tinted(kMoved);
    }
    // Reached only for a FaceChange value outside the four cases; the face keeps its own colour.
    return own;
}

void PaintFaces(QPainter& p, const Picture& picture, const std::vector<FaceChange>* changes) {
    for (std::size_t i = 0; i < picture.faces.size(); ++i) {
        const ScreenFace& face = picture.faces[i];
        // With no changes list, or for a face past its end, the face is drawn in its own colour.
        const bool marked = changes && i < changes->size();
        const QColor fill = marked ? MarkedFill(face, (*changes)[i]) : ColourOf(face.fill);
        // Faces are drawn in list order, so later faces cover earlier ones; the border is the fill
        // at 80% brightness, and lines and dots then go over all faces.
        p.setPen(QPen(fill.darker(125), 0.6));
        p.setBrush(fill);
        p.drawPolygon(PolygonOf(face));
    }
    for (const auto& line : picture.lines) {
        p.setPen(QPen(ColourOf(line.colour), 1.2));
        p.drawLine(QPointF(line.from.x, line.from.y), QPointF(line.to.x, line.to.y));
    }
    p.setPen(Qt::NoPen);
    for (const auto& dot : picture.dots) {
        p.setBrush(ColourOf(dot.colour));
        p.drawEllipse(QPointF(dot.at.x, dot.at.y), 1.5, 1.5);
    }
}

void PaintSelection(QPainter& p, const Picture& picture, std::optional<std::size_t> face) {
    // No selection, or an index past the last face, draws nothing.
    if (!face || *face >= picture.faces.size()) return;
    p.setPen(QPen(QColor(255, 40, 160), 2.5));
    p.setBrush(QColor(255, 40, 160, 60));
    p.drawPolygon(PolygonOf(picture.faces[*face]));
}

// A small swatch and its words, for the legend under the count line.
QWidget* Swatch(const QColor& colour, const QString& text, bool dashed, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // A 16×12 transparent box. The rectangle sits half a pixel in, so the 1-px pen falls on whole
    // pixels. Dashed draws an outline in the colour itself; solid draws a fill with a darker
    // border.
    QPixmap box(16, 12);
    box.fill(Qt::transparent);
    QPainter p(&box);
    p.setPen(QPen(dashed ? colour : colour.darker(140), 1, dashed ? Qt::DashLine : Qt::SolidLine));
    p.setBrush(dashed ? QBrush(Qt::NoBrush) : QBrush(colour));
    p.drawRect(QRectF(0.5, 0.5, 15, 11));
    p.end();
    auto* swatch = new QLabel(row);
    swatch->setPixmap(box);
    layout->addWidget(swatch);
    layout->addWidget(new QLabel(text, row), 1);
    return row;
}

}  // namespace

PreviewCanvas::PreviewCanvas(TPreviewForm& form, std::function<void()> changed, QWidget* parent)
    : QWidget(parent), form_(form), changed_(std::move(changed)) {
    setObjectName("img");
    setMouseTracking(false);
    setMinimumSize(200, 160);
    setAutoFillBackground(true);
    QPalette p = palette();
    // The same colour as kCanvas, which unchanged faces fade toward.
    p.setColor(QPalette::Window, QColor(236, 240, 244));
    setPalette(p);
}

void PreviewCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!form_.comparing) {
        PaintFaces(p, form_.picture, nullptr);
        PaintSelection(p, form_.picture, form_.selectedFace);
        return;
    }
    // The model's code on the left, the new code on the right, and over the
    // new code the outlines of the faces it moved or removed, where they were.
    // Each half keeps to its own side, however close the camera comes.
    const int half = width() / 2;
    // With a width of 801, half is 400: the left clip covers x 0 to 399 and the right x 400 to
    // 800, so the odd pixel goes to the new side.
    p.setClipRect(QRect(0, 0, half, height()));
    // The left side uses oldFaceChanges and its own selection index; the right side uses
    // faceChanges and selectedFace.
    PaintFaces(p, form_.oldPicture, &form_.oldFaceChanges);
    PaintSelection(p, form_.oldPicture, form_.selectedOldFace);
    p.setClipRect(QRect(half, 0, width() - half, height()));
    PaintFaces(p, form_.picture, &form_.faceChanges);
    p.setBrush(Qt::NoBrush);
    // Former outlines are drawn over the new faces but before the selection, so the selection
    // stays on top.
    for (const ScreenFace& former : form_.formerFaces) {
        p.setPen(QPen(kMoved.darker(130), 1.0, Qt::DashLine));
        p.drawPolygon(PolygonOf(former));
    }
    PaintSelection(p, form_.picture, form_.selectedFace);
    // Clipping is turned off so the divider and headings can cross both halves.
    p.setClipping(false);
    p.setPen(QPen(QColor(150, 156, 164), 1));
    // The 0.5 offset puts the 1-px line on one pixel column instead of across two.
    p.drawLine(QPointF(half + 0.5, 0), QPointF(half + 0.5, height()));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(QColor(40, 44, 52));
    p.drawText(QRect(8, 6, half - 16, 20), Qt::AlignLeft | Qt::AlignVCenter, ToQt(form_.lblOldHeading));
    p.drawText(QRect(half + 8, 6, width() - half - 16, 20), Qt::AlignLeft | Qt::AlignVCenter, ToQt(form_.lblNewHeading));
}

void PreviewCanvas::resizeEvent(QResizeEvent*) {
    // The form learns the new canvas size before the view refreshes and repaints.
    form_.FormResize(width(), height());
    changed_();
}

void PreviewCanvas::mousePressEvent(QMouseEvent* e) {
    // Only left-button presses and releases reach the form; every move is passed on, with whether
    // the left button is held.
    if (e->button() != Qt::LeftButton) return;
    form_.imgMouseDown(e->position().toPoint().x(), e->position().toPoint().y());
    changed_();
}

void PreviewCanvas::mouseMoveEvent(QMouseEvent* e) {
    form_.imgMouseMove(e->position().toPoint().x(), e->position().toPoint().y(), e->buttons() & Qt::LeftButton);
    changed_();
}

void PreviewCanvas::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    form_.imgMouseUp(e->position().toPoint().x(), e->position().toPoint().y());
    changed_();
}

void PreviewCanvas::wheelEvent(QWheelEvent* e) {
    // angleDelta is in eighths of a degree, 120 per standard notch. A partial turn such as 60 from
    // a touchpad gives 0 steps and is ignored, and -240 gives -2.
    const int steps = e->angleDelta().y() / 120;
    if (steps == 0) return;
    form_.imgMouseWheel(steps);
    changed_();
}

PreviewView::PreviewView(TPreviewForm& form, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                         Qt::WindowCloseButtonHint),
      form_(form) {
    setObjectName("TPreviewForm");
    // The window is 230 px wider than the form's image, leaving room for the 210-px control column
    // beside the canvas.
    resize(form.imgWidth + 230, form.imgHeight + 16);
    auto* layout = new QHBoxLayout(this);
    // The canvas's changed callback is this view's Refresh, so every mouse action ends in a full
    // refresh.
    canvas_ = new PreviewCanvas(form, [this] { Refresh(); }, this);
    layout->addWidget(canvas_, 1);
    controls_ = new QWidget(this);
    controls_->setFixedWidth(210);
    auto* column = new QVBoxLayout(controls_);
    column->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel("Variables the model reads:", controls_);
    heading->setWordWrap(true);
    column->addWidget(heading);
    sliderLayout_ = new QVBoxLayout();
    column->addLayout(sliderLayout_);
    column->addStretch();
    auto* instructionHeading = new QLabel("Clicked face drawn at:", controls_);
    column->addWidget(instructionHeading);
    lblInstruction_ = new QLabel(controls_);
    lblInstruction_->setObjectName("lblInstruction");
    lblInstruction_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblInstruction_->setStyleSheet("font-family: monospace; font-weight: bold;");
    column->addWidget(lblInstruction_);
    lblChanges_ = new QLabel(controls_);
    lblChanges_->setObjectName("lblChanges");
    lblChanges_->setWordWrap(true);
    lblChanges_->setStyleSheet("font-weight: bold;");
    column->addWidget(lblChanges_);
    legend_ = new QWidget(controls_);
    auto* legendRows = new QVBoxLayout(legend_);
    legendRows->setContentsMargins(0, 0, 0, 4);
    legendRows->setSpacing(1);
    legendRows->addWidget(Swatch(kAdded, "added (new code only)", false, legend_));
    legendRows->addWidget(Swatch(kRemoved, "removed (model now only)", false, legend_));
    legendRows->addWidget(Swatch(kMoved, "moved", false, legend_));
    legendRows->addWidget(Swatch(kMoved.darker(130), "where it was", true, legend_));
    column->addWidget(legend_);
    lblStatus_ = new QLabel(controls_);
    lblStatus_->setObjectName("lblStatus");
    lblStatus_->setWordWrap(true);
    column->addWidget(lblStatus_);
    auto* reset = new QPushButton("&Reset View", controls_);
    reset->setObjectName("btnReset");
    connect(reset, &QPushButton::clicked, this, [this] {
        form_.btnResetClick();
        Refresh();
    });
    column->addWidget(reset);
    auto* closeButton = new QPushButton("&Close", controls_);
    closeButton->setObjectName("btnClose");
    // Close goes through closeEvent, which tells the form.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    column->addWidget(closeButton);
    layout->addWidget(controls_);
}

void PreviewView::keyPressEvent(QKeyEvent* event) {
    // Escape closes the window, as the Close button does.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PreviewView::BuildSliders() {
    std::vector<std::string> names;
    for (const auto& c : form_.tbVariables) names.push_back(c.caption);
    // The sliders are rebuilt only when the captions differ from those shown. Unchanged names keep
    // the widgets, whose ranges and values Refresh sets again.
    if (names == shownVariables_ && sliders_.size() == names.size()) return;
    // Deleting the widgets also removes them from sliderLayout_ before the new ones are added.
    for (auto* s : sliders_) delete s;
    for (auto* l : sliderLabels_) delete l;
    sliders_.clear();
    sliderLabels_.clear();
    for (std::size_t i = 0; i < form_.tbVariables.size(); ++i) {
        auto* label = new QLabel(controls_);
        auto* slider = new QSlider(Qt::Horizontal, controls_);
        slider->setObjectName(QString("tbVariable%1").arg(i));
        // i is captured by value as the slider's index into tbVariables. refreshing_ drops the
        // valueChanged signals raised by Refresh's own setRange and setValue, so they are not fed
        // back to the form.
        connect(slider, &QSlider::valueChanged, this, [this, i](int value) {
            if (refreshing_) return;
            form_.tbVariableChange(i, value);
            Refresh();
        });
        sliderLayout_->addWidget(label);
        sliderLayout_->addWidget(slider);
        sliderLabels_.push_back(label);
        sliders_.push_back(slider);
    }
    shownVariables_ = names;
}

void PreviewView::Refresh() {
    refreshing_ = true;
    setWindowTitle(ToQt(form_.caption));
    BuildSliders();
    // BuildSliders has just made sliders_ match tbVariables one for one, so the indexes line up.
    for (std::size_t i = 0; i < sliders_.size(); ++i) {
        const TVariableControl& c = form_.tbVariables[i];
        sliders_[i]->setRange(c.minimum, c.maximum);
        sliders_[i]->setValue(c.position);
        sliderLabels_[i]->setText(QString("%1 = %2").arg(ToQt(c.caption)).arg(c.position));
    }
    lblInstruction_->setText(form_.lblInstruction.empty() ? QString("(none)") : ToQt(form_.lblInstruction));
    lblStatus_->setText(ToQt(form_.lblStatus));
    lblChanges_->setText(ToQt(form_.lblChanges));
    lblChanges_->setVisible(form_.comparing);
    legend_->setVisible(form_.comparing);
    // Two drawings side by side want the room of two.
    if (form_.comparing && !shownComparing_ && width() < kComparingWidth) {
        // Widens only on entering comparing mode and never shrinks. With no screen it aims at 1120
        // px, otherwise at no more than the screen width less 16: on a 1024-px screen a 700-px
        // window becomes 1008.
        const int room = screen() ? screen()->availableGeometry().width() - 16 : kComparingWidth;
        resize(std::max(width(), std::min(kComparingWidth, room)), height());
    }
    // Recorded so that a window narrowed by the user while comparing is not widened again until
    // comparing starts anew.
    shownComparing_ = form_.comparing;
    refreshing_ = false;
    // Shown or hidden as form_.visible says; the canvas repaints in either case.
    if (form_.visible && !isVisible()) show();
    if (!form_.visible && isVisible()) hide();
    canvas_->update();
}

void PreviewView::closeEvent(QCloseEvent* event) {
    // The form is told before the close is accepted; this window never refuses to close.
    form_.FormClose();
    event->accept();
}

}  // namespace quorvel::gui
