/*
 * Tests the preview window on a model built in memory. The fixture builds a sample aircraft model,
 * opens it into a session through OpenModelBytes, sizes the form and shows the model; each test
 * then drives the form's own handlers directly. The variable controls redraw the picture when
 * moved, mouse drags and the wheel move the camera, and a click selects a face. Each face in
 * picture points back through its polygon index to drawing().polygons, whose offset gives the
 * instruction label shown.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "scripted_ui.hpp"
#include "input/open_model.hpp"
#include "model_builder.hpp"
#include "sample_aircraft.hpp"
#include "shell/uPreview.hpp"

namespace quorvel {
namespace {

// The form, the session and the model bytes stay in the fixture, so every test starts from the
// same freshly shown model.
class PreviewForm : public ::testing::Test {
protected:
    TPreviewForm form;
    ModelSession session;
    std::vector<std::uint8_t> file;

    void SetUp() override {
        testkit::ModelOptions o;
        o.fullRoom = false;
        file = testkit::BuildModel(7, testkit::BuildSampleAircraftCode(), o);
        // The scripted UI is needed only while the model opens; if the open fails, SetUp stops and
        // the test body does not run.
        ScriptedUi ui;
        ASSERT_TRUE(OpenModelBytes(session, "cub.mdl", file, ui));
        // The form is sized before ShowModel, so the first picture is drawn at 400 by 300.
        form.FormResize(400, 300);
        form.ShowModel(session, file);
    }
    // Finds a variable control by its caption; when none matches it records a failure and returns
    // 0, so the test goes on with the first control.
    std::size_t Control(const std::string& caption) {
        for (std::size_t i = 0; i < form.tbVariables.size(); ++i)
            if (form.tbVariables[i].caption == caption) return i;
        ADD_FAILURE() << "no control for " << caption;
        return 0;
    }
};

TEST_F(PreviewForm, OpensWithAControlPerVariableTheModelReads) {
    EXPECT_TRUE(form.visible);
    EXPECT_EQ(form.caption, "Preview - cub.mdl");
    // Exactly two controls are made for this model.
    ASSERT_EQ(form.tbVariables.size(), 2u);
    const TVariableControl& wheels = form.tbVariables[Control("#wheels")];
    EXPECT_EQ(wheels.minimum, 0);
    EXPECT_EQ(wheels.maximum, 16384);
    // The control starts at its maximum, 16384, not at its minimum.
    EXPECT_EQ(wheels.position, 16384);
    EXPECT_FALSE(form.picture.faces.empty());
    EXPECT_EQ(form.picture.faces.size(), form.drawing().polygons.size());
    EXPECT_NE(form.lblStatus.find("faces"), std::string::npos);
}

TEST_F(PreviewForm, MovingAControlRedrawsAtOnce) {
    const std::size_t withGear = form.picture.faces.size();
    // Moving #wheels to 0 draws fewer faces, and moving it back to its top restores the first
    // count.
    form.tbVariableChange(Control("#wheels"), 0);
    EXPECT_EQ(form.tbVariables[Control("#wheels")].position, 0);
    EXPECT_LT(form.picture.faces.size(), withGear);
    form.tbVariableChange(Control("#wheels"), 99999);  // held to the control's range
    EXPECT_EQ(form.tbVariables[Control("#wheels")].position, 16384);
    EXPECT_EQ(form.picture.faces.size(), withGear);
}

TEST_F(PreviewForm, DraggingTurnsAndTheWheelZooms) {
    const Camera before = form.camera;
    form.imgMouseDown(100, 100);
    form.imgMouseMove(140, 90, true);
    form.imgMouseUp(140, 90);
    // A drag of 40 pixels right and 10 up turns yaw by 40 steps of kDegreesPerPixel and pitch by
    // minus 10 steps.
    EXPECT_DOUBLE_EQ(form.camera.yaw, before.yaw + 40 * TPreviewForm::kDegreesPerPixel);
    EXPECT_DOUBLE_EQ(form.camera.pitch, before.pitch - 10 * TPreviewForm::kDegreesPerPixel);
    EXPECT_TRUE(form.lblInstruction.empty());  // a drag is no click
    form.imgMouseDown(0, 0);
    // A drag of 5000 pixels down stops the pitch at 90.
    form.imgMouseMove(0, 5000, true);
    EXPECT_DOUBLE_EQ(form.camera.pitch, 90);  // straight down at most
    form.imgMouseUp(0, 5000);
    form.imgMouseWheel(2);
    // Two wheel steps give 1.21, which matches 1.1 × 1.1.
    EXPECT_NEAR(form.camera.zoom, 1.21, 1e-12);
    form.btnResetClick();
    EXPECT_DOUBLE_EQ(form.camera.yaw, Camera{}.yaw);
}

TEST_F(PreviewForm, ClickingAFaceShowsTheLabelOfItsInstruction) {
    // The centre of the last face painted is on top wherever it does not
    // share its place; find a point inside it that no later face covers.
    const ScreenFace& top = form.picture.faces.back();
    Point2 at{0, 0};
    // The point is the mean of the face's corners.
    for (const auto& p : top.points) at.x += p.x / static_cast<double>(top.points.size()), at.y += p.y / static_cast<double>(top.points.size());
    form.imgMouseDown(static_cast<int>(at.x), static_cast<int>(at.y));
    form.imgMouseUp(static_cast<int>(at.x), static_cast<int>(at.y));
    ASSERT_TRUE(form.selectedFace);
    // The face is followed back to its polygon, whose offset gives the label.
    const auto offset = form.drawing().polygons[form.picture.faces[*form.selectedFace].polygon].offset;
    ASSERT_EQ(form.lblInstruction, OffsetLabel(offset));
    EXPECT_EQ(form.lblInstruction.substr(0, 2), ":L");
    EXPECT_GE(form.lblInstruction.size(), 8u);
    // Turning keeps the selection on the same face; a click on nothing clears it.
    const std::size_t polygon = form.picture.faces[*form.selectedFace].polygon;
    // The wheel redraws and may reorder the faces, so the selection is checked by polygon, not by
    // face index.
    form.imgMouseWheel(1);
    ASSERT_TRUE(form.selectedFace);
    EXPECT_EQ(form.picture.faces[*form.selectedFace].polygon, polygon);
    // The corner at (1,1) has no face on it, so the click clears the selection.
    form.imgMouseDown(1, 1);
    form.imgMouseUp(1, 1);
    EXPECT_FALSE(form.selectedFace);
    EXPECT_TRUE(form.lblInstruction.empty());
}

}  // namespace
}  // namespace quorvel
