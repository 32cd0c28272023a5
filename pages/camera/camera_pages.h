// The cameras page.
#pragma once

namespace page {
class PageRegistry;
}

// Registers the cameras page. Call before the program's application object is
// made: the embedded browser needs the shared OpenGL contexts set up first.
void RegisterCameraPages(page::PageRegistry& registry);
