// The panel's uses of a heavy Qt module or library (Qt WebEngine for the
// cameras' browser, Qt Charts for the meter's charts, libmpv and Qt
// Multimedia for sounds and the microphone) are in shared libraries of their
// own, built beside the program and loaded the first time a page needs them,
// so that start-up loads none of these modules.
#pragma once

#include <QString>

namespace ui {

// The shared libraries loaded later, by file name.
inline constexpr char kCameraWebModule[] = "libtessaro_camera_web.so";
inline constexpr char kChartsModule[] = "libtessaro_meter_charts.so";
inline constexpr char kSoundModule[] = "libtessaro_sound.so";
// The community pages' web views and stream player (Qt WebEngine), and the
// weather page's feed download (Qt Network).
inline constexpr char kInfoWebModule[] = "libtessaro_info_web.so";
inline constexpr char kInfoNetModule[] = "libtessaro_info_net.so";

// The absolute path of a module's library: beside the program.
QString ModulePath(const char* fileName);

// The address of a module's entry function. A process that already holds it
// (a test linking the library) uses its own; otherwise the library is loaded
// from ModulePath(fileName) and kept loaded (its code stays in use while
// anything it made lives). Null, with one warning per module, when the
// library or the entry is missing.
void* ModuleEntry(const char* fileName, const char* entry);

// True once ModuleEntry was asked for an entry of the module and found its
// library or that entry missing: the page that needed it says so
// (page::Page::SayModuleMissing).
bool ModuleMissing(const char* fileName);

// Called just before a Qt WebEngine module is loaded (the cameras' browser,
// the community pages' web views). Qt WebEngine draws through OpenGL
// contexts shared with the widgets' ones, which a program normally asks for
// with Qt::AA_ShareOpenGLContexts before its application object exists. That
// makes the application create an OpenGL context at start, a large part of
// the start-up's time and memory on a real display, although the panel may
// never open a web page. So the shared context is made here instead. Where
// no OpenGL context can be made (offscreen) there is none, and Qt WebEngine
// composes in software as it does there anyway.
void ShareOpenGLContexts();

} // namespace ui
