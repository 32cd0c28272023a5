#include "program.h"

#include "instance_channel.h"
#include "main_window.h"
#include "videoclient/client_log.h"
#include "videoclient/mpv/mpv_player.h"
#include "videoclient/mpv/mpv_video_widget.h"

#include "core/bus/socket.h"
#include "core/data/data_root.h"
#include "core/data/root_lock.h"
#include "core/ui/font_warm_up.h"
#include "core/ui/msg_dialog.h"
#include "core/ui/notifier.h"
#include "core/ui/quit_signals.h"
#include "core/ui/startup_trace.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QSqlDatabase>
#include <QThreadPool>
#include <QTimer>
#include <cerrno>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <utility>

namespace videoclient {

namespace {

const QString kAppTitle = QStringLiteral("LumoraQorv Video Streaming Client");

constexpr char kHelp[] = "Usage: vidalko [options]\n"
                         "The video client: plays the videos and online-TV channels the panel sends it.\n"
                         "\n"
                         "Options:\n"
                         "  --root DIR            Data root (default: the program's folder); it holds\n"
                         "                        config/DB.db and the ini files under Config/.\n"
                         "  --local-ips A,B,...   The computer's address list (test seam).\n"
                         "  --port N              Bus port (default 6000).\n"
                         "  --broadcast ADDR      Broadcast address (default: by the address class).\n"
                         "  --null-output         Play without picture and sound (tests, headless runs).\n"
                         "  --no-dialogs          Write messages to standard error instead of boxes.\n"
                         "  --quit-after-startup  Exit with status 0 once the icon (or the window) shows,\n"
                         "                        saying \"icon shown\" (or \"window painted\") on\n"
                         "                        standard output.\n"
                         "  -platform NAME        Qt platform plugin (offscreen, xcb, wayland).\n"
                         "  -h, --help            Show this help.\n"
                         "\n"
                         "Environment: VIDALKO_LIBMPV=FILE loads that libmpv instead of the installed one.\n"
                         "\n"
                         "Exit status: 0 closed, 2 a wrong option or argument, 3 already running on this\n"
                         "data root (or tessaro-mkdb makes its database), 4 no IPv4 address, 5 the bus\n"
                         "port cannot be opened, 6 the player cannot start, 7 no display,\n"
                         "8 config/DB.db cannot be opened, 9 the data root is not writable.\n";

// Message boxes whose texts are never read as rich text (names come from the
// network). A box waits for fontconfig first.
class PlainNotifier : public ui::Notifier {
  public:
    explicit PlainNotifier(ui::FontWarmUp& fonts) : fonts_(fonts) {}
    int MsgDlg(const QString& text) override { return YesNoCancel(nullptr, text, QString()); }
    int YesNoCancel(QWidget* owner, const QString& question, const QString& caption) override {
        fonts_.WaitForFontconfig();
        QMessageBox box(QMessageBox::Question, caption, question,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::No);
        const int answer = box.exec();
        return answer == QMessageBox::Yes  ? ui::kIdYes
               : answer == QMessageBox::No ? ui::kIdNo
                                           : ui::kIdCancel;
    }
    void Message(const QString& text, const QString& title) override {
        fonts_.WaitForFontconfig();
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    void Error(const QString& text) override {
        fonts_.WaitForFontconfig();
        // The desktop's error box, its lines broken at spaces only: a
        // command or a path in it (a start-up refusal's) stays whole.
        ui::RunPlainError(text);
    }

  private:
    ui::FontWarmUp& fonts_;
};

// Two plugins the start-up would otherwise load on the main thread, about a
// millisecond each: SQLite's driver, for the database, and the image
// formats, through which the window's menu bar (made where there is no
// notification area) looks its standard icons up. A thread loads both while
// the main thread builds the window, which needs neither; the main thread
// then finds them loaded. Made once the application exists (plugins are
// found through its library paths); joined before it goes.
class PluginWarmUp {
  public:
    PluginWarmUp()
        : thread_([] {
              const QString name = QStringLiteral("vidalko-plugin-warm-up");
              QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
              QSqlDatabase::removeDatabase(name);
              QImageReader::supportedImageFormats();
              ui::StartupMark("plugins loaded");
          }) {}
    ~PluginWarmUp() { thread_.join(); }
    PluginWarmUp(const PluginWarmUp&) = delete;
    PluginWarmUp& operator=(const PluginWarmUp&) = delete;

