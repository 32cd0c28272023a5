// The cameras page built from the test harness: the panel database, the
// program's English texts and a names file with the cameras' names.
#pragma once

#include "core/ui/language_files.h"
#include "pages/camera/macro_camera.h"
#include "tests/support/harness.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace cameratest {

class CameraTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases();
        CreateLanguageFiles("[CameraCityName]\n1=Front door\n2=Garden\n3=Garage\n4=City square\n5=Beach\n");
        ASSERT_TRUE(ui::OpenLanguageFilesByName(QStringLiteral("English.ini")));
    }
    void Camera(int id, int location, const QString& url, const QString& remote = {}) {
        Sql("insert into Camera (ID, LocationTypeID, CameraURL, RemoteIPAddr) values (?, ?, ?, ?)",
            {id, location, url, remote});
    }
    // The captions of the shown buttons of a list.
    template <class Captions> static QStringList Shown(const Captions& captions) {
        QStringList shown;
        for (QLabel* caption : captions)
            if (!caption->isHidden()) shown << caption->text();
        return shown;
    }
};

} // namespace cameratest
