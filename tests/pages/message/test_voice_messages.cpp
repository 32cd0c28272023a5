// The voice messages page with a manual clock and a fake microphone: the
// wave file's header and contents, the rows, playback and deletion, saves
// and deletes that fail and say why, and file names from the database that
// try to leave the message folder.
#include "core/data/file_save.h"
#include "core/ui/chosen_row.h"
#include "core/ui/language_files.h"
#include "core/ui/sound.h"
#include "core/ui/sound_player.h"
#include "core/ui/widgets.h"
#include "pages/message/voice_file.h"
#include "pages/message/voice_messages.h"
#include "tests/support/full_disk.h"
#include "tests/support/harness.h"
#include "tests/support/touch.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The header of an empty recording, byte for byte: RIFF, 36, WAVE, "fmt ",
// 16, PCM, one channel, 11025 samples and bytes a second, block 1, 8 bits,
// data, 0.
const QByteArray kEmptyHeader = QByteArray::fromHex("52494646"
                                                    "24000000"
                                                    "57415645"
                                                    "666d7420"
                                                    "10000000"
                                                    "0100"
                                                    "0100"
                                                    "112b0000"
                                                    "112b0000"
                                                    "0100"
                                                    "0800"
                                                    "64617461"
                                                    "00000000");

TEST(VoiceFile, NamesFromTheTimeWithoutLeadingZeros) {
    EXPECT_EQ(message::RecordingFileName(QDateTime(QDate(2012, 3, 5), QTime(9, 7, 3))), "2012-3-5 9.7.3.wav");
    EXPECT_EQ(message::RecordingFileName(QDateTime(QDate(2026, 12, 16), QTime(23, 59, 59))),
              "2026-12-16 23.59.59.wav");
    QStringList taken{"2012-3-5 9.7.3.wav", "2012-3-5 9.7.3 (2).wav"};
    EXPECT_EQ(message::UniqueRecordingFileName(QDateTime(QDate(2012, 3, 5), QTime(9, 7, 3)),
                                               [&](const QString& n) { return taken.contains(n); }),
              "2012-3-5 9.7.3 (3).wav");
}

// A file is begun beside its place and leaves nothing there; it is written
// whole, header and samples, with its sizes, and never over another file.
TEST(VoiceFile, HeaderThenSamplesWithTheirSizes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.wav");
    ASSERT_TRUE(message::CanBeginWaveFile(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing left of it";
    EXPECT_FALSE(message::CanBeginWaveFile(dir.filePath("missing/a.wav")));
    EXPECT_EQ(message::WaveHeader(1, 11025, 8, 0), kEmptyHeader);

    QFile f(path);
    const auto finish = [](const QString& file, const QByteArray& samples) {
        data::FileSet files;
        return message::FinishWaveFile(files, file, samples) && files.Commit();
    };
    ASSERT_TRUE(finish(path, QByteArray("\x01\x02\x03", 3)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    QByteArray expected = kEmptyHeader;
    expected.replace(4, 4, QByteArray::fromHex("28000000")); // 36 + 3 samples + the pad byte
    expected.replace(40, 4, QByteArray::fromHex("03000000"));
    EXPECT_EQ(saved, expected + QByteArray("\x01\x02\x03\x00", 4));
    f.close();
    EXPECT_FALSE(finish(path, "x")) << "a file already there is not written again";
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), saved);
}

class VoiceMessagesTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases();
        CreateLanguageFiles();
        ASSERT_TRUE(ui::OpenLanguageFilesByName(QStringLiteral("English.ini")));
        clock.Set(QDateTime(QDate(2012, 3, 5), QTime(9, 7, 3)));
    }
    void TearDown() override {
        page.reset();
        Harness::TearDown();
    }
    void Open() {
        page = std::make_unique<TfrmMessage>(Context());
        ShowActive(page.get());
    }
    QStringList Messages() { return SelectRows("Message", "ID, Status, VOLFileName", "ID"); }
    QStringList Listed() {
        QStringList rows;
        for (int i = 0; i < page->lsv->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = page->lsv->topLevelItem(i);
            rows << item->text(0) + '|' + item->text(2);
        }
        return rows;
    }
    void Select(int row) { page->lsv->setCurrentItem(page->lsv->topLevelItem(row)); }
    QString Hint() const { return page->lblHint->text(); }
    QByteArray Wave(const QString& name) { return ReadFile("Message/" + name); }
    void Record() {
        Click(page->imgRecord);
        ASSERT_EQ(page->CurrentMode(), TfrmMessage::kRecording);
        Click(page->imgStop);
    }
    // Until what the microphone or the player answers after a touch has come.
    static bool Answered(const std::function<bool()>& answered) { return QTest::qWaitFor(answered, 15000); }

    support::RecordingMicrophone& mic = microphone;
    std::unique_ptr<TfrmMessage> page;
};

