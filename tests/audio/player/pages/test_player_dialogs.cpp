// The zone, source and play mode dialogs: the zone grid, the choice of one
// or several zones, what Audio.ini remembers, and the mode steps.
#include "player_page_fixture.h"

#include "audio/player/pages/melvane_mode_select.h"
#include "audio/player/pages/melvane_source_select.h"
#include "audio/player/pages/melvane_zone_select.h"

#include <QTest>
#include <cstdlib>

using namespace playertest;
using player::TfrmMelvaneModeSelect;
using player::TfrmMelvaneSourceSelect;
using player::TfrmMelvaneZoneSelect;

namespace {

// Any style sheet that mentions red anywhere reads as "red"; every other colour, or no style
// sheet, reads as "white", so the tests only tell the marked label from the rest.
QString Colour(const QLabel* label) {
    return label->styleSheet().contains(QStringLiteral("red")) ? QStringLiteral("red")
                                                               : QStringLiteral("white");
}

} // namespace

TEST(PlayerZoneGrid, RowsAndColumns) {
    // Worked counts: 3 and 4 zones both take two rows of two, 5 take two rows of three, 7 take
    // three rows of three, 10 take three rows of four, and no zones give an empty grid.
    const std::pair<int, player::TZoneGrid> cases[] = {{1, {1, 1}}, {2, {1, 2}}, {3, {2, 2}},  {4, {2, 2}},
                                                       {5, {2, 3}}, {7, {3, 3}}, {10, {3, 4}}, {0, {0, 0}}};
    for (const auto& [n, grid] : cases)
        EXPECT_EQ(player::ZoneGrid(n), grid) << n;
}

// Adds zone rows to the fixture's two zones and opens the zone dialog on them.
class PlayerDialogTest : public PlayerPageTest {
  protected:
    // Zones 3..7 besides the fixture's two (zone 7 without a player).
    void AddZones() {
        // DefaultZone is 0 on every added zone, so the fixture's default zone stays the one the
        // dialog remembers.
        Sql("INSERT INTO Macro_Music_Zone_Define (ZoneID, Remark, DefaultZone) VALUES "
            "(3, 'Kitchen', 0), (4, 'Study', 0), (5, 'Hall', 0), (6, 'Garden', 0), (7, 'Garage', 0)");
        // Only zones 3 to 6 get an address row; zone 5 alone sits on subnet 2 with device 94,
        // which later tests read back from its button.
        Sql("INSERT INTO Melvane_Address (ZoneID, SubNetID, DeviceID) VALUES (3, 1, 92), (4, 1, 93), (5, 2, "
            "94), "
            "(6, 1, 95)");
    }
    // The flag is set before the dialog is shown, and the caller owns the dialog so its buttons
    // outlive the call.
    std::unique_ptr<TfrmMelvaneZoneSelect> ShowZones(bool several) {
        auto d = std::make_unique<TfrmMelvaneZoneSelect>(Context());
        d->SeveralAllowed = several;
        ShowActive(d.get());
        return d;
    }
};

