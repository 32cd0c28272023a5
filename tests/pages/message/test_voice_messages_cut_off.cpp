// A voice message across a kill and a power cut: Record and Stop on the
// voice messages page are cut just before each of their calls that change a
// file in turn, in a process of their own (this test program again), and
// the panel is then started on what the cut left. A kill ends the process
// there (SIGKILL); a power cut keeps only what had been synced
// (support::SyncRecorder records one run, and the data root is made again
// for each cut from what was synced before that call). After every cut the
// message is there whole, its row with its file, or not at all: no file in
// the message folder without a row, no row without its file, nothing
// prepared left beside them.
#include "tests/support/cut_at_call.h"
#include "tests/support/cut_child.h"
#include "tests/support/harness.h"
#include "tests/support/power_cut.h"

#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/ui/widgets.h"
#include "pages/message/voice_messages.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

class VoiceMessageCutOff : public support::Harness {
  protected:
    // The rows of the table Message and the files of the message folder
    // (hidden ones too) as a start leaves them, one line each.
    QStringList State() const {
        QStringList state;
        const QString connection = QStringLiteral("cut-state");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(Path(QStringLiteral("Database/DB.db")));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QStringLiteral("select Status, VOLFileName from Message order by ID")));
            while (q.next())
                state << QStringLiteral("row %1 %2").arg(q.value(0).toString(), q.value(1).toString());
        }
        QSqlDatabase::removeDatabase(connection);
        for (const QString& file :
             QDir(Path(QStringLiteral("Message"))).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            state << QStringLiteral("file %1 %2")
                         .arg(file, QString::fromLatin1(ReadFile(QStringLiteral("Message/") + file).toHex()));
        return state;
    }
    // A panel's data root with one message already left, and its files.
    QMap<QString, QByteArray> MakePanel() {
        PrepareStartup();
        CreateDatabaseFiles();
        CreateLanguageFiles();
        SqlAll({"insert into Message (Status, VOLFileName) values (1, '2012-3-5 8.0.0.wav')"});
        WriteFile(QStringLiteral("Message/2012-3-5 8.0.0.wav"), "an older message");
        return support::RootFiles(*this);
    }
    // This test again in a process of its own, killed at the given call (or,
    // with record given, writing its syncs there); its count of calls when
    // it was not killed, -1 when it was.
    int RunChild(int cutAt, const QString& record = {}) {
        return support::RunCutChild(root, cutAt, record, "the recording");
    }

    // ---- The child: the recording itself -------------------------------------------------
    void UseChildRoot() {
        root = support::CutChildRoot();
        data::SetDataRoot(root);
    }
    // Record and Stop, their calls counted by cut (a support::CutAtCall or
    // support::SyncRecorder, made before the connections are opened) from
    // the touch on Record.
    template <typename Watch> void RecordInChild(Watch& cut) {
        ASSERT_TRUE(data::OpenDatabase(Path(QStringLiteral("Database/DB.db"))));
        clock.Set(QDateTime(QDate(2012, 3, 5), QTime(9, 7, 3)));
        auto page = std::make_unique<TfrmMessage>(Context());
        ShowActive(page.get());
        cut.Arm();
        Click(page->imgRecord);
        EXPECT_EQ(page->CurrentMode(), TfrmMessage::kRecording);
        Click(page->imgStop);
        EXPECT_EQ(page->CurrentMode(), TfrmMessage::kSaved);
        support::PrintCutCalls(cut.Calls());
    }
};

TEST_F(VoiceMessageCutOff, RowAndFileAreBothThereOrBothMissingAfterEveryKill) {
    if (support::IsCutChild()) {
        UseChildRoot();
        support::CutAtCall cut(support::CutChildAt());
        RecordInChild(cut);
        return;
    }
    const QMap<QString, QByteArray> before = MakePanel();
    const QStringList old = State();

    // Uncut, the message is left: its row and its file.
    const int calls = RunChild(0);
    support::StartPanel(TESSARO_PATH, root, port);
    const QStringList saved = State();
    ASSERT_EQ(saved.size(), old.size() + 2) << saved.join('\n').toStdString();
    ASSERT_TRUE(saved.contains("row 2 2012-3-5 9.7.3.wav"));
    ASSERT_GT(calls, 0);

    // Each start finds the message not left (before) or left whole (saved).
    support::CutTally tally{
        .before = old, .changed = saved, .disagree = "the message's row and file disagree"};
    for (int cut = 1; cut <= calls; ++cut) {
        SCOPED_TRACE("cut before call " + std::to_string(cut) + " of " + std::to_string(calls));
        support::PutBackRoot(*this, before);
        ASSERT_EQ(RunChild(cut), -1) << "not cut";
        support::StartPanel(TESSARO_PATH, root, port);
        tally.Count(State());
    }
    // The cuts fell on both sides of the row's commit.
    EXPECT_GT(tally.asBefore, 0);
    EXPECT_GT(tally.asChanged, 0);
    std::printf("%d calls, %d cuts left no message, %d the message whole\n", calls, tally.asBefore,
                tally.asChanged);
}

// A power cut may undo more than a kill: what was written or renamed and
// not synced yet. The row's commit must be on the disk before its file is
// put in place.
TEST_F(VoiceMessageCutOff, RowAndFileAreBothThereOrBothMissingAfterEveryPowerCut) {
    if (support::IsCutChild()) {
        UseChildRoot();
        support::SyncRecorder record(root);
        RecordInChild(record);
        ASSERT_TRUE(record.Save(support::CutChildRecord()));
        return;
    }
    MakePanel();
    const QStringList old = State();

    QTemporaryDir records;
    ASSERT_TRUE(records.isValid());
    const QString recordFile = records.filePath(QStringLiteral("syncs"));
    const int calls = RunChild(0, recordFile);
    support::StartPanel(TESSARO_PATH, root, port);
    const QStringList saved = State();
    ASSERT_TRUE(saved.contains("row 2 2012-3-5 9.7.3.wav")) << saved.join('\n').toStdString();
    support::SyncRecord record;
    ASSERT_TRUE(record.Load(recordFile));
    ASSERT_GT(calls, 0);
    ASSERT_EQ(record.Calls(), calls);

    // A cut before each call, and one after the last.
    support::CutTally tally{
        .before = old, .changed = saved, .disagree = "the message's row and file disagree"};
    for (int cut = 1; cut <= calls + 1; ++cut) {
        SCOPED_TRACE("power cut before call " + std::to_string(cut) + " of " + std::to_string(calls));
        const support::SyncRecord::Root kept = record.KeptAt(cut);
        support::PutBackRoot(*this, kept.files, kept.folders);
        support::StartPanel(TESSARO_PATH, root, port);
        tally.Count(State());
    }
    EXPECT_GT(tally.asBefore, 0);
    EXPECT_GT(tally.asChanged, 0);
    std::printf("%d power cuts, %d left no message, %d the message whole\n", calls + 1, tally.asBefore,
                tally.asChanged);
}

} // namespace