// Record begins nothing in the message folder: Stop writes the whole file
// with its row.
TEST_F(VoiceMessagesTest, RecordThenStopSavesTheFileWithItsRow) {
    Open();
    EXPECT_EQ(page->lsv->headerItem()->text(0), "ID");
    EXPECT_EQ(page->lsv->headerItem()->text(1), "Date and time");
    EXPECT_EQ(page->lsv->headerItem()->text(2), "Status");
    Click(page->imgRecord);
    EXPECT_EQ(mic.starts, 1);
    EXPECT_EQ(page->CurrentRecordingFile(), "2012-3-5 9.7.3.wav");
    EXPECT_TRUE(QDir(Path("Message")).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << "no file before its row";
    EXPECT_FALSE(page->imgRecord->isEnabled());
    EXPECT_FALSE(page->imgPlay->isEnabled());
    EXPECT_TRUE(page->imgStop->isEnabled());
    EXPECT_EQ(Hint(), "Recording...");
    EXPECT_TRUE(Messages().isEmpty()) << "no row before the recording is saved";

    Click(page->imgStop);
    EXPECT_EQ(page->CurrentMode(), TfrmMessage::kSaved);
    EXPECT_EQ(Hint(), "The message has been saved.");
    EXPECT_EQ(Messages(), QStringList{"1|2|2012-3-5 9.7.3.wav"});
    QByteArray expected = kEmptyHeader;
    expected.replace(4, 4, QByteArray::fromHex("2a000000")); // 36 + 5 samples + the pad byte
    expected.replace(40, 4, QByteArray::fromHex("05000000"));
    EXPECT_EQ(Wave("2012-3-5 9.7.3.wav"), expected + mic.samples + '\0');
    EXPECT_EQ(Listed(), QStringList{"1|New"});
    EXPECT_TRUE(page->imgRecord->isEnabled() && page->imgPlay->isEnabled() && page->imgStop->isEnabled());
}

TEST_F(VoiceMessagesTest, TwoRecordingsInOneSecondKeepBothFiles) {
    Open();
    Record();
    Record();
    EXPECT_EQ(Messages(), (QStringList{"1|2|2012-3-5 9.7.3.wav", "2|2|2012-3-5 9.7.3 (2).wav"}));
    EXPECT_FALSE(Wave("2012-3-5 9.7.3.wav").isEmpty());
    EXPECT_FALSE(Wave("2012-3-5 9.7.3 (2).wav").isEmpty());
    EXPECT_EQ(Listed(), (QStringList{"2|New", "1|New"})) << "the newest first";
}

TEST_F(VoiceMessagesTest, FailuresToRecordAndToSaveAreReported) {
    Open();
    mic.canStart = false; // no microphone: said once the microphone was looked for
    Click(page->imgRecord);
    EXPECT_EQ(Hint(), "Recording...");
    ASSERT_TRUE(Answered([&] { return page->CurrentMode() == TfrmMessage::kIdle; }));
    EXPECT_EQ(Hint(), "The message could not be recorded.");
    EXPECT_TRUE(page->imgRecord->isEnabled() && page->imgPlay->isEnabled() && page->imgStop->isEnabled());
    EXPECT_TRUE(QDir(Path("Message")).entryList(QDir::Files).isEmpty());

    // A file that takes the recording's name while it records stays as it
    // is; the recording is kept under the next name of its time.
    mic.canStart = true;
    Click(page->imgRecord);
    WriteFile("Message/2012-3-5 9.7.3.wav", "another file");
    Click(page->imgStop);
    EXPECT_EQ(Hint(), "The message has been saved.");
    EXPECT_EQ(page->CurrentRecordingFile(), "2012-3-5 9.7.3 (2).wav");
    EXPECT_EQ(Messages(), QStringList{"1|2|2012-3-5 9.7.3 (2).wav"});
    EXPECT_EQ(ReadFile("Message/2012-3-5 9.7.3.wav"), "another file");
    EXPECT_EQ(Wave("2012-3-5 9.7.3 (2).wav").left(4), "RIFF");

    // Stop while idle does nothing.
    page.reset();
    Open();
    page->imgPlay->setEnabled(false);
    Click(page->imgStop);
    EXPECT_FALSE(page->imgPlay->isEnabled());
    EXPECT_TRUE(Hint().isEmpty());
}

// A recording that cannot be kept says so in the hint and, with the reason
// of the step that failed first (the file or the row), in the memo box; it
// leaves neither a row nor a file behind.
TEST_F(VoiceMessagesTest, ARecordingThatCannotBeSavedSaysWhy) {
    enum class Fault { NoFolder, FullDisk, DatabaseRefuses };
    struct Case {
        const char* name;
        Fault fault;
        const char* reason;
    };
    const Case cases[] = {
        {"the folder went while recording and cannot be made again", Fault::NoFolder,
         "cannot make the folder Message: Not a directory"},
        {"a full disk", Fault::FullDisk, "cannot write Message/2012-3-5 9.7.3.wav: File too large"},
        {"a database that refuses the row", Fault::DatabaseRefuses, "attempt to write a readonly database"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->memo->clear();
        Click(page->imgRecord);
        ASSERT_EQ(page->CurrentMode(), TfrmMessage::kRecording);
        if (c.fault == Fault::NoFolder) {
            ASSERT_TRUE(QDir(Path("Message")).removeRecursively());
            WriteFile("Message", "not a folder");
        }
        if (c.fault == Fault::DatabaseRefuses) Sql("pragma query_only=1");
        {
            std::optional<support::FullDisk> full;
            if (c.fault == Fault::FullDisk) full.emplace();
            Click(page->imgStop);
        }
        Sql("pragma query_only=0");
        EXPECT_EQ(Hint(), "The message could not be saved.");
        EXPECT_EQ(page->memo->toPlainText().toStdString(),
                  std::string("1.The message could not be saved: ") + c.reason);
        EXPECT_TRUE(Messages().isEmpty());
        if (c.fault == Fault::NoFolder) {
            EXPECT_EQ(ReadFile("Message"), "not a folder");
            ASSERT_TRUE(QFile::remove(Path("Message")));
        } else {
            EXPECT_TRUE(QDir(Path("Message")).entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
        EXPECT_TRUE(page->imgRecord->isEnabled() && page->imgPlay->isEnabled() && page->imgStop->isEnabled());
    }
    // With room again the same recording is kept.
    page->memo->clear();
    Record();
    EXPECT_EQ(Hint(), "The message has been saved.");
    EXPECT_TRUE(page->memo->toPlainText().isEmpty());
    EXPECT_EQ(Messages(), QStringList{"1|2|2012-3-5 9.7.3.wav"});
}

// A recording that cannot begin says why in the memo box: its file cannot
// be begun (a full disk), the message folder cannot be made (something else
// holds its name), or there is no microphone. It records nothing and leaves
// no file; with room, a folder and a microphone it records.
TEST_F(VoiceMessagesTest, ARecordingThatCannotBeBegunSaysWhy) {
    enum class Fault { FullDisk, NoFolder, NoMicrophone };
    struct Case {
        const char* name;
        Fault fault;
        const char* reason;
    };
    const Case cases[] = {
        {"a full disk", Fault::FullDisk, "cannot write Message/2012-3-5 9.7.3.wav: File too large"},
        {"the folder cannot be made", Fault::NoFolder, "cannot make the folder Message: Not a directory"},
        {"no microphone", Fault::NoMicrophone, "no microphone"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->memo->clear();
        ASSERT_FALSE(QFileInfo::exists(Path("Message"))) << "the folder is made by the first recording";
        if (c.fault == Fault::NoFolder) WriteFile("Message", "not a folder");
        mic.canStart = c.fault != Fault::NoMicrophone;
        {
            std::optional<support::FullDisk> full;
            if (c.fault == Fault::FullDisk) full.emplace();
            Click(page->imgRecord);
        }
        mic.canStart = true;
        ASSERT_TRUE(Answered([&] { return page->CurrentMode() != TfrmMessage::kRecording; }));
        EXPECT_FALSE(mic.IsRecording());
        EXPECT_EQ(Hint(), "The message could not be recorded.");
        EXPECT_EQ(page->memo->toPlainText().toStdString(),
                  std::string("1.The message could not be recorded: ") + c.reason);
        EXPECT_TRUE(page->imgRecord->isEnabled() && page->imgPlay->isEnabled() && page->imgStop->isEnabled());
        if (c.fault == Fault::NoFolder) {
            EXPECT_EQ(ReadFile("Message"), "not a folder");
            ASSERT_TRUE(QFile::remove(Path("Message")));
        } else {
            EXPECT_TRUE(QDir(Path("Message")).entryList(QDir::Files | QDir::Hidden).isEmpty());
            ASSERT_TRUE(QDir(Path("Message")).removeRecursively());
        }
        EXPECT_TRUE(Messages().isEmpty());
    }
    page->memo->clear();
    Record();
    EXPECT_EQ(Messages(), QStringList{"1|2|2012-3-5 9.7.3.wav"});
    EXPECT_TRUE(page->memo->toPlainText().isEmpty());
}

// The microphone opens after Record's touch and may fail later. A Stop or
// a close before it answered records nothing, and a microphone that fails
// ends the recording: each says why (a close in a box, as the page goes),
// writes neither a file nor a row, and takes no later answer for it. Record
// then records.
TEST_F(VoiceMessagesTest, ARecordingWithoutAnAnswerFromTheMicrophoneKeepsNothing) {
    enum class Then { Stop, Fails, Close };
    struct Case {
        const char* name;
        Then then;
        const char* memo;
        QStringList boxes;
    };
    const Case cases[] = {{"Stop before the microphone answered",
                           Then::Stop,
                           "1.The message could not be recorded: the microphone did not answer",
                           {}},
                          {"the microphone fails while it records",
                           Then::Fails,
                           "1.The message could not be recorded: the microphone went away",
                           {}},
                          {"closing before the microphone answered",
                           Then::Close,
                           "",
                           {"error::The message could not be recorded: the microphone did not answer"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notifier.shown.clear();
        Open();
        mic.answerHeld = true;
        Click(page->imgRecord);
        EXPECT_EQ(page->CurrentMode(), TfrmMessage::kRecording);
        EXPECT_EQ(Hint(), "Recording...");
        EXPECT_FALSE(page->imgPlay->isEnabled());
        const int starts = mic.starts;
        Click(page->imgRecord);
        EXPECT_EQ(mic.starts, starts) << "a second recording";
        if (c.then == Then::Stop) Click(page->imgStop);
        if (c.then == Then::Fails) {
            mic.Open();
            mic.Fail("the microphone went away");
        }
        if (c.then == Then::Close) Click(page->imgClose);
        mic.Fail("an answer after the end"); // nothing listens any more
        EXPECT_FALSE(mic.IsRecording());
        EXPECT_EQ(notifier.shown, c.boxes);
        EXPECT_TRUE(Messages().isEmpty());
        EXPECT_TRUE(QDir(Path("Message")).entryList(QDir::Files | QDir::Hidden).isEmpty());
        mic.answerHeld = false;
        if (c.then != Then::Close) {
            EXPECT_EQ(page->CurrentMode(), TfrmMessage::kIdle);
            EXPECT_EQ(Hint(), "The message could not be recorded.");
            EXPECT_EQ(page->memo->toPlainText(), c.memo);
            EXPECT_TRUE(page->imgRecord->isEnabled() && page->imgPlay->isEnabled() &&
                        page->imgStop->isEnabled());
            Record();
            EXPECT_EQ(Hint(), "The message has been saved.");
            EXPECT_EQ(SelectRows("Message", "Status, VOLFileName"), QStringList{"2|2012-3-5 9.7.3.wav"});
            Sql("delete from Message");
            ASSERT_TRUE(QDir(Path("Message")).removeRecursively());
        }
        page.reset();
    }
}

// Closing the page while recording keeps the recording; one that cannot be
// kept (a full disk) is said in a box, with why, while the page is still
// open: its memo box goes with it.
TEST_F(VoiceMessagesTest, ClosingWhileRecordingSavesTheRecording) {
    // Notes whether the page was still shown when a box came.
    struct PageWatchingNotifier : support::RecordingNotifier {
        QWidget* page = nullptr;
        void Error(const QString& text) override {
            RecordingNotifier::Error(text +
                                     (page && page->isVisible() ? " (the page open)" : " (the page gone)"));
        }
    };
    struct Case {
        const char* name;
        bool fullDisk;
        QStringList rows;
        QStringList boxes;
    };
    const Case cases[] = {
        {"with room", false, {"1|2|2012-3-5 9.7.3.wav"}, {}},
        {"on a full disk",
         true,
         {},
         {"error::The message could not be saved: cannot write Message/2012-3-5 9.7.3.wav: File too large "
          "(the page open)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sql("delete from Message");
        QDir(Path("Message")).removeRecursively();
        PageWatchingNotifier boxes;
        page::PageContext context = Context();
        context.notifier = &boxes;
        page = std::make_unique<TfrmMessage>(context);
        boxes.page = page.get();
        ShowActive(page.get());
        Click(page->imgRecord);
        ASSERT_EQ(page->CurrentMode(), TfrmMessage::kRecording);
        {
            std::optional<support::FullDisk> full;
            if (c.fullDisk) full.emplace();
            Click(page->imgClose);
        }
        EXPECT_EQ(boxes.shown, c.boxes);
        EXPECT_FALSE(page->isVisible());
        EXPECT_EQ(Messages(), c.rows);
        if (c.fullDisk) {
            EXPECT_TRUE(QDir(Path("Message")).entryList(QDir::Files | QDir::Hidden).isEmpty());
        } else {
            EXPECT_EQ(Wave("2012-3-5 9.7.3.wav").size(), 44 + 6);
        }
        EXPECT_FALSE(mic.IsRecording());
        page.reset();
    }
}

TEST_F(VoiceMessagesTest, PlaySetsTheStatusAndStopEndsIt) {
    Open();
    Record();
    clock.Advance(60000);
    Record();
    Select(1); // the first message
    Click(page->imgPlay);
    EXPECT_EQ(page->CurrentMode(), TfrmMessage::kPlaying);
    EXPECT_EQ(sound.messagePlaying, Path("Message/2012-3-5 9.7.3.wav"));
    EXPECT_EQ(Hint(), "Playing...");
    EXPECT_EQ(Listed(), (QStringList{"2|New", "1|Played"})) << "the row changes at once";
    EXPECT_EQ(Messages().first(), "1|1|2012-3-5 9.7.3.wav");
    EXPECT_TRUE(page->CurrentRecordingFile().isEmpty());
    Click(page->imgStop);
    EXPECT_EQ(Hint(), "Playback stopped.");
    EXPECT_TRUE(sound.messagePlaying.isEmpty());
    EXPECT_TRUE(page->PlayingFile().isEmpty());

    // Played to its end: the hint says so.
    Click(page->imgPlay);
    EXPECT_EQ(Hint(), "Playing...");
    sound.MessageFinished();
    EXPECT_EQ(Hint(), "The message has been played.");

    // A message whose file is gone keeps its status.
    ASSERT_TRUE(QFile::remove(Path("Message/2012-3-5 9.8.3.wav")));
    Select(0);
    Click(page->imgPlay);
    EXPECT_EQ(Hint(), "The message could not be played.");
    EXPECT_EQ(
        page->memo->toPlainText(),
        "1.The message could not be played: cannot read Message/2012-3-5 9.8.3.wav: the file is not there");
    EXPECT_EQ(Listed().first(), "2|New");
    EXPECT_EQ(Messages().last(), "2|2|2012-3-5 9.8.3.wav");
}

// Without a sound output the player gives a message up just after it
// started, once its engine finds no device; it may also give up later (a
// file it cannot decode, a device that fails). Either way the page leaves
// "Playing...", writes a memo line with the player's reason and the
// message, not heard, stays new.
TEST_F(VoiceMessagesTest, AMessageThatCannotBeHeardSaysSo) {
    Open();
    Record();
    Select(0);
    sound.messagesStart = false; // no sound output device
    Click(page->imgPlay);
    EXPECT_EQ(Hint(), "Playing...");
    ASSERT_TRUE(Answered([&] { return page->CurrentMode() != TfrmMessage::kPlaying; }));
    EXPECT_EQ(Hint(), "The message could not be played.");
    EXPECT_EQ(page->memo->toPlainText(), "1.The message could not be played: no sound output device");
    EXPECT_EQ(Listed(), QStringList{"1|New"});
    EXPECT_EQ(Messages(), QStringList{"1|2|2012-3-5 9.7.3.wav"});

    sound.messagesStart = true;
    page->memo->clear();
    Click(page->imgPlay);
    EXPECT_EQ(Hint(), "Playing...");
    EXPECT_EQ(Listed(), QStringList{"1|Played"});
    sound.MessageFailed("the sound device went away");
    EXPECT_EQ(page->CurrentMode(), TfrmMessage::kIdle);
    EXPECT_EQ(Hint(), "The message could not be played.");
    EXPECT_EQ(page->memo->toPlainText().section('\n', 0, 0),
              "1.The message could not be played: the sound device went away");
    EXPECT_EQ(Listed(), QStringList{"1|New"});
    EXPECT_EQ(Messages(), QStringList{"1|2|2012-3-5 9.7.3.wav"});
    EXPECT_TRUE(page->PlayingFile().isEmpty());
    // Nothing plays: Stop does nothing.
    Click(page->imgStop);
    EXPECT_EQ(Hint(), "The message could not be played.");
    EXPECT_TRUE(page->imgRecord->isEnabled() && page->imgPlay->isEnabled());

    // A message already played stays played.
    Sql("update Message set Status=1");
    page->FillList();
    Select(0);
    Click(page->imgPlay);
    sound.MessageFailed("cannot decode");
    EXPECT_EQ(page->memo->toPlainText().section('\n', 0, 0),
              "2.The message could not be played: cannot decode");
    EXPECT_EQ(Listed(), QStringList{"1|Played"});
    EXPECT_EQ(Messages(), QStringList{"1|1|2012-3-5 9.7.3.wav"});
}

// A message's sound device is looked for after Play's touch. A touch
// meanwhile is taken as it comes: Play again replaces the message (one
// answer comes, the last one's, and the message, never heard, goes back to
// new), Stop stops it (no answer comes; stopped, it counts as played, as
// with a device).
TEST_F(VoiceMessagesTest, TouchesWhileTheSoundDeviceIsLookedForAreTakenOnce) {
    Open();
    Record();
    Select(0);
    sound.messagesStart = false; // no sound output device
    Click(page->imgPlay);
    Click(page->imgPlay);
    EXPECT_EQ(Listed(), QStringList{"1|Played"}) << "marked at the touch";
    ASSERT_TRUE(Answered([&] { return page->CurrentMode() != TfrmMessage::kPlaying; }));
    EXPECT_EQ(sound.messages.size(), 2);
    EXPECT_EQ(page->memo->toPlainText(), "1.The message could not be played: no sound output device");
    EXPECT_EQ(Listed(), QStringList{"1|New"});
    EXPECT_EQ(Messages(), QStringList{"1|2|2012-3-5 9.7.3.wav"});

    Click(page->imgPlay);
    Click(page->imgStop);
    EXPECT_EQ(Hint(), "Playback stopped.");
    EXPECT_TRUE(page->PlayingFile().isEmpty());
    // The answers come in order: once the next message's has come, the
    // stopped one's would have.
    Click(page->imgPlay);
    ASSERT_TRUE(Answered([&] { return page->CurrentMode() != TfrmMessage::kPlaying; }));
    EXPECT_EQ(page->memo->toPlainText().split('\n'),
              (QStringList{"2.The message could not be played: no sound output device",
                           "1.The message could not be played: no sound output device"}));
    EXPECT_EQ(sound.messages.size(), 4);
}

TEST_F(VoiceMessagesTest, FileNamesNeverLeaveTheMessageFolder) {
    WriteFile("outside.wav", "keep");
    WriteFile("Database/secret.wav", "keep");
    Sql("insert into Message (Status, VOLFileName) values (2, '../outside.wav'), (2, '/etc/hostname'),"
        " (2, '..'), (2, '../Database/secret.wav')");
    Open();
    for (int row = 0; row < 4; ++row) {
        Select(row);
        Click(page->imgPlay);
        EXPECT_NE(page->CurrentMode(), TfrmMessage::kPlaying) << row;
    }
    EXPECT_EQ(SelectRows("Message", "Status").join(','), "2,2,2,2") << "nothing was played";
    notifier.answer = ui::kIdYes;
    for (int i = 0; i < 4; ++i) {
        Select(0);
        Click(page->imgDelete);
    }
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(ReadFile("outside.wav"), "keep");
    EXPECT_EQ(ReadFile("Database/secret.wav"), "keep");
}

TEST_F(VoiceMessagesTest, DeleteAsksThenRemovesTheRowAndItsFile) {
    Open();
    Record();
    clock.Advance(1000);
    Record();
    notifier.answer = ui::kIdNo;
    Select(0);
    Click(page->Label1);
    EXPECT_EQ(notifier.texts.last(), "Delete the selected message?");
    EXPECT_EQ(Messages().size(), 2);

    notifier.answer = ui::kIdYes;
    Click(page->imgDelete);
    EXPECT_EQ(Messages(), QStringList{"1|2|2012-3-5 9.7.3.wav"});
    EXPECT_FALSE(QFile::exists(Path("Message/2012-3-5 9.7.4.wav")));
    EXPECT_TRUE(QFile::exists(Path("Message/2012-3-5 9.7.3.wav")));
    EXPECT_EQ(Listed(), QStringList{"1|New"});

    // Without a selection nothing is asked.
    page->lsv->setCurrentItem(nullptr);
    const qsizetype asked = notifier.texts.size();
    Click(page->imgDelete);
    Click(page->imgPlay);
    EXPECT_EQ(notifier.texts.size(), asked);
    EXPECT_EQ(Messages().size(), 1);

    // Two rows naming one file (older installations): the file stays until
    // its last row goes.
    Sql("insert into Message (Status, VOLFileName) values (2, '2012-3-5 9.7.3.wav')");
    page->FillList();
    Select(0);
    Click(page->imgDelete);
    EXPECT_TRUE(QFile::exists(Path("Message/2012-3-5 9.7.3.wav")));
    Select(0);
    Click(page->imgDelete);
    EXPECT_FALSE(QFile::exists(Path("Message/2012-3-5 9.7.3.wav")));
}

// After a delete the hint says what became of it, whatever it said before
// (the message saved, played, playing); a message deleted while it plays
// stops, and Stop then has nothing to stop. A delete that fails says so in
// the hint too (its reason in the memo box).
TEST_F(VoiceMessagesTest, TheHintSaysTheDeleteHappened) {
    enum class Before { Saved, Played, Playing, Refused };
    struct Case {
        const char* name;
        Before before;
        const char* hintBefore;
        const char* hintAfter;
        int rowsAfter;
    };
    const Case cases[] = {
        {"after a save", Before::Saved, "The message has been saved.", "The message has been deleted.", 0},
        {"after a playback", Before::Played, "The message has been played.", "The message has been deleted.",
         0},
        {"while it plays", Before::Playing, "Playing...", "The message has been deleted.", 0},
        {"refused by the database", Before::Refused, "The message has been saved.", "The delete failed.", 1},
    };
    notifier.answer = ui::kIdYes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sql("delete from Message");
        QDir(Path("Message")).removeRecursively();
        page.reset();
        Open();
        Record();
        Select(0);
        if (c.before == Before::Played || c.before == Before::Playing) {
            Click(page->imgPlay);
            if (c.before == Before::Played) sound.MessageFinished();
        }
        ASSERT_EQ(Hint(), c.hintBefore);
        if (c.before == Before::Refused) Sql("pragma query_only=1");
        Click(page->imgDelete);
        Sql("pragma query_only=0");
        EXPECT_EQ(Hint(), c.hintAfter);
        EXPECT_EQ(Messages().size(), c.rowsAfter);
        EXPECT_TRUE(sound.messagePlaying.isEmpty());
        EXPECT_TRUE(page->PlayingFile().isEmpty());
        Click(page->imgStop);
        EXPECT_EQ(Hint(), c.hintAfter) << "Stop has nothing to stop";
    }
}

// A message whose row cannot be deleted (a full disk, a database that
// refuses every change) stays whole, its row and its file, and the page says
// why in the memo box; once the database takes it, the same touch deletes.
TEST_F(VoiceMessagesTest, ADeleteThatFailsSaysWhyAndKeepsTheMessage) {
    struct Case {
        const char* name;
        bool fullDisk;
        const char* said; // the memo's line begins so
    };
    const Case cases[] = {
        {"a full disk", true, "1.The delete failed: "},
        {"a database that refuses", false, "1.The delete failed: attempt to write a readonly database"},
    };
    Open();
    Record();
    notifier.answer = ui::kIdYes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->memo->clear();
        Select(0);
        if (!c.fullDisk) Sql("pragma query_only=1");
        {
            std::optional<support::FullDisk> full;
            if (c.fullDisk) full.emplace();
            Click(page->imgDelete);
        }
        Sql("pragma query_only=0");
        const QString memo = page->memo->toPlainText();
        EXPECT_TRUE(memo.startsWith(c.said)) << memo.toStdString();
        // The database's own words ("database or disk is full", "disk I/O
        // error" where a file may grow no further).
        if (c.fullDisk) {
            EXPECT_TRUE(memo.contains("disk")) << memo.toStdString();
        }
        EXPECT_EQ(memo.count('\n'), 0) << "one line";
        EXPECT_EQ(Messages(), QStringList{"1|2|2012-3-5 9.7.3.wav"});
        EXPECT_TRUE(QFile::exists(Path("Message/2012-3-5 9.7.3.wav")));
        EXPECT_EQ(Listed(), QStringList{"1|New"});
    }
    page->memo->clear();
    Select(0);
    Click(page->imgDelete);
    EXPECT_TRUE(page->memo->toPlainText().isEmpty());
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_FALSE(QFile::exists(Path("Message/2012-3-5 9.7.3.wav")));
    EXPECT_TRUE(Listed().isEmpty());
}

// Playing marks a message played; a mark the database refuses is said for
// what the user did, with its reason: the message plays all the same and
// stays new, and when it then cannot be heard there is no mark to take back.
// A mark that was stored and cannot be taken back is said as such.
TEST_F(VoiceMessagesTest, APlayedMarkThatCannotBeStoredSaysWhyAndTheMessagePlays) {
    Open();
    Record();
    Select(0);
    Sql("pragma query_only=1");
    Click(page->imgPlay);
    EXPECT_EQ(page->CurrentMode(), TfrmMessage::kPlaying);
    EXPECT_EQ(sound.messagePlaying, Path("Message/2012-3-5 9.7.3.wav"));
    EXPECT_EQ(page->memo->toPlainText(),
              "1.The message plays but could not be marked as played: attempt to write a readonly database");
    sound.MessageFailed("cannot decode");
    Sql("pragma query_only=0");
    EXPECT_EQ(
        page->memo->toPlainText().split('\n'),
        (QStringList{"2.The message could not be played: cannot decode",
                     "1.The message plays but could not be marked as played: attempt to write a readonly "
                     "database"}));
    EXPECT_EQ(Messages(), QStringList{"1|2|2012-3-5 9.7.3.wav"});
    EXPECT_EQ(Listed(), QStringList{"1|New"});

    // Marked played, then not heard, and the mark cannot be taken back.
    page->memo->clear();
    Click(page->imgPlay);
    EXPECT_EQ(Listed(), QStringList{"1|Played"});
    Sql("pragma query_only=1");
    sound.MessageFailed("cannot decode");
    Sql("pragma query_only=0");
    EXPECT_EQ(
        page->memo->toPlainText().split('\n'),
        (QStringList{"2.The message could not be marked as new again: attempt to write a readonly database",
                     "1.The message could not be played: cannot decode"}));
    EXPECT_EQ(Messages(), QStringList{"1|1|2012-3-5 9.7.3.wav"});
    EXPECT_EQ(Listed(), QStringList{"1|Played"});
}

// Delete twice in a row: the list filled again after the first shows no
// message chosen, and a focus mark on a row (Qt puts one on the first row
// when the list takes the focus again) is no choice. Delete from each of its
// controls and Play then do nothing; only a message touched again is
// deleted.
TEST_F(VoiceMessagesTest, DeleteAndPlayActOnlyOnTheMessageShownChosen) {
    Open();
    for (int k = 0; k < 3; ++k) {
        Record();
        clock.Advance(1000);
    }
    ASSERT_EQ(Listed(), QStringList({"3|New", "2|New", "1|New"}));
    const auto touchRow = [this](int row) {
        QTreeWidgetItem* item = page->lsv->topLevelItem(row);
        const QRect rect = page->lsv->visualItemRect(item);
        support::TouchAt(page.get(), page->lsv->viewport()->mapTo(page.get(), rect.center()));
        ASSERT_EQ(ui::ChosenItem(page->lsv), item) << "a touch chooses the row";
    };
    notifier.answer = ui::kIdYes;
    touchRow(0);
    Click(page->imgDelete);
    ASSERT_EQ(Listed(), QStringList({"2|New", "1|New"}));
    EXPECT_EQ(ui::ChosenItem(page->lsv), nullptr) << "filled again, no message is chosen";
    EXPECT_EQ(page->lsv->currentItem(), nullptr) << "nor does a focus mark show";

    // The focus mark on the first row, and none selected.
    page->lsv->setFocus(Qt::OtherFocusReason);
    page->lsv->setCurrentItem(page->lsv->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    ASSERT_EQ(page->lsv->currentItem(), page->lsv->topLevelItem(0));
    const qsizetype asked = notifier.texts.size();
    for (QWidget* control : std::initializer_list<QWidget*>{page->lblTitle, page->Label1, page->imgDelete}) {
        SCOPED_TRACE(control->objectName().toStdString());
        Click(control);
        EXPECT_EQ(notifier.texts.size(), asked) << "nothing chosen, nothing asked";
    }
    Click(page->imgPlay);
    EXPECT_TRUE(sound.messages.isEmpty()) << "nothing chosen, nothing played";
    EXPECT_EQ(Messages(), QStringList({"1|2|2012-3-5 9.7.3.wav", "2|2|2012-3-5 9.7.4.wav"}));

    // The second delete, of the message touched: that one alone goes.
    touchRow(1);
    Click(page->imgDelete);
    EXPECT_EQ(Messages(), QStringList({"2|2|2012-3-5 9.7.4.wav"}));
    EXPECT_EQ(Listed(), QStringList({"2|New"}));
    EXPECT_TRUE(QFile::exists(Path("Message/2012-3-5 9.7.4.wav")));
    EXPECT_FALSE(QFile::exists(Path("Message/2012-3-5 9.7.3.wav")));
}

TEST_F(VoiceMessagesTest, TheDeleteImageItsCaptionAndThePageTitleEachDelete) {
    Open();
    for (int k = 0; k < 3; ++k) {
        Record();
        clock.Advance(1000);
    }
    notifier.answer = ui::kIdYes;
    for (QWidget* control : std::initializer_list<QWidget*>{page->lblTitle, page->Label1, page->imgDelete}) {
        SCOPED_TRACE(control->objectName().toStdString());
        const qsizetype asked = notifier.texts.size();
        const qsizetype before = Messages().size();
        Select(0);
        Click(control);
        EXPECT_EQ(notifier.texts.size(), asked + 1);
        EXPECT_EQ(Messages().size(), before - 1);
    }
    EXPECT_TRUE(Messages().isEmpty());
}

} // namespace
