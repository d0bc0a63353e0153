/*
 * Drives the model preview window. ShowModel and the ShowNewCode variants load one or two model
 * files. Reset builds one slider per variable the code reads and resets the camera; Evaluate runs
 * the model or models at the slider positions; Redraw projects the drawings into pictures sized to
 * the image. Drags rotate the camera, clicks select faces, the wheel zooms and slider moves
 * re-evaluate, and every one of these ends in Redraw. When comparing, the current and the new code
 * are drawn side by side with one shared framing.
 */
#include "shell/uPreview.hpp"

#include <algorithm>
#include <cmath>

#include "common/text_format.hpp"
#include "view/evaluator.hpp"
#include "view/model_variables.hpp"

namespace quorvel {

namespace {

constexpr double kMinZoom = 0.1, kMaxZoom = 50;

}  // namespace

// The bytes are copied into file_, and leaving compare mode drops any new-code session.
void TPreviewForm::ShowModel(const ModelSession& session, Bytes file) {
    session_ = session;
    file_.assign(file.begin(), file.end());
    comparing = false;
    newSession_ = {};
    newFile_.clear();
    caption = "Preview - " + session.modelName + ".mdl";
    lblOldHeading.clear();
    lblNewHeading.clear();
    visible = true;
    Reset();
}

void TPreviewForm::ShowNewCode(const ModelSession& session, Bytes file) {
    // The camera and the sliders are copied before ShowModel resets them, so the view carries over
    // to the new code.
    const Camera kept = camera;
    const std::vector<TVariableControl> before = tbVariables;
    ShowModel(session, file);
    KeepViewFrom(kept, before);
}

void TPreviewForm::ShowNewCodeBeside(const ModelSession& session, Bytes file, const ModelSession& newSession,
                                     Bytes newFile) {
    const bool wasShown = visible;
    const Camera kept = camera;
    const std::vector<TVariableControl> before = tbVariables;
    session_ = session;
    file_.assign(file.begin(), file.end());
    newSession_ = newSession;
    newFile_.assign(newFile.begin(), newFile.end());
    comparing = true;
    caption = "Preview - " + session.modelName + ".mdl - new code";
    lblOldHeading = "Model now";
    lblNewHeading = "New code";
    visible = true;
    Reset();
    // The view carries over only if the window was already open; a window that has just appeared
    // starts from Reset's defaults.
    if (wasShown) KeepViewFrom(kept, before);
}

// The camera and the positions of the variables still read stay where the
// user put them.
void TPreviewForm::KeepViewFrom(const Camera& kept, const std::vector<TVariableControl>& before) {
    camera = kept;
    for (auto& c : tbVariables)
        for (const auto& old : before)
            if (old.variable == c.variable) c.position = std::clamp(old.position, c.minimum, c.maximum);
    Evaluate();
}

void TPreviewForm::Reset() {
    // While comparing, one control per variable either code reads, over the
    // range both give it: both drawings follow the same positions.
    std::vector<ModelVariable> read = VariablesTheModelReads(session_, file_);
    if (comparing) {
        for (const ModelVariable& v : VariablesTheModelReads(newSession_, newFile_)) {
            auto same = std::find_if(read.begin(), read.end(), [&](const ModelVariable& r) { return r.variable == v.variable; });
            if (same == read.end()) {
                read.push_back(v);
                continue;
            }
            // Example: if the current code gives 0..10 and the new code -5..5, the shared slider
            // spans -5..10.
            same->minimum = std::min(same->minimum, v.minimum);
            same->maximum = std::max(same->maximum, v.maximum);
        }
        // Sorting by variable gives the merged list a fixed order; when not comparing, the model's
        // own order is kept.
        std::sort(read.begin(), read.end(), [](const ModelVariable& a, const ModelVariable& b) { return a.variable < b.variable; });
    }
    tbVariables.clear();
    for (const ModelVariable& v : read)
        tbVariables.push_back({v.variable, v.name, v.minimum, v.maximum, std::clamp(v.standing, v.minimum, v.maximum)});
    camera = Camera{};
    Evaluate();
}

void TPreviewForm::Evaluate() {
    VariableState state = StandingVariableState();
    // Variables without a slider keep their standing values; the sliders override only their own.
    for (const auto& c : tbVariables) state.Set(c.variable, c.position);
    // The selections and the instruction are cleared because the faces they named may be gone
    // after evaluation.
    selectedFace.reset();
    selectedOldFace.reset();
    lblInstruction.clear();
    if (!comparing) {
        drawing_ = EvaluateModel(session_, file_, state);
        oldDrawing_ = {};
        changes_ = {};
        lblChanges.clear();
        const std::string problem = DescribeWalkEnd(drawing_);
        // A walk problem replaces the face count in the status line.
        lblStatus = problem.empty() ? Format("%d faces", {static_cast<long long>(drawing_.polygons.size())}) : problem;
        Redraw();
        return;
    }
    oldDrawing_ = EvaluateModel(session_, file_, state);
    drawing_ = EvaluateModel(newSession_, newFile_, state);
    changes_ = CompareFaces(oldDrawing_, drawing_);
    lblChanges = DescribeFaceChanges(changes_);
    const std::string newProblem = DescribeWalkEnd(drawing_), oldProblem = DescribeWalkEnd(oldDrawing_);
    // A problem in the new code is reported before one in the current model; both face counts
    // appear only when both are free of problems.
    if (!newProblem.empty()) lblStatus = "New code: " + newProblem;
    else if (!oldProblem.empty()) lblStatus = "Model now: " + oldProblem;
    else
        lblStatus = Format("%d faces, %d before", {static_cast<long long>(drawing_.polygons.size()),
                                                   static_cast<long long>(oldDrawing_.polygons.size())});
    Redraw();
}

namespace {

// The face that shows a polygon, if any.
std::optional<std::size_t> FaceOf(const Picture& picture, std::optional<std::size_t> polygon) {
    for (std::size_t i = 0; polygon && i < picture.faces.size(); ++i)
        if (picture.faces[i].polygon == *polygon) return i;
    return std::nullopt;
}

std::optional<std::size_t> PolygonOf(const Picture& picture, std::optional<std::size_t> face) {
    if (!face || *face >= picture.faces.size()) return std::nullopt;
    return picture.faces[*face].polygon;
}

}  // namespace

void TPreviewForm::Redraw() {
    // The polygons are read from the pictures as they stand, before those pictures are replaced.
    const std::optional<std::size_t> polygon = PolygonOf(picture, selectedFace);
    const std::optional<std::size_t> oldPolygon = PolygonOf(oldPicture, selectedOldFace);
    oldPicture = {};
    faceChanges.clear();
    oldFaceChanges.clear();
    formerFaces.clear();
    if (!comparing) {
        Viewport viewport{0, 0, static_cast<double>(imgWidth), static_cast<double>(imgHeight)};
        picture = Project(drawing_, camera, viewport, FitToViewport(drawing_, camera, viewport));
    } else {
        // The image splits at the floor of its midpoint: width 501 gives a left half 250 wide and
        // a right half 251 wide, starting at 250.
        const double half = std::floor(imgWidth / 2.0);
        Viewport left{0, 0, half, static_cast<double>(imgHeight)};
        Viewport right{half, 0, imgWidth - half, static_cast<double>(imgHeight)};
        // The framing is fitted once, on the left viewport, and used for both halves so the two
        // drawings share scale and position.
        const Framing framing = FitBothToViewport(oldDrawing_, drawing_, camera, left);
        oldPicture = Project(oldDrawing_, camera, left, framing);
        picture = Project(drawing_, camera, right, framing);
        for (const ScreenFace& f : picture.faces) faceChanges.push_back(changes_.after[f.polygon]);
        // shift is the distance between the two halves' centres; with halves of 250 and 251 it is
        // 375.5 - 125 = 250.5.
        const double shift = (right.left + right.width / 2) - (left.left + left.width / 2);
        for (const ScreenFace& f : oldPicture.faces) {
            const FaceChange change = changes_.before[f.polygon];
            oldFaceChanges.push_back(change);
            // Only the changed faces of the current model are copied, moved by shift into the
            // right half.
            if (change == FaceChange::Same) continue;
            ScreenFace former = f;
            for (Point2& p : former.points) p.x += shift;
            formerFaces.push_back(std::move(former));
        }
    }
    // The selection stays on its polygons through the new painter's order.
    selectedFace = FaceOf(picture, polygon);
    selectedOldFace = FaceOf(oldPicture, oldPolygon);
}

void TPreviewForm::FormResize(int width, int height) {
    // Sizes below 1 are raised to 1, so neither viewport dimension is ever zero.
    imgWidth = std::max(width, 1);
    imgHeight = std::max(height, 1);
    Redraw();
}

void TPreviewForm::imgMouseDown(int x, int y) {
    pressedAt_ = lastAt_ = Point2{static_cast<double>(x), static_cast<double>(y)};
    dragged_ = false;
}

void TPreviewForm::imgMouseMove(int x, int y, bool leftButtonDown) {
    if (!leftButtonDown || !lastAt_) return;
    Point2 at{static_cast<double>(x), static_cast<double>(y)};
    // A pointer still within kClickSlop of the press on both axes counts as a click; once past it,
    // the gesture stays a drag until release.
    if (std::fabs(at.x - pressedAt_->x) > kClickSlop || std::fabs(at.y - pressedAt_->y) > kClickSlop) dragged_ = true;
    if (!dragged_) return;
    // Adding 360 before fmod keeps yaw non-negative for any single move of under 360 degrees;
    // pitch stops at straight up or straight down.
    camera.yaw = std::fmod(camera.yaw + (at.x - lastAt_->x) * kDegreesPerPixel + 360.0, 360.0);
    camera.pitch = std::clamp(camera.pitch + (at.y - lastAt_->y) * kDegreesPerPixel, -90.0, 90.0);
    lastAt_ = at;
    Redraw();
}

void TPreviewForm::imgMouseUp(int x, int y) {
    // A release counts as a click only if the press was in the image and no drag followed.
    const bool click = pressedAt_ && !dragged_;
    pressedAt_.reset();
    lastAt_.reset();
    if (!click) return;
    const Point2 at{static_cast<double>(x), static_cast<double>(y)};
    if (!comparing) {
        selectedFace = FaceAt(picture, at);
        lblInstruction = selectedFace ? OffsetLabel(drawing_.polygons[picture.faces[*selectedFace].polygon].offset) : "";
        return;
    }
    // A face and its partner in the other half are picked together; the
    // label is the one the model's code gives the face, as its listing has it.
    std::optional<std::size_t> oldPolygon, newPolygon;
    // The left of the integer midpoint is the current model and the right is the new code.
    if (x < imgWidth / 2) {
        oldPolygon = PolygonOf(oldPicture, FaceAt(oldPicture, at));
        // partnerBefore maps each new polygon to its old partner, so the reverse lookup searches
        // it, and the last match wins.
        for (std::size_t j = 0; oldPolygon && j < changes_.partnerBefore.size(); ++j)
            if (changes_.partnerBefore[j] == oldPolygon) newPolygon = j;
    } else {
        newPolygon = PolygonOf(picture, FaceAt(picture, at));
        if (newPolygon) oldPolygon = changes_.partnerBefore[*newPolygon];
    }
    selectedFace = FaceOf(picture, newPolygon);
    selectedOldFace = FaceOf(oldPicture, oldPolygon);
    if (oldPolygon) lblInstruction = OffsetLabel(oldDrawing_.polygons[*oldPolygon].offset);
    else if (newPolygon) lblInstruction = "a face the new code adds";
    else lblInstruction.clear();
}

void TPreviewForm::imgMouseWheel(int steps) {
    // Each wheel step multiplies the zoom by kZoomStep and each negative step divides by it, with
    // the result held within 0.1..50.
    camera.zoom = std::clamp(camera.zoom * std::pow(kZoomStep, steps), kMinZoom, kMaxZoom);
    Redraw();
}

void TPreviewForm::tbVariableChange(std::size_t control, std::int32_t position) {
    // An unknown slider index is ignored, and the position is clamped into that slider's range.
    if (control >= tbVariables.size()) return;
    auto& c = tbVariables[control];
    c.position = std::clamp(position, c.minimum, c.maximum);
    Evaluate();
}

void TPreviewForm::btnResetClick() { Reset(); }

// Closing only hides the window, so a later ShowNewCodeBeside finds it not shown and starts from
// Reset's view.
void TPreviewForm::FormClose() { visible = false; }

}  // namespace quorvel
