#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_support.hpp"
#include "cli/commands.hpp"
#include "cli/model_drawing.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "view/evaluator.hpp"
#include "view/gltf_writer.hpp"
#include "view/model_variables.hpp"
#include "view/obj_writer.hpp"

namespace quorvel::cli {

namespace {

constexpr const char* kHelp =
    "usage: quorvel-cli export MODEL [-o OUT.obj|OUT.gltf] [--var NAME=VALUE ...]\n"
    "                              [--gltf] [--animate NAME ...] [--frames N]\n"
    "\n"
    "Follows MODEL's drawing code as the simulator draws it and writes a\n"
    "Wavefront OBJ of it (vertices in metres, texture co-ordinates, the normals\n"
    "VecPoints and VertexList give, faces, lines and points (dots and lights),\n"
    "one group per part each time the code draws it, named by its label) and\n"
    "beside it the material library (OUT with \".mtl\" in place of \".obj\")\n"
    "that names the textures and colours. Y is up and the nose points towards\n"
    "-z. Without -o the files go beside the model.\n"
    "\n"
    "The variables stand as on a parked aircraft (gear down, flaps up,\n"
    "controls centred, engines at idle, lights off, day); each --var sets one,\n"
    "by name (#wheels) or number (6e), to a value from -32768 to 65535.\n"
    "\n"
    "With --gltf, or an OUT that ends in \".gltf\", it writes one glTF 2.0 file\n"
    "instead (its data inside it) that holds the animation the code makes: for\n"
    "each variable MODEL reads (or each --animate names), the drawing at\n"
    "--frames values from the variable's lowest to its highest, one second\n"
    "apart, as an animation named after the variable. With --animate and an\n"
    "OBJ, it writes one OBJ and material library per frame beside OUT instead\n"
    "(OUT-wheels-1.obj, ...).\n"
    "\n"
    "  -o OUT.obj          the OBJ file's path (or OUT.gltf)\n"
    "  --var NAME=VALUE    a variable's value, e.g. --var #wheels=0 (gear up)\n"
    "  --gltf              glTF 2.0 with the animations\n"
    "  --animate NAME      a variable to animate (repeatable; default: all it reads)\n"
    "  --frames N          frames per animation, 2 to 33 (default 5)\n"
    "\n"
    "exit status: 0 files written, 2 error (unreadable model, bad usage,\n"
    "unwritable output)\n";

// OUT with ".mtl" in place of ".obj". The OBJ names it on its mtllib line,
// which cannot hold a line break: control characters in the file name
// become "_".
std::string MaterialLibraryPath(const std::string& objPath) {
    std::string name = FileNameOf(objPath);
    const std::string folder = objPath.substr(0, objPath.size() - name.size());
    auto dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20) c = '_';
    return folder + name + ".mtl";
}

bool EndsWith(const std::string& text, const char* tail) {
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string t = tail;
    return lower.size() >= t.size() && lower.compare(lower.size() - t.size(), t.size(), t) == 0;
}

// The variables to animate and their frames' values: evenly from each
// variable's lowest value to its highest.
struct AnimationPlan {
    std::vector<ModelVariable> variables;
    int frames = 5;
};

std::vector<VariableAnimation> Animations(const AnimationPlan& plan) {
    std::vector<VariableAnimation> animations;
    for (const ModelVariable& v : plan.variables) {
        VariableAnimation a{v.name, v.variable, {}};
        for (int k = 0; k < plan.frames; ++k)
            a.values.push_back(static_cast<std::int32_t>(
                std::lround(v.minimum + (static_cast<double>(v.maximum) - v.minimum) * k / (plan.frames - 1))));
        animations.push_back(std::move(a));
    }
    return animations;
}

// A frame's drawing: the settings of the command line with the animated
// variable at the frame's value. The standing drawing has given the
// warnings a frame would repeat.
FrameDrawer FramesOf(const OpenedModel& model, const VariableState& base) {
    return [&model, base](const VariableAnimation& a, std::size_t frame) {
        VariableState state = base;
        state.Set(a.variable, a.values[frame]);
        return EvaluateModel(model.session, model.bytes, state);
    };
}

// Takes --animate and --frames; false with the error printed.
bool TakeAnimationPlan(Args& args, const OpenedModel* model, AnimationPlan& plan, bool& named) {
    std::vector<std::string> names;
    for (bool missing = false;;) {
        auto name = TakeOption(args, "--animate", &missing);
        if (missing) {
            PrintError("option '--animate' needs a variable");
            return false;
        }
        if (!name) break;
        names.push_back(*name);
    }
    named = !names.empty();
    bool missing = false;
    if (auto frames = TakeOption(args, "--frames", &missing); frames || missing) {
        char* end = nullptr;
        const long n = frames ? std::strtol(frames->c_str(), &end, 10) : 0;
        if (missing || frames->empty() || *end != '\0' || n < 2 || n > 33) {
            PrintError("option '--frames' needs a number from 2 to 33");
            return false;
        }
        plan.frames = static_cast<int>(n);
    }
    if (!model) return true;
    const std::vector<ModelVariable> reads = VariablesTheModelReads(model->session, model->bytes);
    if (names.empty()) {
        plan.variables = reads;
        return true;
    }
    for (const std::string& name : names) {
        auto number = ParseVariable(name);
        if (!number) {
            PrintError("'" + name + "' is not a variable");
            return false;
        }
        auto it = std::find_if(reads.begin(), reads.end(), [&](const ModelVariable& v) { return v.variable == *number; });
        if (it != reads.end()) {
            plan.variables.push_back(*it);
            continue;
        }
        // A variable the code does not test: its known range, or 0 to 1.
        ModelVariable v;
        v.variable = *number;
        v.name = VariableDisplayName(*number);
        if (auto range = KnownVariableRange(*number)) v.minimum = range->minimum, v.maximum = range->maximum;
        plan.variables.push_back(v);
    }
    return true;
}

// OUT-NAME-K.obj beside OUT: the variable's name without its "#".
std::string FramePath(const std::string& objPath, const std::string& variable, int frame) {
    std::string name = FileNameOf(objPath);
    const std::string folder = objPath.substr(0, objPath.size() - name.size());
    if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    std::string v;
    for (char c : variable)
        if (std::isalnum(static_cast<unsigned char>(c))) v += c;
    return folder + name + "-" + v + "-" + std::to_string(frame) + ".obj";
}

bool WriteObj(const OpenedModel& model, const Drawing& d, const std::string& objPath, const std::string& modelPath) {
    const std::string mtlPath = MaterialLibraryPath(objPath);
    if (mtlPath == objPath) {
        PrintError(objPath + " cannot hold both the OBJ and its material library");
        return false;
    }
    for (const std::string& path : {objPath, mtlPath}) {
        if (SameFile(path, modelPath)) {
            PrintError(path + " is the model itself; it was not replaced");
            return false;
        }
    }
    ObjFiles files = DrawingToObj(d, FileNameOf(mtlPath), model.session.modelName + ".mdl");
    if (!WriteDrawingFile(mtlPath, files.mtl, modelPath) || !WriteDrawingFile(objPath, files.obj, modelPath))
        return false;
    std::printf("%s\n%s\n", objPath.c_str(), mtlPath.c_str());
    return true;
}

int ExportCommand(Args& args) {
    bool missing = false;
    auto out = TakeOption(args, "-o", &missing);
    if (missing) {
        PrintError("option '-o' needs a file name");
        return kExitError;
    }
    const bool wantGltf = TakeFlag(args, "--gltf");
    VariableState state = StandingVariableState();
    if (!TakeVariableSettings(args, state)) return kExitError;
    // --animate and --frames are read now for their form, and again with the model for their variables.
    Args planArgs = args;
    {
        AnimationPlan form;
        bool named = false;
        if (!TakeAnimationPlan(args, nullptr, form, named)) return kExitError;
    }
    if (auto status = UsageError(args, 1, kHelp)) return *status;

    const std::string& modelPath = args[0];
    auto model = OpenModelForDrawing(modelPath);
    if (!model) return kExitError;
    const bool gltf = wantGltf || (out && EndsWith(*out, ".gltf"));
    AnimationPlan plan;
    bool named = false;
    if (!TakeAnimationPlan(planArgs, &*model, plan, named)) return kExitError;
    const std::string path = OutputPath(out, *model, modelPath, gltf ? ".gltf" : ".obj");
    if (gltf) {
        GltfScene scene = DrawingsToGltf(DrawModel(*model, state), Animations(plan), FramesOf(*model, state));
        if (scene.cut) {
            ConsoleUi ui;
            ui.ShowMessage(MessageKind::Warning, "the animations draw too much: the later ones were left out",
                           MessageButtons::Ok);
        }
        if (!WriteDrawingFile(path, scene.json, modelPath)) return kExitError;
        std::printf("%s\n", path.c_str());
        return kExitOk;
    }
    if (!named) return WriteObj(*model, DrawModel(*model, state), path, modelPath) ? kExitOk : kExitError;
    DrawModel(*model, state);  // for its warnings
    const FrameDrawer draw = FramesOf(*model, state);
    for (const VariableAnimation& a : Animations(plan))
        for (std::size_t k = 0; k < a.values.size(); ++k)
            if (!WriteObj(*model, draw(a, k), FramePath(path, a.name, static_cast<int>(k + 1)), modelPath))
                return kExitError;
    return kExitOk;
}

}  // namespace

int RunExport(const Args& args) { return RunWithHelp(args, kHelp, ExportCommand); }

}  // namespace quorvel::cli
