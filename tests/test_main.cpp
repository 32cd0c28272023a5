#include "tests/support/write_path_check.h"

#include <QApplication>
#include <QFontInfo>
#include <QWidget>
#include <algorithm>
#include <clocale>
#include <gtest/gtest.h>

namespace {

// The pages are designed in Arial, and the tests check fitted and laid-out
// text against its widths. On Linux that is Liberation Sans (Arial's widths),
// which scripts/setup.sh installs; any other stand-in fontconfig picks gives
// other sizes, so the tests refuse to run and name what is missing.
class DesignFont : public ::testing::Environment {
  public:
    void SetUp() override {
        const QString family = QFontInfo(QFont(QStringLiteral("Arial"))).family();
        if (family != QLatin1String("Arial") && family != QLatin1String("Liberation Sans"))
            GTEST_FAIL() << "the design font Arial is missing: fontconfig gives \"" << family.toStdString()
                         << "\" for it. Install Liberation Sans (Debian's fonts-liberation2, which "
                            "scripts/setup.sh installs).";
    }
};

// Whether the program shows a window: a write made between events while one
// is shown is the program's, not the test body's.
bool AWindowIsShown() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) { return w->isVisible(); });
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // No test needs a D-Bus session bus. Where none runs, a program a test
    // starts on an X display of its own (Xvfb) has Qt's accessibility bridge
    // ask D-Bus for one on that display, and that can block the program's
    // start for good; the programs started inherit this.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    support::EventCountingApplication<QApplication> app(argc, argv);
    support::CheckWritesOnTheWritePath(&AWindowIsShown);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new DesignFont);
    return RUN_ALL_TESTS();
}
