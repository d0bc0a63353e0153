// uPreview: the "Preview" window's logic, free of any toolkit. It shows the
// opened model drawn as the simulator draws it, faces shaded, turned with the
// mouse; one control per variable the model reads redraws it at once; a
// click on a face shows the label of the instruction that drew it. The Qt
// view paints `picture` and copies the fields into its widgets after every
// handler.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"
#include "input/model_session.hpp"
#include "shell/controls.hpp"
#include "view/drawing.hpp"
#include "view/projection.hpp"
#include "view/variable_state.hpp"

namespace quorvel {

// One control for a variable: a track bar from minimum to maximum.
struct TVariableControl {
    std::uint16_t variable = 0;
    std::string caption;  // "#wheels"
    std::int32_t minimum = 0;
    std::int32_t maximum = 1;
    std::int32_t position = 0;
};

// Not modal: it stays open beside the main window until closed.
class TPreviewForm : public TFormBase {
public:
    TPreviewForm() { caption = "Preview"; }

    static constexpr double kDegreesPerPixel = 0.5;  // turning by mouse drag
    static constexpr double kZoomStep = 1.1;         // per wheel step
    static constexpr int kClickSlop = 3;             // pixels a click may move

    // Controls.
    int imgWidth = 640, imgHeight = 480;        // the drawing area
    std::vector<TVariableControl> tbVariables;  // one per variable the model reads
    std::string lblInstruction;                 // the clicked face's instruction label, or ""
    std::string lblStatus;                      // faces drawn, or why the walk stopped
    bool visible = false;  // shown beside the main window

    // What the drawing area paints, in order, and the face picked last.
    Picture picture;
    std::optional<std::size_t> selectedFace;  // index into picture.faces
    Camera camera;

    // Opens the window on a model that has been opened successfully (the
    // session scanned, `file` its bytes): variables standing, camera at rest.
    void ShowModel(const ModelSession& session, Bytes file);
    // The same model with new code: the camera and the positions of the
    // variables it still reads stay where the user put them.
    void ShowNewCode(const ModelSession& session, Bytes file);

    // Handlers.
    void FormResize(int width, int height);
    void imgMouseDown(int x, int y);
    void imgMouseMove(int x, int y, bool leftButtonDown);
    void imgMouseUp(int x, int y);
    void imgMouseWheel(int steps);  // positive: closer
    void tbVariableChange(std::size_t control, std::int32_t position);
    void btnResetClick();  // camera and variables back to where ShowModel put them
    void FormClose();

    // The drawing as evaluated for the current controls.
    const Drawing& drawing() const { return drawing_; }

private:
    void Reset();
    void Evaluate();
    void Redraw();

    ModelSession session_;
    std::vector<std::uint8_t> file_;
    Drawing drawing_;
    std::optional<Point2> pressedAt_, lastAt_;
    bool dragged_ = false;
};

}  // namespace quorvel
