/*
 * The add-or-modify room dialog: it builds the fields, an eight-slot icon catalogue with paging
 * arrows, and upload controls, then fills them from the arguments the room list passes in.
 * PrepareRoomDialog sets Mode and RoomID and loads an existing room's values. A catalogue click or
 * an opened file goes through ChoosePicture into chosenPicture_, which CheckInput checks and
 * SaveRecord stores. The two radio buttons swap the catalogue for the path field and its Open
 * button. SaveRecord stages an uploaded picture's copies in a FileSet and hands them, the room
 * write and the name write to one SaveWithNames call; two flags tell SaveFailedText which message
 * fits.
 */
#include "room_dialog.h"

#include "rooms_log.h"

#include "core/data/data_root.h"
#include "core/data/file_save.h"
#include "core/page/file_dialog.h"
#include "core/ui/controls.h"
#include "core/ui/keyboard.h"
#include "core/ui/language_files.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"
#include "core/ui/ui_state.h"
#include "core/ui/upload_copy.h"
#include "core/ui/widgets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Language-file section for this dialog's titles, hints and refusals; the duplicate-name and back
// texts come from other sections.
const char kRoomSection[] = "Settings_Room";

// Bold 18-pixel caption, right-aligned, so it lines up against the field placed to its right.
QLabel* FieldCaption(QWidget* parent, const char* name, const QRect& place, const QString& text) {
    return ui::MakeLabel(parent, name, place, ui::TextLook(18, true, Qt::AlignRight | Qt::AlignVCenter),
                         text);
}

QLineEdit* Field(QWidget* parent, const char* name, const QRect& place, int maxLength) {
    return ui::MakeTextField(parent, name, place, 18, maxLength);
}

// The two choices share one parent, so Qt's auto-exclusive radio behaviour keeps only one checked;
// the white text colour is set through the palette's WindowText role.
QRadioButton* Choice(QWidget* parent, const char* name, const QRect& place, const QString& text) {
    auto* button = new ui::TouchRadioButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    QFont font("Arial");
    font.setPixelSize(17);
    button->setFont(font);
    QPalette white = button->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    button->setPalette(white);
    return button;
}

// Adds the copies of an uploaded picture into every skin's room icons and
// into My Icons (made when missing) to files, replacing what is there; a
// skin folder that does not exist is passed over. False when a copy cannot
// be made (nothing was written).
bool AddUploadedPicture(data::FileSet& files, const QString& source, const QString& fileName) {
    // Only skins 0 to 9 whose zone folder exists are collected, and My Icons is always added last;
    // with only ScreenPic0 and ScreenPic3 present, three copies are staged.
    QStringList folders;
    for (int skin = 0; skin <= 9; ++skin) {
        const QString folder = data::RootPath(QStringLiteral("ScreenPic%1/ByZone/Zone").arg(skin));
        if (QDir(folder).exists()) folders << folder;
    }
    folders << data::RootPath(QStringLiteral("Database/My Icons/Rooms"));
    // Stops at the first folder whose copy cannot be staged; the uploads already added live only
    // in files, which SaveRecord drops by returning before it saves.
    for (const QString& folder : folders)
        if (!ui::Uploaded(ui::AddUpload(files, source, folder, fileName))) {
            qCWarning(lcRooms) << "the room picture cannot be copied to" << folder;
            return false;
        }
    return true;
}

} // namespace

// The default chooser opens a file dialog for jpg and jpeg files; it is a public std::function and
// can be replaced, and imgOpenPicClick treats an empty result as a cancel.
TfrmSettings_Setup_Room::TfrmSettings_Setup_Room(const page::PageContext& context, QWidget* parent)
    : page::FormPage(context, QStringLiteral("frmSettings_Setup_Room"),
                     page::Chrome::FullPageWithClose().WithTitle(), parent) {
    chooseFile = [this] {
        return page::ChooseFile(Context(), this, {page::FileChoice::Open, {}, {"jpg", "jpeg"}, {}});
    };
    Build();
}

TfrmSettings_Setup_Room::~TfrmSettings_Setup_Room() = default;

