// uPreview: the "Preview" window's logic, free of any toolkit. It shows the
// opened model drawn as the simulator draws it, faces shaded, turned with the
// mouse; one control per variable the model reads redraws it at once; a
// click on a face shows the label of the instruction that drew it. After an
// accepted assembly it can show the new code beside the model's own, with
// what the new code changes marked. The Qt view paints `picture` (and
// `oldPicture` beside it) and copies the fields into its widgets after
// every handler.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"
#include "input/model_session.hpp"
#include "shell/controls.hpp"
#include "view/drawing.hpp"
#include "view/face_changes.hpp"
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

    // The new code beside the model's (ShowNewCodeBeside): the drawing area
    // is split in two halves seen by the one camera, through one framing
    // and with the same variables; `oldPicture` is the model's code in the
    // left half, `picture` the new code in the right one.
    bool comparing = false;
    Picture oldPicture;
    std::optional<std::size_t> selectedOldFace;  // index into oldPicture.faces
    std::vector<FaceChange> faceChanges;     // by face of picture: Same, Added or Moved
    std::vector<FaceChange> oldFaceChanges;  // by face of oldPicture: Same, Removed or Moved
    // Faces of the model's code that the new code moved or removed, drawn
    // where they were, in the new code's half: outlines to paint over it.
    std::vector<ScreenFace> formerFaces;
    std::string lblOldHeading, lblNewHeading;  // over the halves
    std::string lblChanges;                    // "3 faces added, 1 removed, 4 moved"; "" when not comparing

    // Opens the window on a model that has been opened successfully (the
    // session scanned, `file` its bytes): variables standing, camera at rest.
    void ShowModel(const ModelSession& session, Bytes file);
    // The same model with new code: the camera and the positions of the
    // variables it still reads stay where the user put them.
    void ShowNewCode(const ModelSession& session, Bytes file);
    // The model's code (`session`, `file`) beside new code in the same model
    // (`newSession`, `newFile`, built in memory). A window already shown
    // keeps its camera and the positions of the variables.
    void ShowNewCodeBeside(const ModelSession& session, Bytes file, const ModelSession& newSession, Bytes newFile);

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
    // The model's code as evaluated for them, while comparing.
    const Drawing& oldDrawing() const { return oldDrawing_; }
    const FaceChanges& changes() const { return changes_; }

private:
    void Reset();
    void Evaluate();
    void Redraw();
    void KeepViewFrom(const Camera& kept, const std::vector<TVariableControl>& before);

    ModelSession session_;
    std::vector<std::uint8_t> file_;
    ModelSession newSession_;  // while comparing
    std::vector<std::uint8_t> newFile_;
    Drawing drawing_;
    Drawing oldDrawing_;
    FaceChanges changes_;
    std::optional<Point2> pressedAt_, lastAt_;
    bool dragged_ = false;
};

}  // namespace quorvel