  private:
    std::thread thread_;
};

// Why the lock file can be neither made nor opened for writing (the
// system's words); empty when it can (it is made when missing).
QString LockFileProblem(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return {};
}

void NoVideoOutput(const QString& why) {
    qCWarning(lcClient).noquote() << "no video output (" + why +
                                         "): the player plays without picture and sound";
}

struct Options {
    QString root;
    QStringList localIPs;
    uint16_t port = 6000;
    QString broadcast;
    bool nullOutput = false;
    bool noDialogs = false;
    bool quitAfterStartup = false;
};

// Reads the options; an exit status when the program ends here.
std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({"h", "help"}, "help");
    const QCommandLineOption root("root", "root", "dir");
    const QCommandLineOption ips("local-ips", "ips", "list");
    const QCommandLineOption port("port", "port", "port", "6000");
    const QCommandLineOption broadcast("broadcast", "broadcast", "addr");
    const QCommandLineOption nullOutput("null-output", "null");
    const QCommandLineOption noDialogs("no-dialogs", "stderr");
    const QCommandLineOption quit("quit-after-startup", "quit");
    const QCommandLineOption platform("platform", "Qt platform", "name");
    parser.addOptions({help, root, ips, port, broadcast, nullOutput, noDialogs, quit, platform});
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "vidalko: %s\n%s", qPrintable(parser.errorText()), kHelp);
        return kExitUsage;
    }
    if (parser.isSet(help)) {
        std::fputs(kHelp, stdout);
        return kExitOk;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "vidalko: unknown argument %s\n%s",
                     qPrintable(parser.positionalArguments().first()), kHelp);
        return kExitUsage;
    }
    bool portOk = false;
    const uint p = parser.value(port).toUInt(&portOk);
    if (!portOk || p == 0 || p > 65535) {
        std::fprintf(stderr, "vidalko: bad port %s\n", qPrintable(parser.value(port)));
        return kExitUsage;
    }
    o.port = uint16_t(p);
    if (parser.isSet(root)) {
        o.root = QDir(parser.value(root)).absolutePath();
        if (!QDir(o.root).exists()) {
            std::fprintf(stderr, "vidalko: the data root %s does not exist\n", qPrintable(o.root));
            return kExitUsage;
        }
    }
    if (parser.isSet(ips)) o.localIPs = parser.value(ips).split(QLatin1Char(','), Qt::SkipEmptyParts);
    o.broadcast = parser.value(broadcast);
    o.nullOutput = parser.isSet(nullOutput);
    o.noDialogs = parser.isSet(noDialogs);
    o.quitAfterStartup = parser.isSet(quit);
    return std::nullopt;
}

} // namespace

