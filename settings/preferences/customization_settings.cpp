/*
 * Lets the user choose which home-page buttons show. FormCreate reads the communication and macro
 * rows from the database and fills the two fixed sets of check boxes, tagging each box with its
 * row's ID. Save collects the tagged boxes back into ID and flag pairs and writes both sections
 * through the store in one call. A successful save only marks that the home buttons changed, and
 * the page stays open.
 */
#include "customization_settings.h"

#include "home_buttons_store.h"

#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace {

// The section of the page's own texts; keys 00020 to 00024 are read from it in LoadTexts.
const QString kCustomizationSection = QStringLiteral("20100407");

// A box without a row carries no ID (tag -1): it is shown disabled and never
// written.
constexpr int kNoRow = -1;

// Fills the first rows.size() boxes from the rows in order and blanks the rest. For example, a
// section with 5 rows and 8 boxes leaves boxes 6 to 8 disabled with tag kNoRow. Rows beyond N get
// no box and are never written back.
template <size_t N>
void FillBoxes(std::array<QCheckBox*, N>& boxes, const std::vector<preferences::HomeButton>& rows,
               const page::PageContext& context, const QString& names) {
    for (size_t i = 0; i < N; ++i) {
        QCheckBox* box = boxes[i];
        if (i < rows.size()) {
            ui::SetTag(box, rows[i].ID);
            // The caption is looked up under the row's ID padded to five digits, so ID 7 reads key
            // 00007 of the names section; the empty default leaves a missing text blank.
            box->setText(context.Text(names, QString::asprintf("%.5d", rows[i].ID), QString()));
            box->setChecked(rows[i].Needed);
            box->setEnabled(true);
        } else {
            ui::SetTag(box, kNoRow);
            box->setText(QString());
            box->setChecked(false);
            box->setEnabled(false);
        }
    }
}

// Turns the boxes back into rows, using the tag as the row ID and the tick as the flag. Untagged
// boxes are skipped, so the result lists exactly the rows FillBoxes showed.
template <size_t N> std::vector<preferences::HomeButton> Flags(const std::array<QCheckBox*, N>& boxes) {
    std::vector<preferences::HomeButton> flags;
    for (QCheckBox* box : boxes)
        if (ui::Tag(box) != kNoRow) flags.push_back({ui::Tag(box), box->isChecked()});
    return flags;
}

} // namespace