// The fixture's two zones plus the five added make seven; with three columns, button 6 is the
// first of the third row.
TEST_F(PlayerDialogTest, SevenZonesFillThreeRowsOfThreeWithAlignedColumns) {
    AddZones();
    auto d = ShowZones(false);
    const auto& buttons = d->Buttons();
    ASSERT_EQ(buttons.size(), 7u);
    EXPECT_EQ(buttons[6].Row, 2);
    EXPECT_EQ(buttons[6].Column, 0);
    EXPECT_EQ(buttons[6].Image->objectName(), "img2_0");
    EXPECT_EQ(buttons[6].Label->objectName(), "lbl2_0");
    for (const auto& b : buttons) {
        // Column numbers of the first row equal their indices 0 to 2, so buttons[Column] is the
        // top button of the same column and each button is checked against it.
        const auto& top = buttons[size_t(b.Column)];
        EXPECT_EQ(b.Image->x(), top.Image->x());
        EXPECT_EQ(b.Image->width(), top.Image->width());
        EXPECT_EQ(b.Image->height(), 43);
        // A tolerance of one pixel allows for rounding when an image and its label differ in width
        // by an odd number.
        EXPECT_LE(std::abs(b.Label->geometry().center().x() - b.Image->geometry().center().x()), 1);
    }
    EXPECT_EQ(buttons[0].Image->y(), 15);
    // The second row's top is 2 × 20 + 43 = 83 pixels.
    EXPECT_EQ(buttons[3].Image->y(), 2 * 20 + 43);
    // Worked: 70 + 3 × 63 + 20 = 279 pixels, plus the title bar's height.
    EXPECT_EQ(d->height(), 70 + 3 * 63 + 20 + player::TfrmMelvaneSetSelectParent::kTitleHeight);
    EXPECT_EQ(d->windowTitle(), "Select Zone");
    EXPECT_EQ(d->lblCaption_Parent->text(), "Select Zone");
    // The dialog is at least wide enough to reach the right edge of the third column's image.
    EXPECT_GE(d->width(), buttons[2].Image->geometry().right());
    // A zone without a player reads 0,0; a zone's name comes from the names
    // file, else its ID.
    EXPECT_EQ(buttons[6].Label->toolTip(), "0,0");
    EXPECT_EQ(buttons[6].Label->text(), "7");
    // Button 4 is zone 5, so its tooltip carries that zone's SubNetID 2 and DeviceID 94 from the
    // address table.
    EXPECT_EQ(buttons[4].Label->toolTip(), "2,94");
}

// With several zones allowed a second touch removes a zone, and Chosen keeps the zones in the
// order they were first touched.
TEST_F(PlayerDialogTest, SeveralZonesToggleInTheOrderTouched) {
    AddZones();
    auto d = ShowZones(true);
    d->TouchZone(2); // zone 3
    d->TouchZone(4); // zone 5
    d->TouchZone(2); // zone 3 again: out
    ASSERT_EQ(d->Chosen.size(), 1u);
    // Zone 5 has no entry in the names file, so its name is its ID, "5".
    EXPECT_EQ(d->Chosen[0], (player::TZoneSelection{5, "5", 2, 94}));
    d->TouchZone(0);
    ASSERT_EQ(d->Chosen.size(), 2u);
    EXPECT_EQ(d->Chosen[1].ZoneID, 1);
    EXPECT_EQ(d->Chosen[1].Name, "Living room");
    d->lblOkClick();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // Zone 5 was chosen first, yet the remembered name read back is Living room.
    EXPECT_EQ(LanguageFiles.AudioIni.ReadString("MusicSystem", "ZoneName_Default"), "Living room");
}

TEST_F(PlayerDialogTest, OneZoneAtATimeAndOkWithoutAZoneIsCancel) {
    // The fixture's two zones only; no zones are added here.
    auto d = ShowZones(false);
    d->lblOkClick();
    // OK with nothing chosen ends the dialog as rejected, and the remembered zone is left
    // unwritten.
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_FALSE(LanguageFiles.AudioIni.ValueExists("MusicSystem", "ZoneName_Default"));
    auto again = ShowZones(false);
    again->TouchZone(0);
    again->TouchZone(1);
    // With one zone at a time, touching a second zone replaces the first rather than adding it.
    EXPECT_EQ(again->Chosen, (std::vector<player::TZoneSelection>{{2, "Bedroom", 1, 91}}));
    again->lblCancelClick();
    EXPECT_FALSE(LanguageFiles.AudioIni.ValueExists("MusicSystem", "ZoneName_Default"));
    // A double touch picks the zone and ends as OK.
    auto third = ShowZones(false);
    third->DoubleTouchZone(0);
    EXPECT_EQ(third->result(), QDialog::Accepted);
    EXPECT_EQ(LanguageFiles.AudioIni.ReadString("MusicSystem", "ZoneName_Default"), "Living room");
}

