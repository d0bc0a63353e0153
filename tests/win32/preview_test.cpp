// The Preview on Windows: the model's faces painted from the form's
// picture, turned by dragging, zoomed by the wheel, a face picked by a
// click, one track bar per variable redrawing at once, Reset View, and
// Close and Escape hiding it (and the form with it).
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "common/file_io.hpp"
#include "common/ui_port.hpp"
#include "input/open_model.hpp"
#include "model_builder.hpp"
#include "program_fixture.hpp"
#include "sample_aircraft.hpp"
#include "win32/modal_views.hpp"
#include "win32/preview_view.hpp"
#include "win32/win_text.hpp"
#include "win32_test_support.hpp"

namespace quorvel::win32 {
namespace {

LPARAM At(double x, double y) { return MAKELPARAM(static_cast<int>(x + 0.5), static_cast<int>(y + 0.5)); }

// The centre of a face on the screen.
Point2 CentreOf(const ScreenFace& face) {
    Point2 c;
    for (const auto& p : face.points) {
        c.x += p.x / static_cast<double>(face.points.size());
        c.y += p.y / static_cast<double>(face.points.size());
    }
    return c;
}

// The colour the drawing area paints at a point.
COLORREF PaintedAt(HWND canvas, Point2 at) {
    RECT r{};
    GetClientRect(canvas, &r);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(canvas, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    const COLORREF c = GetPixel(dc, static_cast<int>(at.x), static_cast<int>(at.y));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return c;
}

class Preview : public ::testing::Test {
protected:
    TPreviewForm form;
    ModelSession session;
    std::vector<std::uint8_t> file;
    std::unique_ptr<PreviewView> view;

    void SetUp() override {
        testkit::ModelOptions o;
        o.fullRoom = false;
        file = testkit::BuildModel(7, testkit::BuildSampleAircraftCode(), o);
        CollectingUi ui;
        ASSERT_TRUE(OpenModelBytes(session, "cub.mdl", file, ui));
        form.ShowModel(session, file);
        FollowPreview(view, form, nullptr, false);
        PumpMessages();
    }
    HWND Control(const std::string& name) { return view->bind.Find(name); }
};

TEST_F(Preview, ShowsTheFormsPictureAndItsVariables) {
    ASSERT_TRUE(view && IsWindowVisible(view->Handle()));
    EXPECT_EQ(test::Text(view->Handle()), "Preview - cub.mdl");
    // The form draws for the area the window gives it.
    RECT area{};
    GetClientRect(view->Canvas(), &area);
    EXPECT_EQ(form.imgWidth, area.right);
    EXPECT_EQ(form.imgHeight, area.bottom);
    ASSERT_FALSE(form.picture.faces.empty());
    EXPECT_EQ(test::Text(Control("lblStatus")), form.lblStatus);
    EXPECT_EQ(test::Text(Control("lblInstruction")), "(none)");
    // One track bar per variable, at the variable's range and position.
    ASSERT_FALSE(form.tbVariables.empty());
    for (std::size_t i = 0; i < form.tbVariables.size(); ++i) {
        const TVariableControl& c = form.tbVariables[i];
        HWND bar = Control("tbVariable" + std::to_string(i));
        ASSERT_TRUE(bar) << c.caption;
        EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMIN, 0, 0), c.minimum);
        EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMAX, 0, 0), c.maximum);
        EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), c.position);
        EXPECT_EQ(test::Text(Control("lblVariable" + std::to_string(i))), c.caption + " = " + std::to_string(c.position));
    }
    EXPECT_FALSE(Control("tbVariable" + std::to_string(form.tbVariables.size())));
    // The face on top is painted in its colour where it stands.
    const ScreenFace& top = form.picture.faces.back();
    const COLORREF painted = PaintedAt(view->Canvas(), CentreOf(top));
    EXPECT_NE(painted, RGB(236, 240, 244));  // not the background
    EXPECT_EQ(painted, RGB(top.fill.r, top.fill.g, top.fill.b));
}