void TfrmSettings_Setup_Room::CreateControls() {
    lblID = FieldCaption(this, "lblID", {40, 90, 180, 36}, "ID:");
    lblIDValue = ui::MakeLabel(this, "lblIDValue", {230, 90, 120, 36}, ui::TextLook(18, true));
    lblOrderID = FieldCaption(this, "lblOrderID", {40, 140, 180, 36}, "Order ID:");
    editOrderID = Field(this, "editOrderID", {230, 140, 120, 36}, 9);
    lblRoomName = FieldCaption(this, "lblRoomName", {40, 190, 180, 36}, "Room name:");
    editRoomName = Field(this, "editRoomName", {230, 190, 260, 36}, settings::kRoomNameLength);
    // imgCurPic previews the chosen picture, and lblCurRoomName beneath it follows the name field
    // through the connection made in ConnectHandlers.
    imgCurPic = ui::MakeTileImage(this, "imgCurPic", {560, 90, 200, 150});
    imgCurPic->SetStretch(true);
    lblCurRoomName =
        ui::MakeLabel(this, "lblCurRoomName", {540, 245, 240, 30}, ui::TextLook(18, true, Qt::AlignCenter));
    rdobtnSelPic = Choice(this, "rdobtnSelPic", {60, 290, 300, 32}, "Select existing icon");
    rdobtnUploadPic = Choice(this, "rdobtnUploadPic", {400, 290, 300, 32}, "Upload my icon");
    // Four slots per row, two rows: slot i=5 goes to x = 90 + 1*180 = 270 and y = 335 + 1*130 =
    // 465.
    for (int i = 0; i < kIconsPerPage; ++i) {
        auto* icon = ui::MakeTileImage(this, QStringLiteral("imgRoom%1").arg(i + 1),
                                       {90 + (i % 4) * 180, 335 + (i / 4) * 130, 160, 120});
        icon->SetStretch(true);
        imgRoom.push_back(icon);
    }
    imgLastPage = ui::MakeTileImage(this, "imgLastPage", {20, 420, 56, 56});
    imgNextPage = ui::MakeTileImage(this, "imgNextPage", {812, 420, 56, 56});
    // The path field, Open button and hint share the icon grid's area and are shown only in upload
    // mode; the field is read-only, so only the file chooser fills it, and lblOpenPic lies exactly
    // over imgOpenPic to form one button.
    editPicPath = Field(this, "editPicPath", {60, 340, 620, 36}, 1000);
    editPicPath->setReadOnly(true);
    imgOpenPic = ui::MakeTileImage(this, "imgOpenPic", {700, 336, 140, 44});
    lblOpenPic = ui::MakeLabel(this, "lblOpenPic", {700, 336, 140, 44},
                               ui::TextLook(18, true, Qt::AlignCenter), "Open...");
    lblPicHint = ui::MakeLabel(this, "lblPicHint", {60, 390, 780, 60}, ui::TextLook(15, false));
    lblPicHint->setWordWrap(true);
    imgSave = ui::MakeTileImage(this, "imgSave", {900, 120, 100, 90});
    lblSave = ui::MakeLabel(this, "lblSave", {880, 212, 140, 28},
                            ui::CaptionLook(Qt::AlignHCenter | Qt::AlignTop), "Save");
    // frame_ outlines the catalogue slot last clicked and is hidden whenever that slot stops
    // showing the chosen icon.
    frame_ = std::make_unique<ui::SelectionFrame>(this, "shapeLeft", "shapeRight", "shapeTop", "shapeBottom");
}

