// The panel's uses of a heavy Qt module or library (Qt WebEngine for the
// cameras' browser, Qt Charts for the meter's charts, libmpv and Qt
// Multimedia for sounds and the microphone) are in shared libraries of their
// own, built beside the program and loaded the first time a page needs them,
// so that start-up loads none of these modules.
#pragma once

#include <QString>
#include <initializer_list>
#include <vector>

namespace ui {

// The shared libraries loaded later, by file name.
inline constexpr char kCameraWebModule[] = "libtessaro_camera_web.so";
inline constexpr char kChartsModule[] = "libtessaro_meter_charts.so";
inline constexpr char kSoundModule[] = "libtessaro_sound.so";
// The community pages' web views and stream player (Qt WebEngine), and the
// weather page's feed download (Qt Network).
inline constexpr char kInfoWebModule[] = "libtessaro_info_web.so";
inline constexpr char kInfoNetModule[] = "libtessaro_info_net.so";

// The absolute path of a module's library: beside the program (or in the
// folder SetModuleFolder names).
QString ModulePath(const char* fileName);
// Test seam: the modules are looked for in folder from now on (a test's
// build puts them beside the panel program, not beside the test); empty:
// beside the program again. Set it on the GUI thread before a module loads.
void SetModuleFolder(const QString& folder);

// The address of a module's entry function. A process that already holds it
// (a test linking the library) uses its own; otherwise the library is loaded
// from ModulePath(fileName) and kept loaded (its code stays in use while
// anything it made lives). Null, with one warning per module, when the
// library or the entry is missing.
void* ModuleEntry(const char* fileName, const char* entry);

// True once ModuleEntry was asked for an entry of the module and found its
// library or that entry missing (or NoteModuleFound was told so): the page
// that needed it says so (page::Page::SayModuleMissing).
bool ModuleMissing(const char* fileName);

// What ModuleEntry does in two halves, for a module loaded on a thread of
// its own (loading a library holds the dynamic loader for long, and the
// GUI thread does not wait for it):
// FindModuleEntries runs on any thread and touches nothing of the GUI
// thread's: the address of each entry, from the process when it holds them
// (a test linking the library), else from the library at path (then kept
// loaded); none, with why, when the library or an entry is missing.
struct FoundModule {
    std::vector<void*> entries; // in the order asked for; empty when not found
    QString error;
};
FoundModule FindModuleEntries(const QString& path, std::initializer_list<const char*> entries);
// NoteModuleFound, on the GUI thread, records what FindModuleEntries found
// for the module at path (error: empty when found), with one warning per
// module missing, as ModuleEntry does.
void NoteModuleFound(const QString& path, const QString& error);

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
