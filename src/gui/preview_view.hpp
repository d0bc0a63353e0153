// uPreview's window, the "Preview": the model's faces painted in the order
// the form gives, turned and zoomed with the mouse, one slider per variable
// the model reads, and the label of the clicked face's instruction. Beside
// the model's code it shows an assembly's new code: the two side by side in
// one drawing area, seen alike, the changed faces in the colours of the
// legend and the faces' former places outlined over the new code.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "shell/uPreview.hpp"

class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace quorvel::gui {

// The drawing area: paints the form's picture and gives it the mouse.
class PreviewCanvas : public QWidget {
public:
    PreviewCanvas(TPreviewForm& form, std::function<void()> changed, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;

private:
    TPreviewForm& form_;
    std::function<void()> changed_;
};

class PreviewView : public QWidget {
public:
    PreviewView(TPreviewForm& form, QWidget* owner);
    void Refresh();
    PreviewCanvas* Canvas() const { return canvas_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildSliders();

    TPreviewForm& form_;
    PreviewCanvas* canvas_;
    QWidget* controls_;
    QVBoxLayout* sliderLayout_;
    std::vector<QSlider*> sliders_;
    std::vector<QLabel*> sliderLabels_;
    std::vector<std::string> shownVariables_;
    QLabel* lblInstruction_;
    QLabel* lblChanges_;
    QWidget* legend_;
    QLabel* lblStatus_;
    bool refreshing_ = false;
    bool shownComparing_ = false;
    static constexpr int kComparingWidth = 1120;
};

}  // namespace quorvel::gui
