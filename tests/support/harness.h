// The one test harness: a temporary data root, the base schema (with or
// without the upgrade), language and names files, the bus socket on loopback
// with a free port, simulated devices, a manual clock, and a notifier and a
// sound player that record what they are asked. Every test fixture derives
// from it and sets up the parts it needs; TearDown puts every process-wide
// state back.
#pragma once

#include "core/data/data_root.h"
#include "core/data/failure_note.h"
#include "core/page/clock.h"
#include "core/page/page_context.h"
#include "core/page/page_registry.h"
#include "core/ui/notifier.h"
#include "core/ui/sound.h"
#include "tools/busdev/busdev.h"

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantList>
#include <QWidget>
#include <functional>

class QTableWidget;
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace support {

// What a test writes itself to set up its case (rows, files, settings) is no
// write of the program's: while one lives, a write needs no failure watch
// (tests/support/write_path_check.h checks every write of the program has one). The
// harness's own helpers hold one.
using TestsOwnWrite = data::UnwatchedStep;

// Records every box and answers at once (a modal box would hang an offscreen
// test).
struct RecordingNotifier : ui::Notifier {
    QStringList shown; // "kind:title:text"
    QStringList texts; // the texts alone, in order
    int answer = ui::kIdYes;
    // Runs while a question box is "open", before it is answered.
    std::function<void()> whileOpen;

    int MsgDlg(const QString& text) override;
    int YesNoCancel(QWidget* owner, const QString& question, const QString& caption) override;
    void Message(const QString& text, const QString& title) override;
    void Error(const QString& text) override;
};

// Records the sounds asked for. A voice message whose file is missing is
// refused at once, as the player does; any other starts. Without a sound
// output device (messagesStart false) it then fails just after the call, on
// the next turn of the event loop ("no sound output device"), as the
// player's engine finds that. A test ends the one playing as the player
// would, with MessageFinished() or MessageFailed(reason).
struct RecordingSound : ui::SoundPlayer {
    QStringList alarms, reminders, messages;
    bool messagesStart = true;
    QString messagePlaying; // empty when none plays
    ui::PlaybackEvents messageEvents;
    void MessageFinished() {
        const ui::PlaybackEvents events = std::exchange(messageEvents, {});
        messagePlaying.clear();
        if (events.finished) events.finished();
    }
    void MessageFailed(const QString& reason) {
        const ui::PlaybackEvents events = std::exchange(messageEvents, {});
        messagePlaying.clear();
        if (events.failed) events.failed(reason);
    }
    void PlayAlarm(const QString& path) override { alarms << path; }
    void PlayReminder(const QString& path) override { reminders << path; }
    bool PlayMessage(const QString& path, ui::PlaybackEvents events, QString* why) override {
        StopMessage();
        messages << path;
        if (!QFileInfo(path).isFile()) {
            if (why)
                *why = QStringLiteral("cannot read %1: the file is not there").arg(data::ShownPath(path));
            return false;
        }
        messagePlaying = path;
        messageEvents = std::move(events);
        if (!messagesStart)
            QTimer::singleShot(0, &later_, [this, message = messageSerial_] {
                if (message == messageSerial_) MessageFailed(QStringLiteral("no sound output device"));
            });
        return true;
    }
    void StopMessage() override {
        ++messageSerial_;
        messagePlaying.clear();
        messageEvents = {};
    }

  private:
    QObject later_; // what comes after a call
    int messageSerial_ = 0;
};

// A microphone that hands over the samples it is given. It opens at once;
// without one (canStart false) a recording fails just after its start, on
// the next turn of the event loop ("no microphone"), as the program's does.
// With answerHeld the microphone answers only when the test says so
// (Open(), Fail(reason)); a stop before that records nothing, "the
// microphone did not answer".
struct RecordingMicrophone : ui::VoiceRecorder {
    bool Start(QString*, std::function<void(const QString&)> failed) override {
        ++starts;
        ++serial_;
        recording = true;
        opened = canStart && !answerHeld;
        failed_ = std::move(failed);
        if (!canStart && !answerHeld)
            QTimer::singleShot(0, &later_, [this, recording = serial_] {
                if (recording == serial_) Fail(QStringLiteral("no microphone"));
            });
        return true;
    }
    bool Stop(QByteArray* out, QString* why) override {
        out->clear();
        ++serial_;
        failed_ = {};
        const bool wasRecording = std::exchange(recording, false);
        const QString nothing = !wasRecording ? QStringLiteral("nothing is being recorded")
                                : !opened     ? QStringLiteral("the microphone did not answer")
                                              : QString();
        opened = false;
        if (!nothing.isEmpty()) {
            if (why) *why = nothing;
            return false;
        }
        *out = samples;
        return true;
    }
    bool IsRecording() const override { return recording; }
    // The microphone held back answers: it records, or it fails.
    void Open() { opened = recording; }
    void Fail(const QString& reason) {
        if (!std::exchange(recording, false)) return;
        opened = false;
        if (const auto failed = std::exchange(failed_, {})) failed(reason);
    }

    bool canStart = true;
    bool answerHeld = false;
    bool recording = false;
    bool opened = false;
    int starts = 0;
    QByteArray samples = QByteArray("\x80\x90\xa0\x90\x80", 5);

  private:
    std::function<void(const QString&)> failed_;
    QObject later_; // what comes after a call
    int serial_ = 0;
};

class Harness : public ::testing::Test {
  public:
    // Resets every process-wide state (the screen the pages are laid out
    // for is the design's 1024x768), makes a temporary data root and
    // installs the recording notifier for boxes, database errors and bus
    // messages.
    void SetUp() override;
    // Stops the devices and resets every process-wide state (the bus socket
    // and the databases are closed).
    void TearDown() override;

    // ---- The data root ---------------------------------------------------------
    QString Path(const QString& relative) const;
    void WriteFile(const QString& relative, const QByteArray& content);
    QByteArray ReadFile(const QString& relative) const;
    // Every file and folder under the data root with its size, sorted
    // ("/Database/DB.db 8192"): what a run wrote shows as a difference.
    QStringList RootListing() const;
    // A plain picture of one colour (JPEG unless the name says otherwise).
    void WritePicture(const QString& relative, const QColor& colour, QSize size = QSize(64, 64));

    // ---- Databases -----------------------------------------------------------------
    enum class Schema { Base, Upgraded };
    // Database/DB.db and Database/Video/Video.db with the base schema (and
    // the whole start-up upgrade with Upgraded), opened on the shared
    // connections.
    void OpenDatabases(Schema schema = Schema::Base);
    // The base schema plus the upgrade steps that add what command lists and
    // the music status readers use (security modes, row delays, NUVO zones).
    void OpenCommandDatabases();
    // The same files with the base schema and the upgrade, left closed (a
    // start-up opens them itself). Made once per test program and copied.
    void CreateDatabaseFiles();
    QSqlDatabase PanelDb() const;
    QSqlDatabase MediaDb() const;
    // Runs a statement with bound values on the panel database (the shared
    // connection when open, else a connection of its own on the file); fails
    // the test when it does not run.
    void Sql(const QString& statement, const QVariantList& values = {});
    void MediaSql(const QString& statement, const QVariantList& values = {});
    // Several statements without values, in order.
    void SqlAll(const QStringList& statements);
    void MediaSqlAll(const QStringList& statements);
    // The first value of a query on the panel database (invalid when none).
    QVariant SqlValue(const QString& statement, const QVariantList& values = {});
    // The rows of a table, the given columns joined by '|'.
    QStringList Rows(const QString& table, const QStringList& columns, const QString& orderBy = {}) const;
    QStringList MediaRows(const QString& table, const QStringList& columns,
                          const QString& orderBy = {}) const;
    // The rows of a select written out ("a, typeof(b)"), fields joined by
    // '|', NULL as empty text.
    QStringList SelectRows(const QString& table, const QString& columns, const QString& orderBy = {});

    // ---- Texts ---------------------------------------------------------------------------
    // The program's English language file, language/Default.ini choosing it
    // and a names file (files only; a start-up opens them).
    void CreateLanguageFiles(const QString& names = {});
    // Language/English.ini and Database/Config/English.ini with the given
    // texts, opened as the run's language and names files.
    void OpenLanguageText(const QByteArray& texts, const QByteArray& names = {});
    // Writes one text into the open language file.
    void SetText(const QString& section, const QString& key, const QString& text);
    // Writes one name into the open names file.
    void SetName(const QString& section, const QString& key, const QString& name);

    // ---- Start-up ----------------------------------------------------------------------------
    // The seams a start-up of the panel reads: a free bus port, the
    // computer's address list (127.0.0.1) and a 1024x768 screen.
    void PrepareStartup();

    // ---- Bus -------------------------------------------------------------------------------
    // Chooses a free port for the bus (and the devices) without opening it.
    uint16_t ChoosePort();
    // Opens the bus socket for the panel's address on the free port and
    // starts the receiver.
    void StartBus(const QString& panelIP = QStringLiteral("127.0.0.2"), uint8_t subnet = 1);
    // The simulated devices on their own loopback address (made on first use;
    // add models before StartDevices).
    busdev::Simulator& Devices(const QString& ip = QStringLiteral("127.0.0.11"));
    void StartDevices();
    // The frames the devices received with an operation code.
    std::vector<busdev::Received> Sent(uint16_t op) const;
    // Returns once every frame the panel sent so far has reached the devices:
    // frames of one socket arrive in order, so a marker frame sent now arrives
    // after them. Checks that something was not sent need no wait then.
    void Flush();
    // Processes events until the condition holds (replies are dispatched meanwhile).
    static bool Until(const std::function<bool()>& done, int ms = 3000);

    // ---- Pages -------------------------------------------------------------------------------
    // The context pages get: the manual clock, the recording notifier,
    // sound and microphone, and this test's registry.
    page::PageContext Context();
    // A control of a page by its design name; fails the test when missing.
    template <class W = QWidget> static W* Find(const QObject* root, const QString& name) {
        W* w = root ? root->findChild<W*>(name) : nullptr;
        EXPECT_TRUE(w) << "no control " << name.toStdString();
        return w;
    }
    // Shows a page as the active window (not modally: the test drives it).
    static void ShowActive(QWidget* page);
    // Builds a page of class P with this test's context (and any further
    // constructor arguments), shows it as the active window and keeps it
    // until the next Open or the end of the test.
    template <class P, class... Args> P& Open(Args&&... args) {
        auto* p = new P(Context(), std::forward<Args>(args)...);
        opened_.reset(p);
        ShowActive(p);
        return *p;
    }
    // Shows a page the test built itself (with a context of its own, or
    // loaded first) as Open does, and keeps it the same way.
    template <class P> P& OpenPage(P* page) {
        opened_.reset(page);
        ShowActive(page);
        return *page;
    }
    // The page the last Open showed (null before the first).
    QWidget* OpenedPage() const { return opened_.get(); }
    // The same after writing the page's design-position file from its own
    // design at 1024x768, as an installation ships it.
    template <class P, class... Args> P& OpenAsInstalled(Args&&... args) {
        WriteDesignPositions([&]() -> QWidget* { return new P(Context(), args...); });
        return Open<P>(std::forward<Args>(args)...);
    }
    // Runs fn on the page of class P as soon as it is the active modal window
    // (a page another page opened with exec()).
    template <class P> static void WhenShown(std::function<void(P&)> fn) {
        WhenModalShown([fn](QWidget* w) {
            auto* p = qobject_cast<P*>(w);
            if (!p) return false;
            fn(*p);
            return true;
        });
    }
    // Saves a picture of a page as artifactDir/name, for looking at, and
    // returns it. A page is 1024x768; a dialog of its own size passes an
    // empty size.
    static QImage SaveScreenshot(QWidget* page, const QString& artifactDir, const QString& name,
                                 const QSize& size = QSize(1024, 768));

    // ---- Command rows --------------------------------------------------------------------
    // One row of a command-row table (the columns every command list has).
    struct CommandRow {
        int subnet = 1, device = 0, type = 0;
        int p1 = 0, p2 = 0, p3 = 0;
        int delay = 0;
    };
    // Rows of a command-row table whose owner columns (RoomID, a button's or
    // a scene's ID ...) are given as names and values; ObjectID and OrderID
    // count from firstObjectID.
    void AddCommandRows(const QString& table, const QStringList& ownerColumns, const QVariantList& owner,
                        const std::vector<CommandRow>& rows, int firstObjectID = 1);
    // A left click in the middle of a visible control (or at a point).
    static void Click(QWidget* w, QPoint at = {});
    // A touch where a finger would land: the control drawn at that point of
    // the page (page coordinates) gets the press and the release.
    static void TouchAt(QWidget* page, QPoint at);
    // A finger on a cell of a grid (twice: a double touch): whatever the
    // window shows at the middle of the cell gets the touch, as on the panel.
    static void TouchCell(QTableWidget* grid, int row, int column, bool twice = false);

    QTemporaryDir dir;
    QString root; // dir.path()
    uint16_t port = 0;
    QStringList dbErrors; // the database services' error boxes, also in notifier
    RecordingNotifier notifier;
    RecordingSound sound;
    RecordingMicrophone microphone;
    page::ManualClock clock;
    page::PageRegistry registry;
    std::unique_ptr<busdev::Simulator> sim;

    // Writes the design-position file of the page make builds, from its own
    // design at 1024x768, as an installation ships it; the screen stays at
    // 1024x768. WriteDesignPositionsOf<P>() for a page built from the context.
    void WriteDesignPositions(const std::function<QWidget*()>& make);
    template <class P> void WriteDesignPositionsOf() {
        WriteDesignPositions([this]() -> QWidget* { return new P(Context()); });
    }

  private:
    static void WhenModalShown(std::function<bool(QWidget*)> fn);
    std::unique_ptr<QWidget> opened_;
};

} // namespace support
