// The evaluator's walk: the state the code changes as it runs (variables,
// scale, placements, points, colours, textures, vertex lists) and one handler
// per kind of instruction. Internal to the view.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"
#include "input/model_session.hpp"
#include "model/instruction_set.hpp"
#include "view/drawing.hpp"
#include "view/evaluator.hpp"
#include "view/transform.hpp"
#include "view/variable_state.hpp"

namespace quorvel {

// One instruction in the file: its row of the table and its bytes.
struct Instruction {
    const InstructionInfo* info = nullptr;
    std::uint16_t code = 0;
    std::int64_t offset = 0;
    std::uint32_t length = 0;
    const std::uint8_t* bytes = nullptr;

    // The k-th operand field of the table's row.
    std::int64_t Int(int k) const;
    double Real(int k) const;
    // The displacement field the row marks (16 or 32 bits), and the offset
    // it leads to.
    std::int64_t Displacement() const;
    std::int64_t Target() const { return offset + Displacement(); }
    // The counted elements: how many, and where the first one starts.
    std::uint32_t ItemCount() const;
    const std::uint8_t* Items() const;
};

class Walker {
public:
    Walker(const ModelSession& s, Bytes file, const VariableState& vars, const WalkLimits& limits);
    Drawing Run();

private:
    struct Frame {
        std::int64_t returnTo;
        std::size_t placementDepth;  // placements_ entries when the routine was entered
    };
    struct ListVertex {
        Vec3 at;  // drawing units
        Vec3 normal;
        double u, v;
    };
    // What decides where the walk goes from here: the instruction, the
    // routines open and the variables. Coming back to one seen before means
    // the code loops for ever.
    struct FlowState {
        std::int64_t at = -1;
        std::vector<std::int64_t> returns;
        VariableState vars;
    };
    bool CameRound(std::int64_t at);

    // Flow (walk_flow.cpp). Each handler sets next_, or ends the path.
    void Step(std::int64_t at);
    void Act(const Instruction& in);
    void EnterRoutine(std::int64_t call, std::int64_t target, std::int64_t returnTo, const Placement& local);
    void EndPath();
    void Stop(WalkEnd why, std::int64_t at);
    bool Condition(const Instruction& in);
    void Jump(std::int64_t target);

    // Drawing (walk_geometry.cpp).
    void Points(const Instruction& in);
    void Polygon(const Instruction& in, bool textured, bool shaded);
    void SurfaceStep(const Instruction& in, bool draw);
    void EndSurface();
    void Dot(const Instruction& in);
    void Light(const Instruction& in);
    void VertexList(const Instruction& in);
    void MaterialList(const Instruction& in);
    void TextureList(const Instruction& in);
    void SetMaterial(const Instruction& in);
    void IndexList(const Instruction& in, bool triangles);
    void Bitmap(const Instruction& in);
    void LoadBitMap(const Instruction& in);
    void Colour(const Instruction& in);

    // The part a drawing list starts, and this visit of it, as pointsPart_
    // and pointsVisit_.
    void EnterPart(std::int64_t offset);
    int Texture(const std::string& name);
    bool Room(std::size_t vertices);
    Rgba Paint(Rgba base) const;  // with the brightness and transparency in force
    Vec3 InModel(Vec3 drawingUnits) const;
    Vec3 NormalInModel(Vec3 direction) const;  // unit length
    const Placement& Current() const { return placements_.back(); }

    const ModelSession& s_;
    Bytes file_;
    VariableState vars_;
    WalkLimits limits_;
    std::int64_t begin_, end_;
    Drawing d_;
    std::int64_t next_ = 0;
    bool running_ = true;
    std::int64_t vertexCount_ = 0;
    // Loop finding (Brent's): the flow state is saved after 1, 2, 4, ...
    // instructions, and every state until the next save is compared with it.
    FlowState saved_;
    std::int64_t sinceSaved_ = 0;
    std::int64_t savePeriod_ = 1;

    std::vector<Frame> frames_;
    std::vector<Placement> placements_;
    double unitsPerMetre_ = 1;

    struct PlacedPoint {
        Vec3 at;
        Vec3 normal;
        bool hasNormal = false;
    };
    std::vector<std::optional<PlacedPoint>> points_;  // by point number, in the model
    int pointsPart_ = -1;
    int pointsVisit_ = 1;
    std::map<std::int64_t, int> partIndex_;
    std::vector<int> partVisits_;  // by part: how many times the code has drawn it
    std::map<std::string, int> textureIndex_;

    Rgba fill_{192, 192, 192, 255};
    Rgba line_{32, 32, 32, 255};
    double brightness_ = 1;
    bool transparent_ = false;
    int texture_ = -1;
    std::optional<Rgba> textureColour_;  // the colour a LoadBitMap names

    bool inSurface_ = false;
    std::int64_t surfaceOffset_ = 0;
    std::vector<Vec3> surface_;
    std::optional<Vec3> pen_;

    std::vector<ListVertex> vertexList_;
    std::vector<Rgba> materials_;
    std::vector<int> listTextures_;
    std::optional<Rgba> material_;
    int listTexture_ = -1;
};

}  // namespace quorvel
