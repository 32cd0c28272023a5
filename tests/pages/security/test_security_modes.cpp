// The security modes page: choosing a mode, the PIN keypad and the Yes
// panel, the mode's rows on the bus, the pages it opens and the paging.
#include "security_test.h"

#include <QFile>

using namespace securitytest;

namespace {

class SecurityModes : public SecurityTest {
  protected:
    TfrmMacroSecurity* OpenModes() {
        StartDevices();
        return page = Open<TfrmMacroSecurity>();
    }
    void Type(const QString& digits) {
        for (const QChar d : digits)
            Click(page->keyImage[size_t(d.digitValue())]);
    }
    void Choose(int slot) { Click(page->imgBtn[size_t(slot)]); }
    bool Closed() const { return page->isHidden() && page->result() == QDialog::Accepted; }

    TfrmMacroSecurity* page = nullptr;
};

TEST_F(SecurityModes, ADigitWithoutAModeIsRefusedWithAMessage) {
    Mode(1, 1, 0, {Row{}});
    OpenModes();
    Type("2");
    EXPECT_EQ(LastMemo(page), Text("MSG_New", "00085"));
    EXPECT_FALSE(LastMemo(page).isEmpty());
    EXPECT_TRUE(page->editPSW->text().isEmpty());
    Flush();
    EXPECT_TRUE(Sent(0x0104).empty());
}

TEST_F(SecurityModes, TheRightPinRunsTheModesRowsInOrderAndCloses) {
    Mode(1, 1, 0, {Row{.type = 11, .p1 = 1, .p2 = 2}, Row{.type = 12, .p1 = 1, .p2 = 1024}});
    OpenModes();
    EXPECT_EQ(page->lblName[0]->text(), "Away");
    Choose(0);
    EXPECT_EQ(page->SelectedSlot, 1);
    EXPECT_FALSE(page->panMacro->isHidden());
    EXPECT_TRUE(page->panDialog->isHidden());
    Type("258");
    EXPECT_EQ(page->editPSW->text(), "258");
    EXPECT_EQ(page->editPSW->echoMode(), QLineEdit::Password);
    Flush();
    EXPECT_TRUE(Sent(0x0104).empty()); // nothing before the fourth digit

    Type("0");
    const auto mode = Sent(0x0104), alarm = Sent(0x010C);
    ASSERT_EQ(mode.size(), 1u);
    EXPECT_EQ(mode[0].targetSubnet, kSubnet);
    EXPECT_EQ(mode[0].targetDevice, kModule);
    EXPECT_EQ(mode[0].payload, (std::vector<uint8_t>{1, 2}));
    ASSERT_EQ(alarm.size(), 1u);
    EXPECT_EQ(alarm[0].payload, (std::vector<uint8_t>{1, 0x04, 0x00, 0, 0}));
    EXPECT_LE(mode[0].ms, alarm[0].ms);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(page->editPSW->text().isEmpty());
}

TEST_F(SecurityModes, AWrongPinIsClearedSilentlyAndSendsNothing) {
    Mode(1, 1, 0, {Row{}});
    OpenModes();
    Choose(0);
    Type("1234");
    EXPECT_TRUE(page->editPSW->text().isEmpty());
    EXPECT_TRUE(page->memo->toPlainText().isEmpty());
    EXPECT_FALSE(page->isHidden());
    Flush();
    EXPECT_TRUE(Sent(0x0104).empty());
    // Clear empties the entry; the right PIN still works afterwards.
    Type("25");
    Click(page->imgClear);
    EXPECT_TRUE(page->editPSW->text().isEmpty());
    Type(kPin);
    EXPECT_EQ(Sent(0x0104).size(), 1u);
    EXPECT_TRUE(Closed());
}

TEST_F(SecurityModes, ChoosingAnotherModeClearsTheDigitsTyped) {
    Mode(1, 1, 0, {Row{.p2 = 2}});
    Mode(2, 2, 0, {Row{.p2 = 3}});
    OpenModes();
    Choose(0);
    Type("25");
    Click(page->lblName[1]); // the name chooses as the tile does
    EXPECT_EQ(page->SelectedSlot, 2);
    EXPECT_TRUE(page->editPSW->text().isEmpty());
    Type("80");
    EXPECT_EQ(page->editPSW->text(), "80");
    Flush();
    EXPECT_TRUE(Sent(0x0104).empty()); // "2580" was never typed for one mode
    Click(page->imgClear);
    Type(kPin);
    const auto sent = Sent(0x0104);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{1, 3}));
}

TEST_F(SecurityModes, AModeThatIsNotAnsweredStaysOpenWithAMessage) {
    Mode(1, 1, 0, {Row{.device = 99}}); // nobody answers 1/99
    bus::Timing().ReplyTimeoutMs = 150; // the timeout path only
    OpenModes();
    Choose(0);
    Type(kPin);
    EXPECT_EQ(Sent(0x0104).size(), 3u);
    EXPECT_EQ(LastMemo(page), Text("20091010", "00002"));
    EXPECT_FALSE(page->isHidden());
    EXPECT_TRUE(page->editPSW->text().isEmpty());
}