void TfrmSettings_Setup_Room::ConnectHandlers() {
    WireSave(new ui::TouchButton(imgSave, lblSave));
    for (int i = 0; i < kIconsPerPage; ++i)
        connect(imgRoom[i], &ui::TImage::clicked, this, [this, i] { imgRoomClick(i); });
    connect(imgLastPage, &ui::TImage::clicked, this, [this] { imgNextPageClick(0); });
    connect(imgNextPage, &ui::TImage::clicked, this, [this] { imgNextPageClick(1); });
    connect(rdobtnSelPic, &QRadioButton::clicked, this, &TfrmSettings_Setup_Room::rdobtnSelPicClick);
    connect(rdobtnUploadPic, &QRadioButton::clicked, this, &TfrmSettings_Setup_Room::rdobtnUploadPicClick);
    (new ui::TouchButton(imgOpenPic, lblOpenPic))->OnClick([this] { imgOpenPicClick(); });
    // The preview caption follows every change to the name, including the setText done by
    // PrepareRoomDialog.
    connect(editRoomName, &QLineEdit::textChanged, lblCurRoomName, &QLabel::setText);
}

// The catalogue is read into icons_ once here, and paging works on that copy. setChecked does not
// emit clicked, so rdobtnSelPicClick does not run, and the upload controls are hidden by hand
// below.
void TfrmSettings_Setup_Room::FormCreate() {
    ui::LoadSavePicture(imgSave);
    ui::LoadBlankButtonPicture(imgOpenPic);
    ui::LoadImagePicture(imgLastPage, ui::SkinPicture("PublicPic/LastPage.jpg"));
    ui::LoadImagePicture(imgNextPage, ui::SkinPicture("PublicPic/NextPage.jpg"));
    lblCurRoomName->clear();
    icons_ = settings::ReadRoomIcons(Context().Database());
    rdobtnSelPic->setChecked(true);
    ShowRoomIconPage(1);
    for (QWidget* w : std::initializer_list<QWidget*>{editPicPath, imgOpenPic, lblOpenPic, lblPicHint})
        w->hide();
}

void TfrmSettings_Setup_Room::LoadTexts() {
    ui::LoadFormTexts(this);
    lblPicHint->setText(
        Context().Text(kRoomSection, "00009", "Choose a JPEG picture; it is copied to every skin."));
    // lblClose can be null, and then the back caption is skipped.
    if (lblClose) lblClose->setText(Context().Text("Public", "00002", "Back"));
}

void TfrmSettings_Setup_Room::Load(const page::PageArgs& args) {
    auto opened = page::ArgsAs<settings::RoomDialogArgs>(args);
    PrepareRoomDialog(opened.mode, opened.roomID, std::move(opened.listed));
}

void TfrmSettings_Setup_Room::PrepareRoomDialog(int mode, int roomID,
                                                std::vector<settings::RoomName> listed) {
    // Any mode other than kModify opens as an add, for example 0 or 3. In add mode RoomID is left
    // as it was; SaveRecord and CheckInput pass 0 in its place.
    Mode = mode == kModify ? kModify : kAdd;
    listed_ = std::move(listed);
    lblID->setVisible(Mode == kModify);
    lblIDValue->setVisible(Mode == kModify);
    if (Mode == kAdd) {
        lblTitle->setText(Context().Text(kRoomSection, "00002", "Add room"));
        // The store proposes the Order ID of a new room; the user can still edit it.
        editOrderID->setText(QString::number(settings::ProposedOrderID(Context().Database())));
        return;
    }
    lblTitle->setText(Context().Text(kRoomSection, "00001", "Modify room"));
    RoomID = roomID;
    lblIDValue->setText(QString::number(roomID));
    const std::optional<settings::Room> room = settings::ReadRoom(Context().Database(), roomID);
    // When no room row is found, the Order ID, name and picture fields are left untouched,
    // although the ID is already shown.
    if (!room) return;
    editOrderID->setText(QString::number(room->OrderID));
    // The name comes from the language names file keyed by the room ID, not from the room row, and
    // is cut to kRoomNameLength to match the field's limit.
    editRoomName->setText(Context().Name("DBRoom", ui::NumberKey(roomID)).left(settings::kRoomNameLength));
    ChoosePicture(room->PicName, ui::GetRoomIconFile(room->PicName));
}

// Ceiling division: 17 icons give (17 + 7) / 8 = 3 pages, and no icons give 0, which
// imgNextPageClick raises to 1.
int TfrmSettings_Setup_Room::IconPageCount() const {
    return int((icons_.size() + kIconsPerPage - 1) / kIconsPerPage);
}