TfrmSettings_of_Customization::TfrmSettings_of_Customization(const page::PageContext& context,
                                                             QWidget* parent)
    : page::FormPage(context, QStringLiteral("frmSettings_of_Customization"),
                     page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

void TfrmSettings_of_Customization::CreateControls() {
    groupLeft = new QGroupBox(this);
    groupLeft->setObjectName(QStringLiteral("groupLeft"));
    groupLeft->setGeometry(40, 80, 440, 430);
    groupMiddle = new QGroupBox(this);
    groupMiddle->setObjectName(QStringLiteral("groupMiddle"));
    groupMiddle->setGeometry(520, 80, 440, 330);
    for (QGroupBox* group : {groupLeft, groupMiddle})
        ui::SetDesignFont(group, ui::DesignFont(20, true));
    // Boxes stand 48 pixels apart from y 40. The eighth left box spans 376 to 416, inside the
    // 430-high group, and the sixth middle box spans 280 to 320, inside its 330.
    for (size_t i = 0; i < chkLeft.size(); ++i) {
        chkLeft[i] = new ui::TouchCheckBox(groupLeft);
        chkLeft[i]->setObjectName(QStringLiteral("chkLeft%1").arg(i + 1));
        chkLeft[i]->setGeometry(30, 40 + int(i) * 48, 390, 40);
        ui::SetDesignFont(chkLeft[i], ui::DesignFont(18, true));
    }
    for (size_t i = 0; i < chkMiddle.size(); ++i) {
        chkMiddle[i] = new ui::TouchCheckBox(groupMiddle);
        chkMiddle[i]->setObjectName(QStringLiteral("chkMiddle%1").arg(i + 1));
        chkMiddle[i]->setGeometry(30, 40 + int(i) * 48, 390, 40);
        ui::SetDesignFont(chkMiddle[i], ui::DesignFont(18, true));
    }
    ui::MakeLabel(this, QStringLiteral("lblHint"), {520, 420, 440, 30}, ui::TextLook(18, true), QString());
    auto* hint =
        ui::MakeLabel(this, QStringLiteral("lblHintText"), {520, 450, 440, 60}, ui::TextLook(16), QString());
    hint->setWordWrap(true);
    ui::MakeTouchButton(this, QStringLiteral("imgSave"), QStringLiteral("lblSave"), {400, 530, 220, 70},
                        ui::TextLook(20, true, Qt::AlignCenter));
}

void TfrmSettings_of_Customization::ConnectHandlers() {
    WireSave(ui::FindTouchButton(this, QStringLiteral("imgSave")));
}

void TfrmSettings_of_Customization::FormCreate() {
    FillBoxes(chkLeft,
              preferences::ReadHomeButtons(Context().Database(), preferences::HomeSection::Communication),
              Context(), QStringLiteral("DBCommunicationButtons"));
    FillBoxes(chkMiddle, preferences::ReadHomeButtons(Context().Database(), preferences::HomeSection::Macro),
              Context(), QStringLiteral("DBMacroButtons"));
    // The caption lies over the picture: the blank button, as on the other
    // settings pages (the save picture's own mark would run through it).
    ui::LoadBlankButtonPicture(ui::FindTouchButton(this, QStringLiteral("imgSave"))->Picture());
}

void TfrmSettings_of_Customization::LoadTexts() {
    lblTitle->setText(Context().Text(kCustomizationSection, QStringLiteral("00020"),
                                     QStringLiteral("Home page customization")));
    groupLeft->setTitle(Context().Text(kCustomizationSection, QStringLiteral("00021"),
                                       QStringLiteral("Communication buttons")));
    groupMiddle->setTitle(
        Context().Text(kCustomizationSection, QStringLiteral("00022"), QStringLiteral("Macro buttons")));
    findChild<QLabel*>(QStringLiteral("lblHint"))
        ->setText(Context().Text(kCustomizationSection, QStringLiteral("00023"), QStringLiteral("Hint:")));
    findChild<QLabel*>(QStringLiteral("lblHintText"))
        ->setText(Context().Text(
            kCustomizationSection, QStringLiteral("00024"),
            QStringLiteral("The home page shows the ticked buttons after the settings close.")));
    findChild<QLabel*>(QStringLiteral("lblSave"))
        ->setText(Context().Text(QStringLiteral("Public"), QStringLiteral("00032"), QStringLiteral("Save")));
    if (lblClose)
        lblClose->setText(
            Context().Text(QStringLiteral("Public"), QStringLiteral("00002"), QStringLiteral("Back")));
}

bool TfrmSettings_of_Customization::SaveRecord() {
    // Both sections go to the store in one call, so they are written in the same transaction;
    // false leads on to SaveFailedText.
    return preferences::SaveHomeButtons(Context().Database(), Flags(chkLeft), Flags(chkMiddle));
}

QString TfrmSettings_of_Customization::SaveFailedText() const {
    // The generic failed line, with whatever reason the base page holds appended.
    return WithSaveFailureReason(
        Context().Text(QStringLiteral("Public"), QStringLiteral("00004"), QStringLiteral("Failed.")));
}

void TfrmSettings_of_Customization::accept() {
    // Only a flag is set here; the home page rebuilds its sections from it later, so a saved
    // change does not show at once.
    SettingsFlags.HomeButtonsChanged = true;
    AddMemo(Context().Text(QStringLiteral("Public"), QStringLiteral("00011"), QStringLiteral("Saved.")));
}