// Each case rewrites the names file and the remembered zone, then opens the dialog and reads the
// colour of every zone label in button order.
TEST_F(PlayerDialogTest, TheRememberedZoneIsRed) {
    struct Case {
        const char* remembered;
        const char* names;
        QStringList colours;
    };
    const Case cases[] = {
        {"Bedroom", "[MacroMusic_ZoneName]\n00001=Living room\n00002=Bedroom\n", {"white", "red"}},
        {"", "[MacroMusic_ZoneName]\n00001=Default\n00002=Bedroom\n", {"red", "white"}},
    };
    for (const Case& c : cases) {
        OpenLanguageText("", c.names);
        // Asserting the write stops the case, so it never checks colours against a value left over
        // from the previous case.
        ASSERT_TRUE(LanguageFiles.AudioIni.WriteString("MusicSystem", "ZoneName_Default", c.remembered));
        auto d = ShowZones(false);
        QStringList colours;
        for (const auto& b : d->Buttons())
            colours << Colour(b.Label);
        EXPECT_EQ(colours, c.colours) << c.remembered;
    }
}

TEST_F(PlayerDialogTest, TheModeDialogReturnsTheStepsFromTheCurrentMode) {
    // The page is built only as the dialog's owner.
    player::TfrmMelvaneMain owner(Context()); // not shown: starts nothing
    struct Case {
        int current, chosen, steps;
    };
    // The steps are the chosen mode minus the current one: 4 → 1 gives −3, 1 → 4 gives 3, and
    // choosing the current mode gives 0.
    const Case cases[] = {{3, 3, 0}, {4, 1, -3}, {1, 4, 3}, {2, 3, 1}};
    for (const Case& c : cases) {
        // The callback runs while the dialog is shown, so it must pick and close before
        // ShowModeSelectDialog can return.
        Harness::WhenShown<TfrmMelvaneModeSelect>([&](TfrmMelvaneModeSelect& d) {
            EXPECT_EQ(d.CurrentMode, c.current);
            d.SelectMode(c.chosen);
            d.lblOkClick();
        });
        EXPECT_EQ(player::ShowModeSelectDialog(owner, c.current), c.steps) << c.current << "->" << c.chosen;
    }
    Harness::WhenShown<TfrmMelvaneModeSelect>([&](TfrmMelvaneModeSelect& d) {
        d.SelectMode(2);
        d.lblCancelClick();
    });
    // Cancel gives no steps even though mode 2 was touched.
    EXPECT_EQ(player::ShowModeSelectDialog(owner, 4), 0);
    // The last OK in the loop chose mode 3, whose caption is Continued; the later Cancel left that
    // value as it was.
    EXPECT_EQ(LanguageFiles.AudioIni.ReadString("MusicSystem", "ZoneMode_Default"),
              "Continued"); // Cancel wrote nothing
}