void TfrmSettings_Setup_Room::ShowRoomIconPage(int page) {
    iconPage_ = page;
    for (int i = 0; i < kIconsPerPage; ++i) {
        // Slot i of page p shows icon (p - 1) * 8 + i, so page 2, slot 3 shows index 11. Each slot
        // is cleared first, so a slot past the end keeps no picture from the last page, and its
        // empty tooltip makes imgRoomClick ignore it.
        const qsizetype index = qsizetype(page - 1) * kIconsPerPage + i;
        imgRoom[i]->SetPicture({});
        imgRoom[i]->setToolTip(index < icons_.size() ? icons_[index] : QString());
        if (index < icons_.size()) ui::LoadImagePicture(imgRoom[i], ui::GetRoomIconFile(icons_[index]));
    }
}

// The frame is hidden because its slot is about to show another icon. Paging wraps: with 3 pages,
// Next on page 3 gives 4, which becomes 1; Previous on page 1 gives 0, which becomes 3.
void TfrmSettings_Setup_Room::imgNextPageClick(int tag) {
    frame_->Hide();
    const int pages = std::max(1, IconPageCount());
    int page = tag == 1 ? iconPage_ + 1 : iconPage_ - 1;
    if (page > pages) page = 1;
    if (page < 1) page = pages;
    ShowRoomIconPage(page);
}

// A blank slot, or an index outside 0 to 7, changes neither the choice nor the frame.
void TfrmSettings_Setup_Room::imgRoomClick(int index) {
    if (index < 0 || index >= kIconsPerPage) return;
    const QString name = imgRoom[index]->toolTip();
    if (name.isEmpty()) return;
    frame_->Show(imgRoom[index]);
    ChoosePicture(name, ui::GetRoomIconFile(name));
}

void TfrmSettings_Setup_Room::ChoosePicture(const QString& picName, const QString& file) {
    // chosenPicture_ is the single value that CheckInput checks and that SaveRecord stores as the
    // room's PicName.
    chosenPicture_ = picName;
    imgCurPic->setToolTip(picName);
    ui::LoadImagePicture(imgCurPic, file);
}

void TfrmSettings_Setup_Room::rdobtnSelPicClick() {
    for (QWidget* w : std::initializer_list<QWidget*>{editPicPath, imgOpenPic, lblOpenPic, lblPicHint})
        w->hide();
    for (ui::TImage* icon : imgRoom)
        icon->show();
    imgLastPage->show();
    imgNextPage->show();
    // Returning to the catalogue selects slot 0 of the page shown, replacing an uploaded choice;
    // when that slot is blank, the earlier choice stays.
    imgRoomClick(0);
}

void TfrmSettings_Setup_Room::rdobtnUploadPicClick() {
    for (QWidget* w : std::initializer_list<QWidget*>{editPicPath, imgOpenPic, lblOpenPic, lblPicHint})
        w->show();
    for (ui::TImage* icon : imgRoom)
        icon->hide();
    imgLastPage->hide();
    imgNextPage->hide();
    // The catalogue choice and any earlier path stay as they are; in upload mode SaveRecord takes
    // the picture from editPicPath.
    frame_->Hide();
}

void TfrmSettings_Setup_Room::imgOpenPicClick() {
    const QString path = chooseFile ? chooseFile().trimmed() : QString();
    // An empty or all-blank path is taken as a cancel and changes nothing.
    if (path.isEmpty()) return;
    const QString name = QFileInfo(path).fileName();
    // The name is checked before anything is set, so a name that is too long leaves the previous
    // path and choice as they were.
    if (name.size() > settings::kRoomPictureLength) {
        AddMemo(Context().Text(kRoomSection, "00011", "The picture's file name is too long."));
        return;
    }
    editPicPath->setText(path);
    // The preview loads from the source path, because the picture has not been copied anywhere
    // yet.
    ChoosePicture(name, path);
}

