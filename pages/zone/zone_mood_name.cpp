/*
 * Runs the rename dialog: Load unpacks the room and mood from the page arguments into InitMood,
 * which fills the fields and remembers the IDs. Save goes through a TouchButton that calls
 * SaveName, which validates the trimmed text and asks the mood store to rename. The store's
 * outcomes are shown in the red hint line, and a real rename also publishes the new name in
 * SettingsFlags.NewMoodName for the opener.
 */
#include "zone_mood_name.h"

#include "zone_mood_args.h"

#include "zone_mood_store.h"

#include "core/ui/controls.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Caps typing in the edit; SaveName trims the text but does not check its length again.
constexpr int kMaxNameLength = 50;

// A small dialog: its background, the close button (imgClose) with its
// caption on it.
page::Chrome NameChrome() {
    // The back button and its caption share one rect so the caption lies on the button, level with
    // Save and to its right.
    page::Chrome c;
    c.background = QRect(0, 0, 440, 250);
    c.back = QRect(250, 168, 110, 56);
    c.backCaption = QRect(250, 168, 110, 56);
    c.backName = QStringLiteral("imgClose");
    c.backCaptionName = QStringLiteral("lblClose");
    c.fullScreen = false;
    return c;
}

QLabel* Caption(QWidget* parent, const char* name, const QRect& place, const QString& text,
                Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    return ui::MakeLabel(parent, name, place, ui::TextLook(16, true, align), text);
}

} // namespace

TfrmChangeMoodName::TfrmChangeMoodName(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmChangeMoodName"), NameChrome(), parent) {
    Build();
}

TfrmChangeMoodName::~TfrmChangeMoodName() = default;

void TfrmChangeMoodName::CreateControls() {
    setWindowTitle(QStringLiteral("Change Mood Name"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(440, 250);
    lblTitle =
        Caption(this, "lblTitle", {0, 8, 440, 30}, QStringLiteral("Change Mood Name"), Qt::AlignCenter);
    lblRoomName = Caption(this, "lblRoomName", {20, 48, 120, 28}, QStringLiteral("Room:"));
    lblRoomNameValue = Caption(this, "lblRoomNameValue", {140, 48, 280, 28}, {});
    lblMoodName = Caption(this, "lblMoodName", {20, 88, 120, 34}, QStringLiteral("Mood name:"));
    editMoodName = new QLineEdit(this);
    editMoodName->setObjectName("editMoodName");
    editMoodName->setGeometry(140, 88, 220, 34);
    editMoodName->setMaxLength(kMaxNameLength);
    QFont font("Arial");
    font.setPixelSize(16);
    editMoodName->setFont(font);
    imgKeyboard = ui::MakeTileImage(this, "imgKeyboard", {370, 82, 50, 46});
    lblHint = ui::MakeLabel(this, "lblHint", {20, 132, 400, 28}, ui::TextLook(15, true, Qt::AlignCenter));
    // The one line where every result of SaveName and every write failure is shown.
    lblHint->setStyleSheet("color: red;");
    imgSave = ui::MakeImage(this, "imgSave", {80, 168, 110, 56});
    lblSave = Caption(this, "lblSave", {80, 168, 110, 56}, QStringLiteral("Save"), Qt::AlignCenter);
}

void TfrmChangeMoodName::ConnectHandlers() {
    saveButton_ = new ui::TouchButton(imgSave, lblSave);
    saveButton_->DisableWhileRunning({lblBack});
    saveButton_->OnClick([this] { SaveName(); });
    connect(editMoodName, &QLineEdit::textChanged, this, &TfrmChangeMoodName::editMoodNameChange);
    connect(imgKeyboard, &ui::TImage::clicked, this, &TfrmChangeMoodName::imgKeyboardClick);
}

void TfrmChangeMoodName::FormCreate() {
    lblHint->clear();
    ui::LoadKeyboardPicture(imgKeyboard);
    // Save and the base page's back button get the same stretched blank picture, with their labels
    // drawn over them.
    for (ui::TImage* button : {imgSave, imgBack}) {
        button->SetStretch(true);
        button->SetAutoSize(false);
        ui::LoadBlankButtonPicture(button);
    }
}

void TfrmChangeMoodName::LoadTexts() {
    // Fixed texts: the dialog reads none from the language file.
    ui::ApplyLook(lblBack, ui::TextLook(16, true, Qt::AlignCenter));
    lblBack->setText(QStringLiteral("Close"));
}

void TfrmChangeMoodName::Load(const page::PageArgs& args) {
    // ArgsAs unpacks the page arguments into MoodNameArgs; InitMood does the rest.
    const auto mood = page::ArgsAs<zone::MoodNameArgs>(args);
    InitMood(mood.roomID, mood.roomName, mood.moodID, mood.moodName);
}

void TfrmChangeMoodName::InitMood(int roomID, const QString& roomName, int moodID, const QString& name) {
    // The IDs are kept for SaveName, and the hint is cleared so a message from an earlier opening
    // does not remain.
    roomID_ = roomID;
    moodID_ = moodID;
    lblRoomNameValue->setText(roomName);
    editMoodName->setText(name);
    lblHint->clear();
}

// Any edit clears the hint so an old result never stands beside changed text.
void TfrmChangeMoodName::editMoodNameChange() {
    lblHint->clear();
}

void TfrmChangeMoodName::imgKeyboardClick() {
    ShowKeyboardFor(editMoodName);
}

void TfrmChangeMoodName::imgCloseClick() {
    close();
}

void TfrmChangeMoodName::imgSaveClick() {
    saveButton_->Click();
}

void TfrmChangeMoodName::SaveName() {
    // Trimmed, so a name of only spaces counts as empty and "  Evening " is stored as "Evening".
    const QString name = editMoodName->text().trimmed();
    if (name.isEmpty()) {
        lblHint->setText(QStringLiteral("Mood name can not be null!"));
        return;
    }
    using zone::moods::RenameResult;
    // WriteOutcome runs the rename with Failed as both the fallback result and the failure test,
    // and "Fail!" as the line handed to SayWriteFailed; the switch then handles each RenameResult.
    switch (
        WriteOutcome([&] { return zone::moods::RenameMood(Context().Database(), roomID_, moodID_, name); },
                     RenameResult::Failed, [](RenameResult r) { return r == RenameResult::Failed; },
                     QStringLiteral("Fail!"))) {
    case zone::moods::RenameResult::Taken:
        lblHint->setText(QStringLiteral("Current mood name has already existed!"));
        break;
    case zone::moods::RenameResult::Renamed:
        // Set only on a real rename, and to the trimmed name rather than the edit's raw text.
        SettingsFlags.NewMoodName = name;
        lblHint->setText(QStringLiteral("Success!"));
        break;
    case zone::moods::RenameResult::NotFound: // deleted meanwhile: nothing to say
        break;
    case zone::moods::RenameResult::Failed: // said in the hint line, with why
        break;
    }
}

// Puts the write failure text in the hint line, where SaveName's other messages appear.
void TfrmChangeMoodName::SayWriteFailed(const QString& line) const {
    lblHint->setText(line);
}
