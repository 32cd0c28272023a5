// The voice messages page where the sound module (libmpv, Qt Multimedia) is missing:
// this test program neither links it nor has it beside it. A message cannot
// be played or recorded, and the page says why in its memo box.
#include "core/ui/language_files.h"
#include "core/ui/modules.h"
#include "core/ui/sound_player.h"
#include "core/ui/widgets.h"
#include "pages/message/voice_messages.h"
#include "tests/support/harness.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {

class VoiceMessagesWithoutSound : public support::Harness {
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
    // The memo line that names the missing module.
    static QString Said(int number) {
        return QStringLiteral("%1.This part of the panel is not installed: %2 was not found.")
            .arg(number)
            .arg(ui::ModulePath(ui::kSoundModule));
    }
    ui::MediaSounds sounds;
    std::unique_ptr<TfrmMessage> page;
};

TEST_F(VoiceMessagesWithoutSound, PlayAndRecordSaySoundIsNotInstalled) {
    WriteFile("Message/Welcome home.wav", QByteArray(64, '\x80'));
    Sql("insert into Message(Status,VOLFileName) values(2,'Welcome home.wav')");
    // The program's own sounds and microphone.
    page::PageContext context = Context();
    context.sound = &sounds;
    context.recorder = nullptr;
    page = std::make_unique<TfrmMessage>(context);
    ShowActive(page.get());
    EXPECT_TRUE(page->memo->toPlainText().isEmpty()) << "nothing is said before it is needed";

    // The module is found missing by its load, which the sounds started
    // when they were made: said once the load has answered.
    page->lsv->setCurrentItem(page->lsv->topLevelItem(0));
    Click(page->imgPlay);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return page->lblHint->text() == "The message could not be played."; }, 15000))
        << page->lblHint->text().toStdString();
    EXPECT_EQ(page->memo->toPlainText(), Said(1));
    EXPECT_EQ(page->lsv->topLevelItem(0)->text(2), "New") << "the message keeps its status";

    Click(page->imgRecord);
    EXPECT_EQ(page->CurrentMode(), TfrmMessage::kIdle);
    EXPECT_EQ(page->lblHint->text(), "The message could not be recorded.");
    EXPECT_EQ(page->memo->toPlainText().section('\n', 0, 0), Said(2));
    EXPECT_EQ(QDir(Path("Message")).entryList(QDir::Files), QStringList{"Welcome home.wav"});
}

} // namespace
