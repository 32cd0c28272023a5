/*
 * Page where the installer enters how many blank command rows to add to one owner. Load unpacks
 * settings::AddRowsArgs, and InitDialog shows the owner's captions, chosen by owner kind, together
 * with its key texts. Add passes a non-blank count on to the base page's save step. CheckInput and
 * SaveRecord are this page's overrides for checking the count and writing it with
 * settings::AddBlankRows.
 */
#include "add_rows_page.h"

#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/input_checks.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"

#include <QLabel>
#include <QLineEdit>

namespace {
// Text section for every caption on this page.
const QString kAddRowsSection = QStringLiteral("frmsettings_Add_object");
}

TfrmSettings_Add_object::TfrmSettings_Add_object(const page::PageContext& context, QWidget* parent)
    : page::FormPage(context, QStringLiteral("frmsettings_Add_object"),
                     page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

void TfrmSettings_Add_object::CreateControls() {
    const auto caption = ui::TextLook(20, false, Qt::AlignRight | Qt::AlignVCenter);
    const auto value = ui::TextLook(20, true, Qt::AlignLeft | Qt::AlignVCenter);
    lblFirstPara = ui::MakeLabel(this, QStringLiteral("lblFirstPara"), {100, 140, 300, 40}, caption);
    lblFirstParaValue = ui::MakeLabel(this, QStringLiteral("lblFirstParaValue"), {420, 140, 480, 40}, value);
    lblSecondPara = ui::MakeLabel(this, QStringLiteral("lblSecondPara"), {100, 190, 300, 40}, caption);
    lblSecondParaValue =
        ui::MakeLabel(this, QStringLiteral("lblSecondParaValue"), {420, 190, 480, 40}, value);
    // The key picture shares the second value's place; InitDialog hides the second value label
    // whenever the picture is shown.
    key = settings::KeyPicture::Make(this, {420, 186, 96, 72}, 18);
    Label1 = ui::MakeLabel(this, QStringLiteral("Label1"), {100, 270, 300, 44}, caption,
                           QStringLiteral("How many rows to add:"));
    spineditObjects = new QLineEdit(this);
    spineditObjects->setObjectName(QStringLiteral("spineditObjects"));
    spineditObjects->setGeometry(420, 270, 100, 44);
    // Two characters cap the count at 99.
    spineditObjects->setMaxLength(2);
    ui::SetDesignFont(spineditObjects, ui::DesignFont(24, true));
    btnAdd = ui::MakeTouchButton(this, QStringLiteral("imgAdd"), QStringLiteral("lblAdd"),
                                 {420, 350, 200, 70}, ui::TextLook(20, true, Qt::AlignCenter));
    btnKeyboard = ui::MakeTouchButton(this, QStringLiteral("imgKeyboard"), QStringLiteral("lblKeyboard"),
                                      {540, 262, 160, 60}, ui::TextLook(18, true, Qt::AlignCenter));
}

void TfrmSettings_Add_object::ConnectHandlers() {
    btnAdd->OnClick([this] { imgAddClick(); });
    // The keyboard always targets the count field.
    btnKeyboard->OnClick([this] { ShowKeyboardFor(spineditObjects); });
}

void TfrmSettings_Add_object::FormCreate() {
    ui::LoadBlankButtonPicture(btnAdd->Picture());
    ui::LoadBlankButtonPicture(btnKeyboard->Picture());
}

void TfrmSettings_Add_object::LoadTexts() {
    lblTitle->setText(
        Context().Text(kAddRowsSection, QStringLiteral("lblTitle"), QStringLiteral("Add command rows")));
    btnAdd->Caption()->setText(
        Context().Text(kAddRowsSection, QStringLiteral("lblAdd"), QStringLiteral("Add")));
    Label1->setText(
        Context().Text(kAddRowsSection, QStringLiteral("Label1"), QStringLiteral("How many rows to add:")));
    btnKeyboard->Caption()->setText(
        Context().Text(kAddRowsSection, QStringLiteral("lblKeyboard"), QStringLiteral("Keyboard")));
}

void TfrmSettings_Add_object::Load(const page::PageArgs& args) {
    InitDialog(page::ArgsAs<settings::AddRowsArgs>(args));
}

void TfrmSettings_Add_object::InitDialog(const settings::AddRowsArgs& args) {
    args_ = args;
    // The owner's captions by kind: what key 1 and key 2 are.
    struct Captions {
        const char* first;
        const char* firstFallback;
        const char* second;
        const char* secondFallback;
    };
    // This is the default for kinds not listed below, such as 0 or 9: only an 'Owner:' caption and
    // no second line.
    Captions c{"00007", "Owner:", nullptr, nullptr};
    switch (args.owner.kind) {
    case 1:
        c = {"00013", "Room:", "00014", "Scene:"};
        break;
    case 2:
        c = {"00015", "Security mode:", nullptr, nullptr};
        break;
    case 3:
        c = {"00016", "Macro button:", nullptr, nullptr};
        break;
    case 4:
    case 5:
        // Kinds 4 and 5 share their captions, as do 6 and 7.
        c = {"00007", "Room:", "00011", "Key:"};
        break;
    case 6:
    case 7:
        c = {"00007", "Room:", nullptr, nullptr};
        break;
    case 8:
        c = {"00001", "Light level:", nullptr, nullptr};
        break;
    case 10:
        c = {"00002", "Zone:", "00003", "Source:"};
        break;
    case 11:
        c = {"00002", "Zone:", "00004", "Volume:"};
        break;
    case 12:
        c = {"00002", "Zone:", "00005", "Play control:"};
        break;
    case 13:
        c = {"00006", "Type:", nullptr, nullptr};
        break;
    case 14:
        c = {"00010", "Appliance:", "00006", "Type:"};
        break;
    case 15:
        c = {"00007", "Room:", "00003", "Source:"};
        break;
    case 16:
        c = {"00007", "Room:", "00004", "Volume:"};
        break;
    case 17:
        c = {"00007", "Room:", "00005", "Play control:"};
        break;
    case 18:
        c = {"00007", "Room:", "00006", "Type:"};
        break;
    case 19:
        c = {"00002", "Zone:", nullptr, nullptr};
        break;
    case 20:
        c = {"00003", "Source:", nullptr, nullptr};
        break;
    default:
        break;
    }
    lblFirstPara->setText(
        Context().Text(kAddRowsSection, QString::fromLatin1(c.first), QString::fromLatin1(c.firstFallback)));
    // value(0) yields an empty string when keyTexts is empty, so a missing text shows a blank
    // value and does not fail.
    lblFirstParaValue->setText(args.keyTexts.value(0));
    // Example: kind 10 shows 'Zone:' and 'Source:' with keyTexts 0 and 1; kind 2 shows only
    // 'Security mode:' and hides both second labels.
    const bool second = c.second != nullptr;
    lblSecondPara->setVisible(second);
    lblSecondParaValue->setVisible(second);
    if (second) {
        lblSecondPara->setText(Context().Text(kAddRowsSection, QString::fromLatin1(c.second),
                                              QString::fromLatin1(c.secondFallback)));
        lblSecondParaValue->setText(args.keyTexts.value(1));
    }
    // A TV or DVD key is shown as its picture with its caption over it.
    if (key.Show(args.owner.kind, args.keyPicture, args.keyTexts.value(1))) lblSecondParaValue->hide();
}

void TfrmSettings_Add_object::imgAddClick() {
    // A blank count returns silently with no message; any other text goes to the base save step.
    if (spineditObjects->text().trimmed().isEmpty()) return;
    imgSaveClick();
}

QString TfrmSettings_Add_object::CheckInput() const {
    // Only the whole-number form is checked here; the two-character field already bounds the size.
    if (!ui::CheckIntInput(spineditObjects->text(), false, 0, 0, false))
        return Context().Text(QStringLiteral("frmSettings_Channel_Setup"), QStringLiteral("00008"),
                              QStringLiteral("Please enter a whole number."));
    return {};
}

bool TfrmSettings_Add_object::SaveRecord() {
    // The busy cursor is held until this function returns, covering the whole write.
    ui::BusyCursor busy;
    if (!settings::AddBlankRows(Context().Database(), args_.owner,
                                spineditObjects->text().trimmed().toInt())) {
        // Nothing was written; only Back remains.
        btnAdd->SetEnabled(false);
        return false;
    }
    // Only a successful write marks the data changed.
    MarkDataChanged();
    return true;
}