TEST_F(PlayerDialogTest, TheRememberedModeIsRedUnlessItsCaptionWasTranslated) {
    // The remembered value is stored as the mode's caption text.
    ASSERT_TRUE(LanguageFiles.AudioIni.WriteString("MusicSystem", "ZoneMode_Default", "Repeat all"));
    {
        TfrmMelvaneModeSelect d(Context());
        ShowActive(&d);
        // The label at index 3 is the one whose caption matches the remembered text.
        EXPECT_EQ(Colour(d.ModeLabels[3]), "red");
        EXPECT_EQ(Colour(d.ModeLabels[0]), "white");
    }
    // Each dialog sits in its own block, so it is destroyed before the caption is translated and
    // before the next dialog is opened.
    SetText("frmMelvaneModeSelect", "lblPlayOne", "Einmal");
    {
        TfrmMelvaneModeSelect d(Context());
        ShowActive(&d);
        d.SelectModeAndOk(1);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // OK stores the caption as translated, not the untranslated one.
    EXPECT_EQ(LanguageFiles.AudioIni.ReadString("MusicSystem", "ZoneMode_Default"), "Einmal");
    TfrmMelvaneModeSelect d(Context());
    ShowActive(&d);
    // Once the stored text is the translated caption, the reopened dialog marks no mode at all.
    for (QLabel* label : d.ModeLabels)
        EXPECT_EQ(Colour(label), "white");
}

TEST_F(PlayerDialogTest, ADoubleTouchOnPictureOrCaptionChoosesTheItemAndClosesTheDialog) {
    player::TfrmMelvaneMain owner(Context());
    // Press, release, double click and release are sent in the order a real double click produces
    // them.
    const auto doubleTouch = [](QWidget* w) {
        const QPoint at = w->rect().center();
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
        QTest::mouseDClick(w, Qt::LeftButton, {}, at);
        QTest::mouseRelease(w, Qt::LeftButton, {}, at);
        // If the double touch did not close the modal dialog, rejecting it lets the modal call
        // return, so the test fails instead of waiting for ever.
        if (w->window()->isVisible()) static_cast<QDialog*>(w->window())->reject(); // not closed: no hang
    };
    for (const bool onCaption : {false, true}) {
        SCOPED_TRACE(onCaption ? "caption" : "picture");
        Harness::WhenShown<TfrmMelvaneModeSelect>([&](TfrmMelvaneModeSelect& d) {
            doubleTouch(onCaption ? static_cast<QWidget*>(d.ModeLabels[0]) : d.ModeImages[0]);
        });
        // From mode 4, picking the item at index 0 gives 1 − 4 = −3 steps, so index 0 is mode 1.
        EXPECT_EQ(player::ShowModeSelectDialog(owner, 4), -3);
        Harness::WhenShown<TfrmMelvaneSourceSelect>([&](TfrmMelvaneSourceSelect& d) {
            doubleTouch(onCaption ? static_cast<QWidget*>(d.SourceLabels[1]) : d.SourceImages[1]);
        });
        int code = -1;
        QString name;
        EXPECT_TRUE(player::ShowSourceSelectDialog(owner, &code, &name));
        EXPECT_EQ(code, 50);
        EXPECT_EQ(name, "FTP");
    }
}

// The source items are picked by picture or by caption, and each gives its code and its name.
TEST_F(PlayerDialogTest, TheSourceDialogGivesTheSourcesCodeAndName) {
    struct Case {
        int index;
        bool byImage;
        int code;
        const char* name;
    };
    // Index 0 is the SD card (code 49), index 1 FTP (code 50) and index 2 the audio input (code
    // 54).
    const Case cases[] = {{0, true, 49, "SD Card"}, {1, false, 50, "FTP"}, {2, true, 54, "Audio In"}};
    player::TfrmMelvaneMain owner(Context());
    for (const Case& c : cases) {
        Harness::WhenShown<TfrmMelvaneSourceSelect>([&](TfrmMelvaneSourceSelect& d) {
            d.SelectSource(c.index, c.byImage);
            d.lblOkClick();
        });
        int code = -1;
        QString name;
        EXPECT_TRUE(player::ShowSourceSelectDialog(owner, &code, &name));
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(name, c.name);
    }
    Harness::WhenShown<TfrmMelvaneSourceSelect>([](TfrmMelvaneSourceSelect& d) { d.lblOkClick(); });
    // The outputs are given known values first, to show that an OK with no source chosen leaves
    // both untouched.
    int code = 7;
    QString name = "kept";
    // OK with nothing picked counts as no choice.
    EXPECT_FALSE(player::ShowSourceSelectDialog(owner, &code, &name));
    EXPECT_EQ(code, 7);
    EXPECT_EQ(name, "kept");
}
