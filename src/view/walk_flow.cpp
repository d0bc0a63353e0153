// The evaluator's flow: calls and returns, jumps, the conditions decided from
// the variables, placements, and the bounds of the walk.
#include <cmath>

#include "input/code_scan.hpp"
#include "model/instruction_codes.hpp"
#include "model/operand_values.hpp"
#include "view/walker.hpp"

namespace quorvel {

namespace {

constexpr double kDegreesPerAngleUnit = 360.0 / 65536.0;

double Degrees(std::int64_t angleUnits) { return static_cast<double>(angleUnits) * kDegreesPerAngleUnit; }

}  // namespace

std::int64_t Instruction::Int(int k) const { return OperandInteger(info->fields[static_cast<std::size_t>(k)], bytes); }

double Instruction::Real(int k) const { return OperandReal(info->fields[static_cast<std::size_t>(k)], bytes); }

std::int64_t Instruction::Displacement() const {
    for (const auto& f : info->Fields())
        if (f.type == FieldType::Disp16 || f.type == FieldType::Disp32) return OperandInteger(f, bytes);
    return 0;
}

std::uint32_t Instruction::ItemCount() const {
    return info->itemSize ? (length - (Items() - bytes)) / info->itemSize : 0;
}

const std::uint8_t* Instruction::Items() const {
    for (const auto& f : info->Fields())
        if (f.type == FieldType::Items) return bytes + f.offset;
    return bytes + length;
}

Walker::Walker(const ModelSession& s, Bytes file, const VariableState& vars, const WalkLimits& limits)
    : s_(s), file_(file), vars_(vars), limits_(limits), begin_(s.bglOffset),
      end_(static_cast<std::int64_t>(s.bglOffset) + s.bglLength) {
    if (end_ > static_cast<std::int64_t>(file.size())) end_ = static_cast<std::int64_t>(file.size());
    placements_.emplace_back();
    unitsPerMetre_ = s.scaleUnitsPerMetre > 0 ? s.scaleUnitsPerMetre
                                              : ScaleFromExponent(s.scaleExponent).unitsPerMetre;
}

Drawing Walker::Run() {
    std::int64_t at = begin_;
    while (running_) {
        if (CameRound(at)) {
            Stop(WalkEnd::Loop, at);
            break;
        }
        if (d_.stepsWalked >= limits_.steps) {
            Stop(WalkEnd::StepLimit, at);
            break;
        }
        ++d_.stepsWalked;
        next_ = at;
        Step(at);
        at = next_;
    }
    return std::move(d_);
}

bool Walker::CameRound(std::int64_t at) {
    auto sameReturns = [&] {
        if (saved_.returns.size() != frames_.size()) return false;
        for (std::size_t i = 0; i < frames_.size(); ++i)
            if (saved_.returns[i] != frames_[i].returnTo) return false;
        return true;
    };
    if (at == saved_.at && sameReturns() && saved_.vars == vars_) return true;
    if (++sinceSaved_ == savePeriod_) {
        saved_.at = at;
        saved_.returns.clear();
        for (const Frame& f : frames_) saved_.returns.push_back(f.returnTo);
        saved_.vars = vars_;
        sinceSaved_ = 0;
        savePeriod_ *= 2;
    }
    return false;
}

void Walker::Stop(WalkEnd why, std::int64_t at) {
    if (d_.end == WalkEnd::Complete) {
        d_.end = why;
        d_.endOffset = at;
    }
    if (why != WalkEnd::UnknownCode) running_ = false;
}

// The end of a routine: back to its caller with the caller's placement, or
// the end of the walk at the entry's own end.
void Walker::EndPath() {
    if (frames_.empty()) {
        running_ = false;
        return;
    }
    Frame f = frames_.back();
    frames_.pop_back();
    placements_.resize(f.placementDepth);
    next_ = f.returnTo;
}

void Walker::Jump(std::int64_t target) {
    if (target < begin_ || target >= end_) EndPath();
    else next_ = target;
}

void Walker::EnterRoutine(std::int64_t call, std::int64_t target, std::int64_t returnTo, const Placement& local) {
    if (target < begin_ || target >= end_) return;  // nothing of this model to draw there
    if (static_cast<int>(frames_.size()) >= limits_.callDepth) {
        // Passed over: what the calls around it draw is still drawn.
        if (d_.skippedCalls++ == 0) d_.firstSkippedCall = call;
        return;
    }
    frames_.push_back({returnTo, placements_.size()});
    placements_.push_back(Combine(local, Current()));
    next_ = target;
}

void Walker::Step(std::int64_t at) {
    if (at < begin_ || at + 2 > end_) {
        EndPath();
        return;
    }
    const std::uint16_t w = PeekU16(file_.data() + at);
    switch (w) {
        case op::InterpolationTable:
        case op::TranslationTable:
        case op::RotationTable:
            // The end word, or a data table reached without its Jump: the
            // path ends here.
            EndPath();
            return;
        case op::Nop:
            if (s_.mdlFormat == kLayoutCfsDefault) {
                // In these models the data after a Nop runs up to the next label.
                next_ = NextTargetAfter(s_, at, end_);
            } else {
                next_ = at + 2;
            }
            return;
        default: break;
    }
    // The codes of either walk, as the scan knows them.
    const InstructionInfo* info = FindInstruction(w);
    auto length = info && (info->walks & (WalkMain | WalkEntry))
                      ? InstructionLength(*info, file_.subspan(static_cast<std::size_t>(at)))
                      : std::nullopt;
    if (!length || at + *length > end_) {
        Stop(WalkEnd::UnknownCode, at);
        EndPath();
        return;
    }
    Instruction in{info, w, at, *length, file_.data() + at};
    next_ = at + *length;
    // Every element of a list costs a step too, so that a loop over long
    // lists ends as soon as one over short instructions.
    d_.stepsWalked += in.ItemCount();
    Act(in);
}

// Whether the code under a condition is drawn (the jump is not taken).
bool Walker::Condition(const Instruction& in) {
    switch (in.code) {
        case op::IfVarRange: {  // jumps when the variable is outside low..high
            std::int16_t v = vars_.Signed(static_cast<std::uint16_t>(in.Int(1)));
            return v >= in.Int(2) && v <= in.Int(3);
        }
        case op::IfVarAnd:  // jumps when no bit of the mask is set
            return (vars_.Word(static_cast<std::uint16_t>(in.Int(1))) & in.Int(2)) != 0;
        case op::IfInF: {  // as IfVarRange, against real bounds
            double v = vars_.Signed(static_cast<std::uint16_t>(in.Int(1)));
            return v >= in.Real(2) && v <= in.Real(3);
        }
        default:
            // IfVSize, VectorJump, SetScaleX and RefPoint test the size on
            // screen, the side the eye is on or the distance: the view looks
            // at the whole model from close by, so they never jump.
            return true;
    }
}

void Walker::Act(const Instruction& in) {
    const std::int64_t after = in.offset + in.length;
    switch (in.code) {
        case op::Jump:
        case op::Jump32:
            if (in.code == op::Jump32 && (in.Displacement() == 1 || in.Displacement() == -1)) EndPath();
            else Jump(in.Target());
            return;
        case op::Return: EndPath(); return;
        case op::Call:
        case op::PBHCall:  // the view draws the model in its own axes
            EnterRoutine(in.offset, in.Target(), after, {});
            return;
        case op::Call32:
            if (in.Displacement() != 1 && in.Displacement() != -1) EnterRoutine(in.offset, in.Target(), after, {});
            return;
        case op::RotatedCall:  // pitch, bank, heading
            EnterRoutine(in.offset, in.Target(), after, RotationFromAngles(Degrees(in.Int(1)), Degrees(in.Int(2)), Degrees(in.Int(3))));
            return;
        case op::TransformCall: {  // each angle plus its variable's word, then the offset
            auto angle = [&](int k) {
                auto var = static_cast<std::uint16_t>(in.Int(k + 1));
                return Degrees(in.Int(k) + (var ? vars_.Signed(var) : 0));
            };
            Placement local = RotationFromAngles(angle(4), angle(6), angle(8));
            local.t = Vec3{static_cast<double>(in.Int(1)), static_cast<double>(in.Int(2)),
                           static_cast<double>(in.Int(3))} * (1 / unitsPerMetre_);
            EnterRoutine(in.offset, in.Target(), after, local);
            return;
        }
        case op::LightBeamCall:  // the beam is drawn while its light is on
            if (vars_.Word(static_cast<std::uint16_t>(in.Int(1))) != 0)
                EnterRoutine(in.offset, in.Target(), after,
                             Translation(Vec3{static_cast<double>(in.Int(2)), static_cast<double>(in.Int(3)),
                                              static_cast<double>(in.Int(4))} * (1 / unitsPerMetre_)));
            return;
        case op::IfVarRange: case op::IfVarAnd: case op::IfInF:
        case op::IfVSize: case op::VectorJump: case op::RefPoint:
            if (!Condition(in)) Jump(in.Target());
            return;
        case op::SetScaleX:  // the units of what follows
            unitsPerMetre_ = ScaleFromExponent(static_cast<std::int16_t>(in.Int(3))).unitsPerMetre;
            return;
        case op::TransformMat: {  // a block placed by the matrix and the offset
            Placement local;
            for (int k = 0; k < 9; ++k) local.m[static_cast<std::size_t>(k)] = in.Real(3 + k);
            local.t = Vec3{in.Real(0), in.Real(1), in.Real(2)} * (1 / unitsPerMetre_);
            placements_.push_back(Combine(local, Current()));
            return;
        }
        case op::Animate:  // the animated block drawn in its rest place
            placements_.push_back(Current());
            return;
        case op::TransformEnd:
            if (placements_.size() > (frames_.empty() ? 1 : frames_.back().placementDepth + 1))
                placements_.pop_back();
            return;
        case op::SetVar:
        case op::SetVar7E:
            vars_.Set(static_cast<std::uint16_t>(in.Int(0)), static_cast<std::int32_t>(in.Int(1)));
            return;
        case op::Var2Low64k:  // the first word's value into the second
        case op::Low64k2Var:
            vars_.Set(static_cast<std::uint16_t>(in.Int(1)), vars_.Word(static_cast<std::uint16_t>(in.Int(0))));
            return;
        case op::Points: case op::VecPoints: Points(in); return;
        case op::Poly: Polygon(in, false, false); return;
        case op::ShadedPoly: Polygon(in, false, true); return;
        case op::VecPoly: Polygon(in, false, true); return;
        case op::TexPoly: Polygon(in, true, false); return;
        case op::ShadedTexPoly: Polygon(in, true, true); return;
        case op::TexVecPoly: Polygon(in, true, true); return;
        case op::StartSurface: inSurface_ = true, surfaceOffset_ = in.offset, surface_.clear(); return;
        case op::EndSurface: EndSurface(); return;
        case op::MoveToPt: SurfaceStep(in, false); return;
        case op::DrawToPt: SurfaceStep(in, true); return;
        case op::Dot: Dot(in); return;
        case op::Light: Light(in); return;
        case op::VertexList: VertexList(in); return;
        case op::MaterialList: MaterialList(in); return;
        case op::TextureList: TextureList(in); return;
        case op::SetMaterial: SetMaterial(in); return;
        case op::DrawTriList: IndexList(in, true); return;
        case op::DrawLineList: IndexList(in, false); return;
        case op::Bitmap: Bitmap(in); return;
        case op::LoadBitMap: LoadBitMap(in); return;
        case op::ShadedColor: case op::ShadedColorAlt: case op::LineColor: case op::SurfaceColor:
        case op::RGBSColor: case op::RGBLColor: case op::Brightness:
        case op::LoadSurfaceColor: case op::LoadShadedColor: case op::Transparency:
            Colour(in);
            return;
        default:
            // Everything else changes nothing the view draws: the shadow
            // (ShadowCallVI), library objects, variable bases, crash data,
            // interpolation, shading hints, markers.
            return;
    }
}

Drawing EvaluateModel(const ModelSession& session, Bytes file, const VariableState& variables,
                      const WalkLimits& limits) {
    return Walker(session, file, variables, limits).Run();
}

}  // namespace quorvel