TEST_F(SecurityModes, YesConfirmationModesRunFromTheYesPanel) {
    Mode(1, 1, 1, {Row{.p2 = 5}});
    Mode(2, 2, 0, {Row{.p2 = 6}});
    Mode(3, 3, 1, {Row{.device = 99}});
    OpenModes();
    Choose(0);
    EXPECT_TRUE(page->panMacro->isHidden());
    EXPECT_FALSE(page->panDialog->isHidden());
    EXPECT_EQ(page->panDialog->geometry(), page->panMacro->geometry());
    EXPECT_EQ(page->lblCurModeValue->text(), "Away");
    EXPECT_EQ(page->lblConfirm->text(), "Yes,I am sure");
    // Another mode with the PIN brings the keypad back.
    Choose(1);
    EXPECT_FALSE(page->panMacro->isHidden());
    EXPECT_TRUE(page->panDialog->isHidden());

    // A Yes mode that is not answered: the message, and the panel stays usable.
    bus::Timing().ReplyTimeoutMs = 150; // the timeout path
    Choose(2);
    Click(page->imgConfirm);
    EXPECT_EQ(Sent(0x0104).size(), 3u);
    EXPECT_EQ(LastMemo(page), Text("20091010", "00002"));
    EXPECT_TRUE(page->imgConfirm->isEnabled());
    EXPECT_TRUE(page->lblConfirm->isEnabled());
    EXPECT_FALSE(page->isHidden());

    sim->ClearJournal();
    bus::Timing().ReplyTimeoutMs = support::kAnsweredReplyMs; // the module answers again
    Choose(0);
    Click(page->imgConfirm);
    const auto sent = Sent(0x0104);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{1, 5}));
    EXPECT_TRUE(Closed());
}

TEST_F(SecurityModes, AModeWithoutRowsAsksForThePinAndClosesAtOnce) {
    Mode(1, 1, 1); // its confirmation type travels with its rows: none
    OpenModes();
    Choose(0);
    EXPECT_FALSE(page->panMacro->isHidden());
    Type(kPin);
    EXPECT_TRUE(Closed());
}

TEST_F(SecurityModes, NineModesTakeTwoPages) {
    for (int id = 1; id <= 9; ++id)
        Mode(id, id, 0, {Row{.p2 = id}});
    OpenModes();
    for (int k = 0; k < 8; ++k)
        EXPECT_FALSE(page->imgBtn[size_t(k)]->isHidden()) << k;
    EXPECT_FALSE(page->imgNextPage->isHidden());
    EXPECT_TRUE(page->imgPreviousPage->isHidden());
    Choose(3);
    Click(page->imgNextPage);
    EXPECT_EQ(page->SelectedSlot, -1); // paging leaves no mode chosen
    EXPECT_FALSE(page->imgBtn[0]->isHidden());
    for (int k = 1; k < 8; ++k)
        EXPECT_TRUE(page->imgBtn[size_t(k)]->isHidden()) << k;
    EXPECT_TRUE(page->imgNextPage->isHidden());
    EXPECT_FALSE(page->imgPreviousPage->isHidden());
    Choose(0);
    Type(kPin);
    const auto sent = Sent(0x0104);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{1, 9}));
}

TEST_F(SecurityModes, TheZoneStatusOpensOnlyAfterThePin) {
    Mode(1, 1, 0, {Row{}});
    OpenModes();
    Click(page->imgViewZone);
    EXPECT_EQ(LastMemo(page), Text("MacroSecurity", "00006"));
    EXPECT_TRUE(opened.isEmpty());
    Type("1111");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(page->editPSW->text().isEmpty());
    Type(kPin);
    EXPECT_EQ(opened, QStringList{page::id::kSecurityZones});
    EXPECT_FALSE(page->isHidden()); // back on the modes page afterwards
    Flush();
    EXPECT_TRUE(Sent(0x0104).empty()); // no mode ran
    // The gate closes with the zone status: a digit now asks for a mode.
    Type("2");
    EXPECT_EQ(LastMemo(page), Text("MSG_New", "00085"));
    // Choosing a mode ends a gate that was opened.
    Click(page->lblViewZone);
    Choose(0);
    Type(kPin);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(Sent(0x0104).size(), 1u);
}

TEST_F(SecurityModes, TheAlarmHistoryOpensWithoutThePin) {
    OpenModes();
    Click(page->imgbtnAlarmHistory);
    EXPECT_EQ(opened, QStringList{page::id::kAlarmHistory});
}

TEST_F(SecurityModes, ThePinIsNotInClearAnywhereInTheDatabaseFile) {
    // Written in clear by hand, with blanks: the page keeps only its hash.
    Sql("update Macro_Security_PSW set PSW=?", {" 7391 "});
    Mode(1, 1, 0, {Row{}});
    OpenModes();
    const QString stored = SqlValue("select PSW from Macro_Security_PSW").toString();
    EXPECT_TRUE(data::IsPasswordHash(stored)) << stored.toStdString();
    for (const QString& file :
         {Path("Database/DB.db"), Path("Database/DB.db-journal"), Path("Database/DB.db-wal")}) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) continue;
        EXPECT_FALSE(f.readAll().contains("7391")) << file.toStdString();
    }
    Choose(0);
    Type("7391");
    EXPECT_TRUE(Closed());
}

TEST_F(SecurityModes, WithoutAPinNothingMatches) {
    ASSERT_TRUE(data::StorePassword(PanelDb(), data::PasswordTable::Security, {}));
    Mode(1, 1, 0, {Row{}});
    OpenModes();
    Choose(0);
    Type("0000");
    Type(kPin);
    Flush();
    EXPECT_TRUE(Sent(0x0104).empty());
    EXPECT_FALSE(page->isHidden());
}

} // namespace
