/*
 * Implements the `export` subcommand: opens a model for drawing and draws it with the
 * parked-aircraft variables plus any --var overrides. The drawing is turned into OBJ and MTL text
 * and both files are written. Both output paths are checked against each other and against the
 * model before anything is written.
 */
#include <cstdio>
#include <string>

#include "cli/cli_support.hpp"
#include "cli/commands.hpp"
#include "cli/model_drawing.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "view/obj_writer.hpp"

namespace quorvel::cli {

namespace {

constexpr const char* kHelp =
    "usage: quorvel-cli export MODEL [-o OUT.obj] [--var NAME=VALUE ...]\n"
    "\n"
    "Follows MODEL's drawing code as the simulator draws it and writes a\n"
    "Wavefront OBJ of it (vertices in metres, texture co-ordinates, faces, one\n"
    "group per part, named by its label) and beside it the material library\n"
    "(OUT with \".mtl\" in place of \".obj\") that names the textures. Y is up\n"
    "and the nose points towards -z. Without -o the files go beside the model.\n"
    "\n"
    "The variables stand as on a parked aircraft (gear down, flaps up,\n"
    "controls centred, engines at idle, lights off, day); each --var sets one,\n"
    "by name (#wheels) or number (6e), to a value from -32768 to 65535.\n"
    "\n"
    "  -o OUT.obj          the OBJ file's path\n"
    "  --var NAME=VALUE    a variable's value, e.g. --var #wheels=0 (gear up)\n"
    "\n"
    "exit status: 0 files written, 2 error (unreadable model, bad usage,\n"
    "unwritable output)\n";

std::string MaterialLibraryPath(const std::string& objPath) {
    std::string name = FileNameOf(objPath);
    // Only the file-name part is searched for a dot, so dots in folder names stay. For example
    // "out/a.b/model.obj" gives "out/a.b/model.mtl", and "out/model" gives "out/model.mtl".
    auto dot = name.rfind('.');
    std::string base = dot == std::string::npos ? objPath : objPath.substr(0, objPath.size() - (name.size() - dot));
    return base + ".mtl";
}

int ExportCommand(Args& args) {
    bool missing = false;
    auto out = TakeOption(args, "-o", &missing);
    if (missing) {
        PrintError("option '-o' needs a file name");
        return kExitError;
    }
    VariableState state = StandingVariableState();
    // --var options are taken before the usage check, so they are not reported as unknown options.
    // A bad setting ends the command.
    if (!TakeVariableSettings(args, state)) return kExitError;
    if (auto status = UsageError(args, 1, kHelp)) return *status;

    const std::string& modelPath = args[0];
    auto model = OpenModelForDrawing(modelPath);
    if (!model) return kExitError;
    std::string objPath = OutputPath(out, *model, modelPath, ".obj");
    std::string mtlPath = MaterialLibraryPath(objPath);
    // The two paths are equal only when the OBJ path itself ends in ".mtl"; "x.mtl", for example,
    // maps to "x.mtl".
    if (mtlPath == objPath) {
        PrintError(objPath + " cannot hold both the OBJ and its material library");
        return kExitError;
    }
    for (const std::string& path : {objPath, mtlPath}) {
        if (SameFile(path, modelPath)) {
            PrintError(path + " is the model itself; it was not replaced");
            return kExitError;
        }
    }
    // The OBJ names its material library by file name alone, which matches because both files go
    // in the same folder.
    ObjFiles files = DrawingToObj(DrawModel(*model, state), FileNameOf(mtlPath), model->session.modelName + ".mdl");
    // The library is written first; if that fails, the OBJ is not written.
    if (!WriteDrawingFile(mtlPath, files.mtl, modelPath) || !WriteDrawingFile(objPath, files.obj, modelPath))
        return kExitError;
    std::printf("%s\n%s\n", objPath.c_str(), mtlPath.c_str());
    return kExitOk;
}

}  // namespace

int RunExport(const Args& args) { return RunWithHelp(args, kHelp, ExportCommand); }

}  // namespace quorvel::cli