TEST_F(Preview, TheMouseTurnsZoomsAndPicksAFace) {
    HWND canvas = view->Canvas();
    const double yaw = form.camera.yaw, zoom = form.camera.zoom;
    // A drag turns the model and picks nothing.
    SendMessageW(canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(100, 100));
    SendMessageW(canvas, WM_MOUSEMOVE, MK_LBUTTON, At(140, 100));
    SendMessageW(canvas, WM_LBUTTONUP, 0, At(140, 100));
    EXPECT_NE(form.camera.yaw, yaw);
    EXPECT_TRUE(form.lblInstruction.empty());
    // The wheel zooms in, wherever the pointer is over the window.
    SendMessageW(view->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), At(0, 0));
    EXPECT_GT(form.camera.zoom, zoom);
    // A click on the face painted last picks it: its instruction's label.
    const Point2 centre = CentreOf(form.picture.faces.back());
    SendMessageW(canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(centre.x, centre.y));
    SendMessageW(canvas, WM_LBUTTONUP, 0, At(centre.x, centre.y));
    ASSERT_TRUE(form.selectedFace);
    EXPECT_EQ(form.lblInstruction.substr(0, 2), ":L");
    EXPECT_EQ(test::Text(Control("lblInstruction")), form.lblInstruction);
    EXPECT_EQ(PaintedAt(canvas, CentreOf(form.picture.faces[*form.selectedFace])) != RGB(236, 240, 244), true);
    MoveWindow(view->Handle(), 0, 0, 860, 520, TRUE);
    PumpMessages();
    EXPECT_TRUE(test::SaveScreenshot(view->Handle(), "preview"));
    // Reset View puts the camera back.
    ASSERT_TRUE(test::Click(Control("btnReset")));
    EXPECT_EQ(form.camera.yaw, Camera{}.yaw);
    EXPECT_EQ(form.camera.zoom, Camera{}.zoom);
}

TEST_F(Preview, ATrackBarRedrawsAtOnce) {
    HWND bar = Control("tbVariable0");
    ASSERT_TRUE(bar);
    const TVariableControl before = form.tbVariables[0];
    const std::size_t faces = form.drawing().polygons.size();
    const std::int32_t other = before.position == before.minimum ? before.maximum : before.minimum;
    // As the user's drag leaves it: the bar's position, then its message.
    SendMessageW(bar, TBM_SETPOS, TRUE, other);
    SendMessageW(view->Handle(), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, other), reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(form.tbVariables[0].position, other);
    EXPECT_NE(form.drawing().polygons.size(), faces);
    EXPECT_EQ(test::Text(Control("lblVariable0")), before.caption + " = " + std::to_string(other));
}

TEST_F(Preview, CloseEscapeAndTheOwnersEndHideIt) {
    struct Case {
        const char* how;
    } cases[] = {{"Escape"}, {"btnClose"}, {"frame"}, {"owner closed"}};
    for (const Case& c : cases) {
        form.ShowModel(session, file);
        FollowPreview(view, form, nullptr, false);
        ASSERT_TRUE(IsWindowVisible(view->Handle())) << c.how;
        const std::string how = c.how;
        if (how == "Escape") {
            // From the focused track bar, as the dialog manager routes it.
            SetFocus(Control("tbVariable0"));
            PostMessageW(Control("tbVariable0"), WM_KEYDOWN, VK_ESCAPE, 0);
            PumpMessages();
        } else if (how == "btnClose") {
            ASSERT_TRUE(test::Click(Control("btnClose")));
        } else if (how == "frame") {
            SendMessageW(view->Handle(), WM_CLOSE, 0, 0);
        } else {
            FollowPreview(view, form, nullptr, true);
        }
        EXPECT_FALSE(form.visible) << c.how;
        EXPECT_FALSE(IsWindowVisible(view->Handle())) << c.how;
    }
}

