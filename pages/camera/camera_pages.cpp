#include "camera_pages.h"

#include "macro_camera.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterCameraPages(page::PageRegistry& registry) {
    // (The OpenGL contexts Qt WebEngine shares are made when the browser is
    // first loaded: camera_browser.cpp.)
    registry.AddPage<TfrmMacroCamera>(QString::fromLatin1(page::id::kCameras));
}