int RunVidalko(int argc, char** argv) {
    ui::StartupMark("main");
    Options options;
    if (const auto exit = ParseOptions(argc, argv, options)) return *exit;

    ui::FontWarmUp fonts;
    QApplication app(argc, argv);
    ui::StartupMark("application made");
    fonts.ApplicationReady();
    const PluginWarmUp plugins;
    // The thread is done before the application goes, whichever way this ends.
    const auto joinFonts = qScopeGuard([&fonts] { fonts.Join(); });
    std::setlocale(LC_NUMERIC, "C"); // libmpv refuses any other
    // Qt's raster engine spreads a large fill over its pool of threads; for a
    // window of a few lists and labels, starting those threads costs more than
    // the fill (and much more on a busy machine, where the first paint waited
    // for them). One thread does.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QApplication::setApplicationName(QStringLiteral("Vidalko"));
    QApplication::setApplicationDisplayName(kAppTitle);
    QApplication::setQuitOnLastWindowClosed(false);
    // A TERM or INT from here on waits in a pipe for the message loop.
    ui::CatchQuitSignals();

    if (!options.root.isEmpty()) data::SetDataRoot(options.root);
    if (!options.localIPs.isEmpty()) bus::SetLocalAddressOverride(options.localIPs);
    bus::Settings().Port = options.port;
    bus::Settings().BroadcastOverride = options.broadcast;

    PlainNotifier dialogs(fonts);
    ui::StderrNotifier stderrNotifier;
    ui::SetNotifier(options.noDialogs ? static_cast<ui::Notifier*>(&stderrNotifier) : &dialogs);
    struct ResetNotifier {
        ~ResetNotifier() { ui::SetNotifier(nullptr); }
    } resetNotifier;

    // 1. One copy per data root. A second copy says so, brings the running
    // copy's window to the front and ends. A root where the lock file cannot
    // be made is not writable, whatever runs there: that is said instead.
    const QString lockFile = data::RootPath(QStringLiteral("vidalko.lock"));
    if (const QString why = LockFileProblem(lockFile); !why.isEmpty()) {
        ui::ShowError(QStringLiteral("The data root %1 is not writable: cannot create %2 (%3).")
                          .arg(data::DataRoot(), data::ShownPath(lockFile), why));
        return kExitRootNotWritable;
    }
    if (!bus::AcquireInstanceLock(lockFile)) {
        // tessaro-mkdb holds it while it makes Vidalko's database: this start
        // waits for nothing and says so.
        if (data::HeldByMakeTool(lockFile)) {
            ui::ShowStartupRefusal(
                QStringLiteral("tessaro-mkdb is making the databases of this data root "
                               "(%1). Wait for it to end (or close it), then start Vidalko "
                               "again.")
                    .arg(QDir::toNativeSeparators(data::DataRoot())));
            return kExitAlreadyRunning;
        }
        ui::ShowMessage(
            QStringLiteral("The LumoraQorv Video Streaming Client software has already been opened!"),
            QStringLiteral("LumoraQorv Video Client"));
        if (!AskRunningCopyToShow(data::DataRoot(), 5000))
            qCInfo(lcClient) << "the running copy did not bring its window to the front";
        return kExitAlreadyRunning;
    }
    // Later copies find this one (they are answered once the loop runs).
    InstanceListener instance;
    instance.Listen(data::DataRoot());
    ui::StartupMark("instance lock and listener");

    // The player shows its picture through OpenGL, which not every platform
    // composes (offscreen, say): there it plays without picture and sound, as
    // with --null-output. libmpv starts once the window has shown (below).
    MpvOptions playerOptions{options.nullOutput, 1.0};
    if (QString why; !playerOptions.nullOutput && !MpvVideoWidget::PlatformCanShow(&why)) {
        NoVideoOutput(why);
        playerOptions.nullOutput = true;
    }
    MpvPlayer player(playerOptions);
    VideoClient client(&player);
    ui::StartupMark("player made");

    // 2. The start-up sequence. The window is made first (it reads nothing
    // of the database), while the database's driver loads; it shows only
    // once all went well.
    fonts.WaitForFontconfig();
    ui::StartupMark("fontconfig ready");
    TfrmMainVideoClient window(client);
    ui::StartupMark("window made");
    if (!client.OpenDatabase()) return kExitDatabase;
    client.FinishCutOffSaves();
    client.OpenIniFiles();
    client.CreateOnlineTVTable();
    ui::StartupMark("database and ini files");
    const QScreen* screen = QApplication::primaryScreen();
    window.LayoutLists(screen ? screen->size() : QSize());
    client.LoadLists();
    ui::StartupMark("lists laid out and loaded");
    if (!client.LoadAddressSettings()) {
        ui::ShowError(QStringLiteral("This computer has no IPv4 address."));
        return kExitNoAddress;
    }
    if (!client.OpenBus()) {
        ui::ShowMessage(QStringLiteral("Communication initialization fails!"), QString());
        return kExitSocket;
    }
    client.StartTimers();
    const bool tray = window.AddTrayIcon();
    window.showMaximized();
    ui::StartupMark("window shown");
    qCInfo(lcClient).noquote() << "start-up complete: client" << client.State().LocalIPText << "subnet"
                               << client.Bus().subnet << "device" << client.Bus().device
                               << (tray ? "(notification area)" : "(window menu)");

    QObject::connect(&instance, &InstanceListener::ShowRequested, &window, [&window] {
        qCInfo(lcClient) << "another copy was started: this window comes to the front";
        window.BringToFront();
    });

    // TERM and INT end the program as "Close" does (once the loop runs).
    ui::OnQuitSignal(&window, [&window] { window.Close1Click(); });

    if (options.quitAfterStartup) {
        // Standard output says when (start-up benchmarks time that line).
        const auto shown = [&window](const char* what) {
            ui::StartupMark(what);
            std::printf("%s\n", what);
            std::fflush(stdout);
            window.Quit();
        };
        if (tray)
            QTimer::singleShot(0, &window, [shown] { shown("icon shown"); });
        else
            QObject::connect(&window, &TfrmMainVideoClient::FirstPaint, &window,
                             [shown] { shown("window painted"); });
        return app.exec();
    }
    // Once the window has shown (its first paint comes sooner without them):
    // the test of OpenGL, whose driver loads on the main thread, then libmpv,
    // which loads and sets up on a thread of its own so that reception goes on
    // meanwhile (a play before that waits in the player). One after the
    // other: libraries load one at a time, so either would wait for the
    // other. The picture's widget shows only once libmpv is there: while the
    // loader maps libmpv's libraries it holds the dynamic loader's locks, and
    // the widget's OpenGL set-up (the driver starts threads, which need one
    // of them) would hold the main thread, and every answer to the panel,
    // until the loader is done. Without a player the program cannot do its
    // work.
    int status = kExitOk;
    QObject::connect(&player, &MpvPlayer::StartFailed, &window, [&](const QString& error) {
        ui::ShowError(error);
        status = kExitPlayer;
        window.Quit();
    });
    QObject::connect(&player, &MpvPlayer::Ready, &window, [&player, &window] {
        qCInfo(lcClient) << "player ready"
                         << (player.Options().nullOutput ? "(null output)" : "(OpenGL picture)");
        if (QWidget* video = player.VideoWidget()) {
            window.ShowVideo(video);
            ui::StartupMark("picture shown");
        }
    });
    bool playerStarting = false;
    const auto startPlayer = [&] {
        if (std::exchange(playerStarting, true)) return;
        if (QString why; !player.Options().nullOutput && !MpvVideoWidget::OpenGLWorks(&why)) {
            NoVideoOutput(why);
            player.SetNullOutput();
        }
        ui::StartupMark("OpenGL tried");
        player.StartInBackground();
    };
    QObject::connect(&window, &TfrmMainVideoClient::FirstPaint, &player, startPlayer);
    QTimer::singleShot(2000, &player, startPlayer); // when no paint comes
    const int rc = app.exec();
    return status != kExitOk ? status : rc;
}

} // namespace videoclient
