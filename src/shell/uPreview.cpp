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

void TPreviewForm::ShowModel(const ModelSession& session, Bytes file) {
    session_ = session;
    file_.assign(file.begin(), file.end());
    caption = "Preview - " + session.modelName + ".mdl";
    visible = true;
    Reset();
}

void TPreviewForm::ShowNewCode(const ModelSession& session, Bytes file) {
    const Camera kept = camera;
    const std::vector<TVariableControl> before = tbVariables;
    ShowModel(session, file);
    camera = kept;
    for (auto& c : tbVariables)
        for (const auto& old : before)
            if (old.variable == c.variable) c.position = std::clamp(old.position, c.minimum, c.maximum);
    Evaluate();
}

void TPreviewForm::Reset() {
    tbVariables.clear();
    for (const ModelVariable& v : VariablesTheModelReads(session_, file_))
        tbVariables.push_back({v.variable, v.name, v.minimum, v.maximum,
                               std::clamp(v.standing, v.minimum, v.maximum)});
    camera = Camera{};
    Evaluate();
}

void TPreviewForm::Evaluate() {
    VariableState state = StandingVariableState();
    for (const auto& c : tbVariables) state.Set(c.variable, c.position);
    drawing_ = EvaluateModel(session_, file_, state);
    selectedFace.reset();
    lblInstruction.clear();
    const std::string problem = DescribeWalkEnd(drawing_);
    lblStatus = problem.empty() ? Format("%d faces", {static_cast<long long>(drawing_.polygons.size())}) : problem;
    Redraw();
}

void TPreviewForm::Redraw() {
    std::optional<std::size_t> polygon;
    if (selectedFace && *selectedFace < picture.faces.size()) polygon = picture.faces[*selectedFace].polygon;
    Viewport viewport{0, 0, static_cast<double>(imgWidth), static_cast<double>(imgHeight)};
    picture = Project(drawing_, camera, viewport, FitToViewport(drawing_, camera, viewport));
    // The selection stays on its polygon through the new painter's order.
    selectedFace.reset();
    for (std::size_t i = 0; polygon && i < picture.faces.size(); ++i)
        if (picture.faces[i].polygon == *polygon) selectedFace = i;
}

void TPreviewForm::FormResize(int width, int height) {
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
    if (std::fabs(at.x - pressedAt_->x) > kClickSlop || std::fabs(at.y - pressedAt_->y) > kClickSlop) dragged_ = true;
    if (!dragged_) return;
    camera.yaw = std::fmod(camera.yaw + (at.x - lastAt_->x) * kDegreesPerPixel + 360.0, 360.0);
    camera.pitch = std::clamp(camera.pitch + (at.y - lastAt_->y) * kDegreesPerPixel, -90.0, 90.0);
    lastAt_ = at;
    Redraw();
}

void TPreviewForm::imgMouseUp(int x, int y) {
    const bool click = pressedAt_ && !dragged_;
    pressedAt_.reset();
    lastAt_.reset();
    if (!click) return;
    selectedFace = FaceAt(picture, {static_cast<double>(x), static_cast<double>(y)});
    lblInstruction = selectedFace ? OffsetLabel(drawing_.polygons[picture.faces[*selectedFace].polygon].offset) : "";
}

void TPreviewForm::imgMouseWheel(int steps) {
    camera.zoom = std::clamp(camera.zoom * std::pow(kZoomStep, steps), kMinZoom, kMaxZoom);
    Redraw();
}

void TPreviewForm::tbVariableChange(std::size_t control, std::int32_t position) {
    if (control >= tbVariables.size()) return;
    auto& c = tbVariables[control];
    c.position = std::clamp(position, c.minimum, c.maximum);
    Evaluate();
}

void TPreviewForm::btnResetClick() { Reset(); }

void TPreviewForm::FormClose() { visible = false; }

}  // namespace quorvel