// An assembly's new code (a fuselage section more) beside the model's: the
// two halves, the count of the changes and the legend, an added face in the
// added colour; back on the model alone, the comparison's controls go.
TEST_F(Preview, NewCodeStandsBesideTheModelsWithItsChangesMarked) {
    testkit::ModelOptions o;
    o.fullRoom = false;
    testkit::SampleOptions longer;
    longer.extraParts = 1;
    const auto newFile = testkit::BuildModel(7, testkit::BuildSampleAircraftCode(longer), o);
    ModelSession newSession;
    CollectingUi ui;
    ASSERT_TRUE(OpenModelBytes(newSession, "cub.mdl", newFile, ui));
    form.ShowNewCodeBeside(session, file, newSession, newFile);
    view->Refresh();
    PumpMessages();
    ASSERT_TRUE(form.comparing);
    EXPECT_TRUE(test::Shown(Control("lblChanges")));
    EXPECT_TRUE(test::Shown(Control("legend")));
    EXPECT_EQ(test::Text(Control("lblChanges")), form.lblChanges);
    EXPECT_FALSE(form.lblChanges.empty());
    // The form draws for the whole area; the new code's half is the right one.
    RECT area{};
    GetClientRect(view->Canvas(), &area);
    EXPECT_EQ(form.imgWidth, area.right);
    std::optional<std::size_t> added;
    for (std::size_t i = 0; i < form.faceChanges.size() && i < form.picture.faces.size(); ++i) {
        const Point2 centre = CentreOf(form.picture.faces[i]);
        if (form.faceChanges[i] == FaceChange::Added && centre.x > area.right / 2.0 &&
            FaceAt(form.picture, centre) == i)
            added = i;
    }
    ASSERT_TRUE(added) << "no added face in view";
    const COLORREF painted = PaintedAt(view->Canvas(), CentreOf(form.picture.faces[*added]));
    EXPECT_GT(GetGValue(painted), GetRValue(painted));  // the added faces' green
    EXPECT_GT(GetGValue(painted), GetBValue(painted));
    EXPECT_TRUE(test::SaveScreenshot(view->Handle(), "preview_new_code"));

    form.ShowModel(session, file);
    view->Refresh();
    EXPECT_FALSE(test::Shown(Control("lblChanges")));
    EXPECT_FALSE(test::Shown(Control("legend")));
}

// In the program, with its own windows: the main window's Preview button
// opens it beside the main window on the model opened, and it goes when
// the program closes.
TEST(PreviewInTheProgram, OpensFromTheMainWindowAndEndsWithIt) {
    test::ProgramFolder folder("preview_program");
    folder.Configure();
    test::Answers answers;
    // The program's own windows: the splash is answered as a person does,
    // once its OK is there.
    QuorvelProgram program(folder.Environment(), nullptr, NativeModalViews());
    answers.Window("TfmAbout", [](Window& w) {
        ASSERT_TRUE(PumpUntil([&w] { return test::Shown(w.bind.Find("OkBtn")); }, 5000));
        PostMessageW(w.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w.bind.Find("OkBtn")), BN_CLICKED),
                     reinterpret_cast<LPARAM>(w.bind.Find("OkBtn")));
    });
    program.Start();
    ASSERT_TRUE(answers.Done());
    const std::string model = folder.work + "cub.mdl";
    testkit::ModelOptions o;
    o.fullRoom = false;
    const auto bytes = testkit::BuildModel(7, testkit::BuildSampleAircraftCode(), o);
    ASSERT_TRUE(WriteFileAtomically(model, std::string(bytes.begin(), bytes.end())));
    answers.FileDialog(model).MessageBox(IDOK);  // no texture folder beside the model: said so
    ASSERT_TRUE(test::Click(program.Window().bind.Find("sbOpen")));
    ASSERT_TRUE(program.Form().Opened());
    EXPECT_EQ(program.Preview(), nullptr);  // made only when asked for
    ASSERT_TRUE(test::Click(program.Window().bind.Find("btnPreview")));
    PreviewView* preview = program.Preview();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(IsWindowVisible(preview->Handle()));
    EXPECT_EQ(test::Text(preview->Handle()), "Preview - cub.mdl");
    EXPECT_EQ(GetWindow(preview->Handle(), GW_OWNER), program.Window().Handle());
    EXPECT_FALSE(program.Form().Preview.picture.faces.empty());

    answers.MessageBox(IDYES);
    ASSERT_TRUE(program.Window().ChooseMenu("Exit1"));
    EXPECT_TRUE(answers.Done());
    EXPECT_FALSE(program.Form().Preview.visible);
    EXPECT_FALSE(IsWindowVisible(preview->Handle()));
}

}  // namespace
}  // namespace quorvel::win32
