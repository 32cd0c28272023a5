#include "program.h"

#include "core/bus/shared_state.h"
#include "core/bus/socket.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/home/about_page.h"
#include "core/home/change_skin.h"
#include "core/home/home_log.h"
#include "core/home/main_pexo.h"
#include "core/home/page_openers.h"
#include "core/ui/form_layout.h"
#include "core/ui/notifier.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QMouseEvent>
#include <QTimer>
#include <clocale>
#include <cstdio>

namespace home {

namespace {

// Saves a picture of a widget and says where.
bool SaveShot(QWidget* page, const QString& file) {
    const bool saved = page->grab().save(file);
    std::printf(saved ? "Saved a screenshot to %s\n" : "Could not save %s\n", qPrintable(file));
    std::fflush(stdout);
    return saved;
}

// The demo's look at a room: opens its zone page as a room tile would, shows
// it once, touches its first light as a finger would, and shows it again once
// the device has answered and the page has refreshed.
int DriveZonePage(QWidget* home, int roomID, const QString& file) {
    if (!HomeOpeners().zone) return 1;
    QString before = file;
    before.insert(before.lastIndexOf(QLatin1Char('.')) < 0 ? before.size() : before.lastIndexOf(QLatin1Char('.')),
                  QStringLiteral("-before"));
    bool ok = true;
    QTimer::singleShot(1000, home, [&] {
        QWidget* page = QApplication::activeModalWidget();
        if (!page) return;
        ok = SaveShot(page, before);
        if (QWidget* light = page->findChild<QWidget*>(QStringLiteral("imgLight1")); light && light->isVisible()) {
            const QPointF at(light->width() / 2.0, light->height() / 2.0);
            QMouseEvent press(QEvent::MouseButtonPress, at, light->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, light->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(light, &press);
            QCoreApplication::sendEvent(light, &release);
        }
        QTimer::singleShot(1500, page, [&, page] {
            ok = SaveShot(page, file) && ok;
            if (auto* dialog = qobject_cast<QDialog*>(page)) dialog->reject();
            else page->close();
        });
    });
    HomeOpeners().zone(home, roomID);
    return ok ? 0 : 1;
}

// Quits the program once the home page has been painted for the first time
// and says so on standard output (start-up benchmarks time that line).
class QuitAfterFirstPaint : public QObject {
  public:
    explicit QuitAfterFirstPaint(QWidget* page) : QObject(page) { page->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // After the paint event: the page is drawn and flushed.
            QTimer::singleShot(0, this, [] {
                std::printf("home page painted\n");
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool painted_ = false;
};

}  // namespace

namespace {

// Messages go to standard error instead of boxes (headless runs, tests).
class StderrNotifier : public ui::Notifier {
public:
    int MsgDlg(const QString& text) override {
        Print(text);
        return ui::kIdNone;
    }
    int YesNoCancel(QWidget*, const QString& question, const QString&) override {
        Print(question);
        return ui::kIdCancel;
    }
    void Message(const QString& text, const QString&) override { Print(text); }
    void Error(const QString& text) override { Print(text); }

private:
    static void Print(const QString& text) {
        std::fprintf(stderr, "tessaro: %s\n", qPrintable(text));
        std::fflush(stderr);
    }
};

// Writes the design-position files of the panel core's own pages.
int WriteDesignPositions(const QString& folder) {
    QDir().mkpath(folder);
    TfrmMain_Pexo home;
    TfrmVersion about;
    std::vector<QWidget*> forms{&home, &about};
    std::vector<std::unique_ptr<QWidget>> pages;
    for (const auto& make : HomeOpeners().designs) forms.push_back(pages.emplace_back(make()).get());
    for (QWidget* form : forms) {
        QString error;
        if (!ui::SaveFormDesignPosition(form, folder, &error)) {
            std::fprintf(stderr, "tessaro: %s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}

}  // namespace

int RunProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // The program block: brand variant and the application's title.
    SkinState.BrandVariant = 1;
    QApplication::setApplicationName(QStringLiteral("Tessaro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lumora Corvantis"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The Tessaro wall panel."));
    parser.addHelpOption();
    const QCommandLineOption root(QStringLiteral("root"), QStringLiteral("Data root (default: the program's folder)."),
                                  QStringLiteral("dir"));
    const QCommandLineOption ips(QStringLiteral("local-ips"),
                                 QStringLiteral("The computer's address list, comma separated (test seam)."),
                                 QStringLiteral("list"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Bus port."), QStringLiteral("port"),
                                  QStringLiteral("6000"));
    const QCommandLineOption broadcast(QStringLiteral("broadcast"), QStringLiteral("Broadcast address."),
                                       QStringLiteral("addr"));
    const QCommandLineOption screen(QStringLiteral("screen"), QStringLiteral("Screen size WxH the pages scale to."),
                                    QStringLiteral("size"));
    const QCommandLineOption quit(
        QStringLiteral("quit-after-startup"),
        QStringLiteral("Exit with status 0 once the home page has been painted (prints "
                       "\"home page painted\")."));
    const QCommandLineOption shot(QStringLiteral("screenshot"),
                                  QStringLiteral("Save a picture of the home page to FILE and exit."),
                                  QStringLiteral("file"));
    const QCommandLineOption noDialogs(QStringLiteral("no-dialogs"),
                                       QStringLiteral("Write messages to standard error instead of boxes."));
    const QCommandLineOption design(QStringLiteral("write-design-positions"),
                                    QStringLiteral("Write the design-position files of the home pages to DIR."),
                                    QStringLiteral("dir"));
    const QCommandLineOption room(QStringLiteral("room"),
                                  QStringLiteral("With --room-screenshot: the room whose zone page is shown."),
                                  QStringLiteral("id"), QStringLiteral("0"));
    const QCommandLineOption roomShot(
        QStringLiteral("room-screenshot"),
        QStringLiteral("Open the zone page of --room, touch its first light, save the page before (FILE with "
                       "\"-before\") and after the touch, and exit."),
        QStringLiteral("file"));
    parser.addOptions({root, ips, port, broadcast, screen, quit, shot, noDialogs, design, room, roomShot});
    parser.process(app);

    if (parser.isSet(design)) return WriteDesignPositions(parser.value(design));

    if (parser.isSet(root)) {
        const QString dir = QDir(parser.value(root)).absolutePath();
        if (!QDir(dir).exists()) {
            std::fprintf(stderr, "tessaro: the data root %s does not exist\n", qPrintable(dir));
            return 2;
        }
        data::SetDataRoot(dir);
    }
    if (parser.isSet(ips)) bus::SetLocalAddressOverride(parser.value(ips).split(QLatin1Char(','), Qt::SkipEmptyParts));
    bool portOk = false;
    const uint port16 = parser.value(port).toUInt(&portOk);
    if (!portOk || port16 == 0 || port16 > 65535) {
        std::fprintf(stderr, "tessaro: bad port %s\n", qPrintable(parser.value(port)));
        return 2;
    }
    bus::Settings().Port = uint16_t(port16);
    bus::Settings().BroadcastOverride = parser.value(broadcast);
    if (parser.isSet(screen)) {
        const QStringList wh = parser.value(screen).toLower().split(QLatin1Char('x'));
        if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0)
            ui::SetScreenSizeOverride(QSize(wh[0].toInt(), wh[1].toInt()));
    }

    StderrNotifier stderrNotifier;
    if (parser.isSet(noDialogs)) ui::SetNotifier(&stderrNotifier);
    ui::InstallBusMessages();
    data::SetErrorNotifier([](const QString& text) { ui::ShowError(text); });

    TfrmMain_Pexo home;
    const StartupOutcome outcome = home.FormCreate();
    if (outcome != StartupOutcome::Started) {
        home.FormCloseQuery();
        ui::SetNotifier(nullptr);
        return ExitCodeOf(outcome);
    }
    const QSize size = ui::ScreenSize();
    if (size.isValid() && size != QSize(1024, 768)) home.resize(size);
    home.showFullScreen();

    if (parser.isSet(shot)) {
        const QString file = parser.value(shot);
        // Let the page paint and the clock show once before the picture is taken.
        QTimer::singleShot(700, &home, [&home, file] {
            const bool saved = home.grab().save(file);
            std::printf(saved ? "Saved a screenshot of the home page to %s\n" : "Could not save %s\n",
                        qPrintable(file));
            std::fflush(stdout);
            QCoreApplication::exit(saved ? 0 : 1);
        });
    } else if (parser.isSet(roomShot)) {
        const QString file = parser.value(roomShot);
        const int roomID = parser.value(room).toInt();
        QTimer::singleShot(300, &home, [&home, file, roomID] {
            const int rc = DriveZonePage(&home, roomID, file);
            QCoreApplication::exit(rc);
        });
    } else if (parser.isSet(quit)) {
        new QuitAfterFirstPaint(&home);
    }
    const int rc = app.exec();
    home.FormCloseQuery();
    ui::SetNotifier(nullptr);
    return rc;
}

}  // namespace home
