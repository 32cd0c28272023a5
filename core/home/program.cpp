#include "program.h"

#include "core/bus/socket.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/file_save.h"
#include "core/home/about_page.h"
#include "core/home/change_skin.h"
#include "core/home/home_log.h"
#include "core/home/main_pexo.h"
#include "core/home/startup.h"
#include "core/page/page_registry.h"
#include "core/ui/font_warm_up.h"
#include "core/ui/form_layout.h"
#include "core/ui/notifier.h"
#include "core/ui/quit_signals.h"
#include "core/ui/sound_player.h"
#include "core/ui/startup_trace.h"
#include "core/ui/ui_state.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTimer>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

namespace home {

namespace {

// The picture in the format its file's extension names (PNG without one),
// through the one file writer.
bool SaveScreenPicture(const QPixmap& picture, const QString& file) {
    QByteArray format = QFileInfo(file).suffix().toLatin1();
    if (format.isEmpty()) format = "PNG";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, format.constData()) &&
           data::SaveFile(file, bytes);
}

} // namespace

bool SaveScreenshot(QWidget* page, const QString& file) {
    const bool saved = SaveScreenPicture(page->grab(), file);
    std::printf(saved ? "Saved a screenshot to %s\n" : "Could not save %s\n", qPrintable(file));
    std::fflush(stdout);
    return saved;
}