QString TfrmSettings_Setup_Room::CheckInput() const {
    using settings::RoomInputError;
    // RoomID is passed only in modify mode, and 0 otherwise. An empty returned string means
    // nothing was refused.
    switch (settings::CheckRoomInput(editOrderID->text(), editRoomName->text(), chosenPicture_, listed_,
                                     Mode == kModify ? RoomID : 0)) {
    case RoomInputError::OrderNotInteger:
        return Context().Text(kRoomSection, "00006", "The Order ID must be a whole number.");
    case RoomInputError::OrderZero:
        return Context().Text(kRoomSection, "00003", "The Order ID must not be 0.");
    case RoomInputError::NameEmpty:
        return Context().Text(kRoomSection, "00004", "Please enter the room name.");
    case RoomInputError::NoPicture:
        return Context().Text(kRoomSection, "00005", "Please choose a picture.");
    case RoomInputError::NameTaken:
        return Context().Text("20100407", "00019", "Another room already has this name.");
    case RoomInputError::None:
        break;
    }
    return {};
}

bool TfrmSettings_Setup_Room::SaveRecord() {
    // Both flags are reset on each attempt, so SaveFailedText reports only this save.
    nothingUploaded_ = false;
    pictureNotCopied_ = false;
    // An uploaded picture is written into every folder beside the picture
    // it replaces before anything is stored, and put in place with the
    // room's rows and name, all or none: a failed copy (a full disk) leaves
    // every skin's picture of that name as it was.
    data::FileSet files;
    const bool upload = rdobtnUploadPic->isChecked();
    if (upload) {
        const QString path = editPicPath->text();
        if (path.isEmpty()) {
            nothingUploaded_ = true; // nothing uploaded: nothing happens
            return false;
        }
        const QString name = QFileInfo(path).fileName();
        // A failure while staging or while preparing the staged files sets pictureNotCopied_, and
        // SaveFailedText then reports the copy.
        if (!AddUploadedPicture(files, path, name) || !files.Prepare()) {
            qCWarning(lcRooms).noquote() << "the room picture was not copied:" << files.ErrorString();
            pictureNotCopied_ = true;
            return false;
        }
        // The uploaded file's name replaces any catalogue choice made before switching to upload
        // mode.
        chosenPicture_ = name;
    }
    // toInt gives 0 for text that is not a number.
    settings::Room room{Mode == kModify ? RoomID : 0, chosenPicture_, editOrderID->text().trimmed().toInt(),
                        editRoomName->text().trimmed()};
    // The name write's key starts empty because a new room's ID is known only after InsertRoom;
    // the lambda fills it in from RoomID.
    std::vector<page::NameWrite> roomName{{QStringLiteral("DBRoom"), {}, room.Name}};
    // RoomID is kept so that a failed save does not leave a new room's ID in it, since the lambda
    // sets RoomID as soon as InsertRoom succeeds.
    const int before = RoomID;
    const bool saved = Context().SaveWithNames(
        [&] {
            // The name joins the catalogue with the room.
            if (upload && !settings::AddRoomIcon(Context().Database(), room.PicName)) return false;
            if (Mode == kAdd) {
                const std::optional<int> id = settings::InsertRoom(Context().Database(), room);
                if (!id) return false;
                RoomID = *id;
            } else if (!settings::UpdateRoom(Context().Database(), room)) {
                return false;
            }
            roomName.front().key = ui::NumberKey(RoomID);
            return true;
        },
        roomName, &files);
    if (!saved) {
        RoomID = before;
        return false;
    }
    MarkDataChanged();
    // RoomsChanged is raised in addition to the page's own data-changed mark.
    SettingsFlags.RoomsChanged = true;
    return true;
}

QString TfrmSettings_Setup_Room::SaveFailedText() const {
    // The order matters: no file to upload gives no message at all, a failed copy gives the
    // picture text, and anything else gives the general failure text.
    if (nothingUploaded_) return {};
    if (pictureNotCopied_)
        return WithSaveFailureReason(
            Context().Text(kRoomSection, "00012", "The picture could not be copied."));
    return WithSaveFailureReason(
        Context().Text(QStringLiteral("Public"), QStringLiteral("00004"), QStringLiteral("Failed.")));
}
