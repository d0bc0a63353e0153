#include "win32/modal_views.hpp"

namespace quorvel::win32 {

ModalViews NativeModalViews() {
    ModalViews views;
    views.config = ShowConfigWindow;
    views.about = ShowAboutWindow;
    views.errorLog = ShowErrorLogWindow;
    views.fileExists = ShowFileExistsWindow;
    views.textureFolder = ShowTextureFolderWindow;
    views.pickDirectory = ShowPickDirectoryWindow;
    return views;
}

}  // namespace quorvel::win32