namespace {

// Quits the program once the home page has been painted for the first time
// and says so on standard output (start-up benchmarks time that line).
class QuitAfterFirstPaint : public QObject {
  public:
    explicit QuitAfterFirstPaint(QWidget* page) : QObject(page) { page->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            ui::StartupMark("home page paint begins");
            // After the paint event: the page is drawn and flushed.
            QTimer::singleShot(0, this, [] {
                ui::StartupMark("home page painted");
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

// True when the Room table has a room of that ID with a tile (not room 0).
bool RoomExists(int roomID) {
    QSqlQuery q(data::SharedDatabase.PanelConnection());
    return roomID != 0 && data::PrepareExec(q, QStringLiteral("select 1 from Room where ID=?"), {roomID}) &&
           q.next();
}

// Writes the design-position files of the home and about pages and of every
// registered page.
int WriteDesignPositions(const QString& folder, const page::PageContext& context) {
    QDir().mkpath(folder);
    TfrmMain_Pexo home(context);
    TfrmVersion about(context);
    std::vector<QWidget*> forms{&home, &about};
    const std::vector<std::unique_ptr<QWidget>> pages = context.pages->MakeDesigns(context);
    for (const auto& page : pages)
        forms.push_back(page.get());
    for (QWidget* form : forms) {
        QString error;
        if (!ui::SaveFormDesignPosition(form, folder, &error)) {
            std::fprintf(stderr, "tessaro: %s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}

// Passes every box on to the notifier in use when it was made, once
// fontconfig is ready: a box lays out text, which must not happen while the
// font thread reads fontconfig's configuration.
class AfterFontconfig : public ui::Notifier {
  public:
    explicit AfterFontconfig(ui::FontWarmUp& fonts) : fonts_(fonts), next_(ui::CurrentNotifier()) {}
    int MsgDlg(const QString& text) override {
        fonts_.WaitForFontconfig();
        return next_.MsgDlg(text);
    }
    int YesNoCancel(QWidget* owner, const QString& question, const QString& caption) override {
        fonts_.WaitForFontconfig();
        return next_.YesNoCancel(owner, question, caption);
    }
    void Message(const QString& text, const QString& title) override {
        fonts_.WaitForFontconfig();
        next_.Message(text, title);
    }
    void Error(const QString& text) override {
        fonts_.WaitForFontconfig();
        next_.Error(text);
    }
    bool WritesToStderr() const override { return next_.WritesToStderr(); }

  private:
    ui::FontWarmUp& fonts_;
    ui::Notifier& next_;
};

} // namespace

int RunProgram(int argc, char** argv, page::PageRegistry& registry, const RoomDemo& roomDemo) {
    ui::StartupMark("main");
    ui::FontWarmUp fonts;
    // The options are read and answered before the application starts, so
    // --help and a wrong option need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The Tessaro wall panel.\n\nExit status: 0 done, 1 a picture or file could not be "
        "saved, 2 a wrong option or argument, 3 the data root's lock is held (another copy runs "
        "there, or tessaro-mkdb makes its databases), 4 no IPv4 "
        "address, 5 the bus port cannot be opened, 6 the data root is not writable, 7 no display, "
        "8 the database cannot be opened."));
    // Qt's own options are single-dash words (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption root(QStringLiteral("root"),
                                  QStringLiteral("Data root (default: the program's folder)."),
                                  QStringLiteral("dir"));
    const QCommandLineOption ips(QStringLiteral("local-ips"),
                                 QStringLiteral("The computer's address list, comma separated (test seam)."),
                                 QStringLiteral("list"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Bus port (default: 6000)."),
                                  QStringLiteral("port"), QStringLiteral("6000"));
    const QCommandLineOption broadcast(
        QStringLiteral("broadcast"),
        QStringLiteral("Broadcast address (default: the broadcast address of the panel's network)."),
        QStringLiteral("addr"));
    const QCommandLineOption screen(
        QStringLiteral("screen"),
        QStringLiteral("Screen size WxH the pages scale to (default: the screen's size)."),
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
    const QCommandLineOption design(
        QStringLiteral("write-design-positions"),
        QStringLiteral("Write the design-position files of the home pages to DIR."), QStringLiteral("dir"));
    const QCommandLineOption room(
        QStringLiteral("room"), QStringLiteral("With --room-screenshot: the room whose zone page is shown."),
        QStringLiteral("id"));
    const QCommandLineOption roomShot(
        QStringLiteral("room-screenshot"),
        QStringLiteral("Open the zone page of --room, touch its first light, save the page before (FILE with "
                       "\"-before\") and after the touch, and exit."),
        QStringLiteral("file"));
    const QCommandLineOption pageShot(
        QStringLiteral("page-screenshot"),
        QStringLiteral("Open the page ID (macro.buttons, macro.security, com.meters ...) over the home page, "
                       "save it to FILE after three seconds, and exit."),
        QStringLiteral("id=file"));
    parser.addOptions(
        {root, ips, port, broadcast, screen, quit, shot, noDialogs, design, room, roomShot, pageShot});
    // The options QApplication takes for itself; it removes them from argv.
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
          "qwindowtitle", "session", "display", "geometry", "style", "stylesheet", "name", "qmljsdebugger"}) {
        QCommandLineOption qtOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption qtOption(QString::fromLatin1(name));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
    auto optionError = [](const QString& text) {
        std::fprintf(stderr, "tessaro: %s\nTry tessaro --help.\n", qPrintable(text));
        return 2;
    };
    if (!parser.parse(arguments)) return optionError(parser.errorText());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        QString usage = parser.helpText();
        usage.replace(QStringLiteral("<executable_name>"), QStringLiteral("tessaro"));
        std::fputs(qPrintable(usage), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return optionError(
            QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
    bool portOk = false;
    const uint port16 = parser.value(port).toUInt(&portOk);
    if (!portOk || port16 == 0 || port16 > 65535)
        return optionError(QStringLiteral("bad port %1").arg(parser.value(port)));
    bool roomOk = false;
    const int roomID = parser.value(room).toInt(&roomOk);
    if (parser.isSet(room) && !roomOk)
        return optionError(QStringLiteral("bad room %1").arg(parser.value(room)));
    if (parser.isSet(roomShot) && !parser.isSet(room))
        return optionError(QStringLiteral("--room-screenshot needs --room"));
    const QString pageShotValue = parser.value(pageShot);
    const QString pageID = pageShotValue.section(QLatin1Char('='), 0, 0);
    const QString pageFile = pageShotValue.section(QLatin1Char('='), 1);
    if (parser.isSet(pageShot) && (pageID.isEmpty() || pageFile.isEmpty()))
        return optionError(QStringLiteral("--page-screenshot needs ID=FILE"));
    if (parser.isSet(pageShot) && !registry.Has(pageID))
        return optionError(QStringLiteral("there is no page %1").arg(pageID));
    if (parser.isSet(root)) {
        const QString dir = QDir(parser.value(root)).absolutePath();
        if (!QDir(dir).exists()) {
            std::fprintf(stderr, "tessaro: the data root %s does not exist\n", qPrintable(dir));
            return 2;
        }
        data::SetDataRoot(dir);
    }

    ui::StartupMark("options read");
    // A TERM or INT from here on waits for the message loop, which then runs
    // the close path (below).
    ui::CatchQuitSignals();
    QApplication app(argc, argv);
    ui::StartupMark("application made");
    fonts.ApplicationReady();
    // The thread is done before the application goes, whichever way this ends.
    const auto joinFonts = qScopeGuard([&fonts] { fonts.Join(); });
    std::setlocale(LC_NUMERIC, "C");
    // The program block: brand variant and the application's title.
    SkinState.BrandVariant = 1;
    QApplication::setApplicationName(QStringLiteral("Tessaro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lumora Corvantis"));

    page::PageContext context;
    context.pages = &registry;
    if (parser.isSet(design)) {
        fonts.WaitForFontconfig();
        return WriteDesignPositions(parser.value(design), context);
    }

    if (parser.isSet(ips))
        bus::SetLocalAddressOverride(parser.value(ips).split(QLatin1Char(','), Qt::SkipEmptyParts));
    bus::Settings().Port = uint16_t(port16);
    bus::Settings().BroadcastOverride = parser.value(broadcast);
    if (parser.isSet(screen)) {
        const QStringList wh = parser.value(screen).toLower().split(QLatin1Char('x'));
        if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0)
            ui::SetScreenSizeOverride(QSize(wh[0].toInt(), wh[1].toInt()));
    }

    ui::StderrNotifier stderrNotifier;
    if (parser.isSet(noDialogs)) ui::SetNotifier(&stderrNotifier);
    ui::InstallBusMessages();
    data::SetErrorNotifier([](const QString& text) { ui::ShowError(text); });

    // The data root's lock before anything there is opened: a second copy,
    // or tessaro-mkdb making the databases, holds it, and this start ends
    // having read nothing of the root.
    QString rootProblem;
    if (const RootLock lock = LockDataRoot(&rootProblem); lock != RootLock::Taken) {
        AfterFontconfig boxes(fonts);
        ui::SetNotifier(&boxes);
        ui::ShowStartupRefusal(RootLockRefusal(lock, rootProblem));
        ui::SetNotifier(nullptr);
        return ExitCodeOf(lock == RootLock::NotWritable ? StartupOutcome::RootNotWritable
                                                        : StartupOutcome::AlreadyRunning);
    }
    ui::StartupMark("data root locked");
    // The panel database's checks (the quick check reads the whole file) run
    // on a thread of their own while the home page is built; start-up waits
    // for them before its first write.
    std::unique_ptr<data::DatabaseCheck> databaseCheck = StartPanelDatabaseCheck();
    // Alarms, reminders and voice messages play through the sound module
    // (libmpv, on threads of its own); made before the home page, which uses
    // it until its end.
    ui::MediaSounds sounds;
    context.sound = &sounds;
    // The panel database is opened while the font thread reads fontconfig's
    // configuration (nothing here lays out text but a box, which waits for
    // it). While its checks run, the background picture starts decoding and
    // the home page's controls are made, neither writing anything; a refused
    // database ends the program there, the page never shown, nothing written.
    std::future<void> background;
    std::optional<TfrmMain_Pexo> homePage;
    {
        AfterFontconfig boxes(fonts);
        ui::SetNotifier(&boxes);
        const DatabaseOpen opened = OpenPanelDatabase(std::move(databaseCheck), [&] {
            ui::StartupMark("database open");
            background = PrefetchHomeBackground(ui::ScreenSize());
            fonts.WaitForFontconfig();
            ui::StartupMark("fontconfig ready");
            homePage.emplace(context);
            ui::StartupMark("home page controls made");
        });
        ui::SetNotifier(parser.isSet(noDialogs) ? &stderrNotifier : nullptr);
        ui::StartupMark("database checked");
        if (opened != DatabaseOpen::Opened) {
            qCWarning(lcHome) << "start-up: no usable panel database";
            ui::SetNotifier(nullptr);
            return ExitCodeOf(opened == DatabaseOpen::RootNotWritable ? StartupOutcome::RootNotWritable
                                                                      : StartupOutcome::DatabaseFailed);
        }
    }
    TfrmMain_Pexo& home = *homePage;
    home.SetDataRootLocked();
    home.SetDatabaseOpened();
    const StartupOutcome outcome = home.FormCreate();
    if (outcome != StartupOutcome::Started) {
        home.FormCloseQuery();
        ui::SetNotifier(nullptr);
        return ExitCodeOf(outcome);
    }
    // A TERM or INT closed a start-up box: the start ends here, through the
    // close path, without showing the home page.
    if (ui::QuitSignalCaught()) {
        home.FormCloseQuery();
        ui::SetNotifier(nullptr);
        return 0;
    }
    if (parser.isSet(roomShot) && !RoomExists(roomID)) {
        std::fprintf(stderr, "tessaro: there is no room %d (--room)\n", roomID);
        home.FormCloseQuery();
        ui::SetNotifier(nullptr);
        return 2;
    }
    const QSize size = ui::ScreenSize();
    if (size.isValid() && size != QSize(1024, 768)) home.resize(size);
    home.showFullScreen();
    ui::StartupMark("home page shown");

    if (parser.isSet(shot)) {
        const QString file = parser.value(shot);
        // Let the page paint and the clock show once before the picture is taken.
        QTimer::singleShot(700, &home, [&home, file] {
            const bool saved = SaveScreenPicture(home.grab(), file);
            std::printf(saved ? "Saved a screenshot of the home page to %s\n" : "Could not save %s\n",
                        qPrintable(file));
            std::fflush(stdout);
            QCoreApplication::exit(saved ? 0 : 1);
        });
    } else if (parser.isSet(roomShot)) {
        const QString file = parser.value(roomShot);
        QTimer::singleShot(300, &home, [&home, &context, &roomDemo, file, roomID] {
            const int rc = roomDemo ? roomDemo(&home, context, roomID, file) : 1;
            QCoreApplication::exit(rc);
        });
    } else if (parser.isSet(pageShot)) {
        QTimer::singleShot(300, &home, [&home, &context, pageID, pageFile] {
            // Once the page has shown what its devices answer, its picture is
            // taken, the page closed and the program ended.
            QTimer::singleShot(3000, &home, [&home, pageFile] {
                QWidget* page = QApplication::activeModalWidget();
                if (!page) page = QApplication::activeWindow();
                if (!page) page = &home;
                const bool saved = SaveScreenshot(page, pageFile);
                if (auto* dialog = qobject_cast<QDialog*>(page))
                    dialog->reject();
                else if (page != &home)
                    page->close();
                QCoreApplication::exit(saved ? 0 : 1);
            });
            context.OpenPage(pageID, &home);
        });
    } else if (parser.isSet(quit)) {
        new QuitAfterFirstPaint(&home);
    }
    // TERM and INT end the program as closing the home page does: every loop
    // (an open page's too) ends, then the shut-down below runs.
    ui::OnQuitSignal(&home, [] { QCoreApplication::exit(0); });
    const int rc = app.exec();
    home.FormCloseQuery();
    ui::SetNotifier(nullptr);
    return rc;
}

} // namespace home
