// The browser the cameras page shows a camera's own web page in. Its Qt
// WebEngine side lives in a library of its own (camera_web.h, built as
// libtessaro_camera_web.so beside the program) that is loaded the first time
// the cameras page opens, so the panel starts without Qt WebEngine's weight.
#pragma once

#include <QString>
#include <QUrl>
#include <memory>

class QWidget;

namespace camera {

class Browser {
  public:
    virtual ~Browser() = default;
    // Opens an address BrowsableUrl accepted (about:blank clears the view).
    virtual void Open(const QUrl& url) = 0;
    // The address last opened, without credentials.
    virtual QUrl Address() const = 0;
    // The view (named "wb") filling the host it was made in.
    virtual QWidget* View() const = 0;
};

// The entry the browser library exports:
//   extern "C" camera::Browser* TessaroMakeCameraBrowser(QWidget* host);
inline constexpr char kBrowserEntry[] = "TessaroMakeCameraBrowser";
// The browser library's file beside the program.
QString BrowserLibraryPath();

// Makes the browser view filling host: from the browser library when the
// process already holds it (the tests link it), else loaded from
// BrowserLibraryPath() by its absolute path. Null when the library or its
// entry is missing (logged).
std::unique_ptr<Browser> MakeBrowser(QWidget* host);

} // namespace camera
