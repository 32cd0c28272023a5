/*
 * Implements the icon button dialog. It builds the name and ordinal fields, a preview, eight icon
 * slots with paging arrows, and a radio choice between picking an icon and uploading a file. The
 * icons come from ReadIcons on the source's table and are shown eight to a page, and picking a
 * slot or a file sets CurrentIcon and the preview. Before saving, a derived page asks
 * UploadMissing for a message, then IconToStore for the name to store (which queues the copies),
 * then, within the write, OfferUploadedIcon. SaveFailedText reads the flag that IconToStore leaves
 * behind.
 */
#include "icon_button_dialog.h"

#include "features_log.h"

#include "core/data/data_root.h"
#include "core/data/failure_note.h"
#include "core/data/file_save.h"
#include "core/page/file_dialog.h"
#include "core/ui/controls.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"
#include "core/ui/upload_copy.h"
#include "core/ui/widgets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace settings {

namespace {

// Uses MakeTextField's own size and sets no length limit; callers add one where it is needed, as
// editName does.
QLineEdit* Field(QWidget* parent, const QString& name, const QRect& place) {
    return ui::MakeTextField(parent, name, place);
}

} // namespace

// White text is set through the palette's WindowText role, not through a style sheet.
QRadioButton* MakeRadio(QWidget* parent, const QString& name, const QRect& place, const QString& text) {
    auto* radio = new ui::TouchRadioButton(text, parent);
    radio->setObjectName(name);
    radio->setGeometry(place);
    QPalette palette = radio->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    radio->setPalette(palette);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    radio->setFont(font);
    return radio;
}

IconButtonDialog::IconButtonDialog(const page::PageContext& context, const QString& formName,
                                   IconSource source, QWidget* parent)
    : page::FormPage(context, formName, page::Chrome::FullPageWithClose().WithTitle(), parent),
      source_(std::move(source)) {}

QString IconButtonDialog::Text(const char* key, const char* fallback) const {
    return Context().Text(objectName(), QString::fromLatin1(key), QString::fromLatin1(fallback));
}

void IconButtonDialog::CreateControls() {
    const auto label = ui::TextLook(18, true, Qt::AlignRight | Qt::AlignVCenter);
    ui::MakeLabel(this, QStringLiteral("lblName"), {40, 90, 180, 40}, label, QStringLiteral("Name:"));
    editName = Field(this, QStringLiteral("editName"), {230, 90, 300, 40});
    editName->setMaxLength(50);
    ui::MakeLabel(this, QStringLiteral("lblOrder"), {40, 140, 180, 40}, label, QStringLiteral("Ordinal ID:"));
    editOrder = Field(this, QStringLiteral("editOrder"), {230, 140, 120, 40});

    imgCurPic = ui::MakeImage(this, QStringLiteral("imgCurPic"), {620, 90, 150, 150});
    lblCurName = ui::MakeLabel(this, QStringLiteral("lblCurName"), {600, 244, 190, 30},
                               ui::TextLook(16, true, Qt::AlignCenter));

    rdobtnSelPic = MakeRadio(this, QStringLiteral("rdobtnSelPic"), {40, 290, 260, 32},
                             QStringLiteral("Select existing icon"));
    rdobtnUploadPic =
        MakeRadio(this, QStringLiteral("rdobtnUploadPic"), {40, 560, 260, 32}, QStringLiteral("Upload icon"));
    // Four columns 130px apart and two rows 110px apart. For example, slot i=5 is at
    // x=110+1*130=240 and y=330+1*110=440, and its caption is 130px wide, starts 20px left of the
    // image, and sits just below it.
    for (int i = 0; i < kIconsPerPage; ++i) {
        const QRect place(110 + (i % 4) * 130, 330 + (i / 4) * 110, 90, 80);
        img[size_t(i)] = ui::MakeImage(this, QStringLiteral("img%1").arg(i + 1), place);
        lblIcon[size_t(i)] = ui::MakeLabel(this, QStringLiteral("lblIcon%1").arg(i + 1),
                                           {place.x() - 20, place.bottom() + 2, 130, 20},
                                           ui::TextLook(11, false, Qt::AlignCenter));
    }
    imgLastPage = ui::MakeTileImage(this, QStringLiteral("imgLastPage"), {30, 400, 60, 44});
    imgNextPage = ui::MakeTileImage(this, QStringLiteral("imgNextPage"), {630, 400, 60, 44});
    editPicPath = Field(this, QStringLiteral("editPicPath"), {300, 560, 380, 36});
    btnOpen = ui::MakeTouchButton(this, QStringLiteral("imgOpenPic"), QStringLiteral("lblOpenPic"),
                                  {690, 552, 120, 50}, ui::TextLook(16, true, Qt::AlignCenter));
    lblPicHint_ = ui::MakeLabel(this, QStringLiteral("lblPicHint"), {300, 600, 500, 24}, ui::TextLook(12),
                                QStringLiteral("(*.jpg,*.jpeg,size:150x150pix,high quanlity picture)"));
    save_ = ui::MakeTouchButton(this, QStringLiteral("imgSave"), QStringLiteral("lblSave"),
                                {840, 552, 140, 56}, ui::TextLook(18, true, Qt::AlignCenter));
}

void IconButtonDialog::ConnectHandlers() {
    WireSave(save_);
    for (int i = 0; i < kIconsPerPage; ++i)
        connect(img[size_t(i)], &ui::TImage::clicked, this, [this, i] { img1Click(i); });
    connect(imgNextPage, &ui::TImage::clicked, this, [this] { imgNextPageClick(); });
    connect(imgLastPage, &ui::TImage::clicked, this, [this] { imgLastPageClick(); });
    // The preview's caption follows the name as it is typed.
    connect(editName, &QLineEdit::textChanged, lblCurName, &QLabel::setText);
    // Both radios are wired, because a switch toggles both of them. ShowUploadControls only reads
    // the current state, so calling it twice does no harm.
    connect(rdobtnSelPic, &QRadioButton::toggled, this, [this] { ShowUploadControls(); });
    connect(rdobtnUploadPic, &QRadioButton::toggled, this, [this] { ShowUploadControls(); });
    // Only jpg and jpeg files are offered. An empty path (the dialog gave no file) leaves
    // everything unchanged.
    btnOpen->OnClick([this] {
        const QString path =
            page::ChooseFile(Context(), this, {page::FileChoice::Open, {}, {"jpg", "jpeg"}, {}});
        if (!path.isEmpty()) ChooseUploadFile(path);
    });
}

void IconButtonDialog::FormCreate() {
    ui::LoadBlankButtonPicture(save_->Picture());
    ui::LoadBlankButtonPicture(btnOpen->Picture());
    ui::LoadSkinPicture(imgLastPage, QStringLiteral("\\PublicPic\\LastPage.jpg"));
    ui::LoadSkinPicture(imgNextPage, QStringLiteral("\\PublicPic\\NextPage.jpg"));
    // Select mode is checked before ShowUploadControls runs, so the dialog opens with the upload
    // controls hidden.
    rdobtnSelPic->setChecked(true);
    ShowUploadControls();
    ShowIconPage(1);
}

void IconButtonDialog::LoadTexts() {
    save_->Caption()->setText(
        Context().Text(QStringLiteral("public"), QStringLiteral("00032"), QStringLiteral("Save")));
    btnOpen->Caption()->setText(Text("lblOpenPic", "Open..."));
    // lblClose is tested for null before its text is set.
    if (lblClose)
        lblClose->setText(
            Context().Text(QStringLiteral("public"), QStringLiteral("00002"), QStringLiteral("Back")));
}

// Rounds up, with at least one page: 0 icons gives 1 page, 8 gives 1 and 9 gives 2. The icon table
// is read again on each call.
int IconButtonDialog::IconPages() const {
    const qsizetype count = ReadIcons(Context().Database(), source_.table).size();
    return int(std::max<qsizetype>(1, (count + kIconsPerPage - 1) / kIconsPerPage));
}

void IconButtonDialog::ShowIconPage(int n) {
    const QStringList icons = ReadIcons(Context().Database(), source_.table);
    const int pages = IconPages();
    // Any n is clamped to 1..pages, and each arrow is hidden at its own end.
    IconPage = std::clamp(n, 1, pages);
    imgNextPage->setVisible(IconPage < pages);
    imgLastPage->setVisible(IconPage > 1);
    for (int i = 0; i < kIconsPerPage; ++i) {
        // For example, page 2, slot 3 shows icon 8+3=11. Slots past the end of the list get an
        // empty name and caption, and img1Click then ignores them.
        const int index = (IconPage - 1) * kIconsPerPage + i;
        QString& shown = shownIcons_[size_t(i)];
        shown = index < icons.size() ? icons[index] : QString();
        // The picture is cleared first, so a slot whose file fails to load shows blank and not the
        // icon from the previous page.
        img[size_t(i)]->SetPicture({});
        lblIcon[size_t(i)]->setText(shown);
        if (!shown.isEmpty()) ui::LoadImagePicture(img[size_t(i)], source_.iconFile(shown));
    }
}

void IconButtonDialog::imgNextPageClick() {
    // Wraps around: from the last page it goes back to page 1.
    ShowIconPage(IconPage < IconPages() ? IconPage + 1 : 1);
}

void IconButtonDialog::imgLastPageClick() {
    // Wraps around: from page 1 it goes to the last page.
    ShowIconPage(IconPage > 1 ? IconPage - 1 : IconPages());
}

void IconButtonDialog::img1Click(int slot) {
    // Slots out of range or empty are ignored. Picking an icon switches to select mode, and the
    // toggled signal hides the upload controls.
    if (slot < 0 || slot >= kIconsPerPage || shownIcons_[size_t(slot)].isEmpty()) return;
    rdobtnSelPic->setChecked(true);
    ShowCurrentIcon(shownIcons_[size_t(slot)]);
}

void IconButtonDialog::ShowCurrentIcon(const QString& name) {
    CurrentIcon = name;
    // The preview is cleared when the file fails to load, so an earlier picture does not remain
    // next to the new name.
    if (!ui::LoadImagePicture(imgCurPic, source_.iconFile(name))) imgCurPic->SetPicture({});
}

void IconButtonDialog::ChooseUploadFile(const QString& path) {
    // Switches to upload mode. The chosen icon becomes the file's bare name, for example
    // "C:/pics/Alarm.jpg" gives "Alarm.jpg".
    rdobtnUploadPic->setChecked(true);
    editPicPath->setText(path.trimmed());
    CurrentIcon = QFileInfo(editPicPath->text()).fileName();
    if (!ui::LoadImagePicture(imgCurPic, editPicPath->text())) imgCurPic->SetPicture({});
}

void IconButtonDialog::ShowUploadControls() {
    // The upload controls are the path field, the Open button's picture and caption, and the
    // format hint.
    const bool upload = rdobtnUploadPic->isChecked();
    editPicPath->setVisible(upload);
    btnOpen->Picture()->setVisible(upload);
    btnOpen->Caption()->setVisible(upload);
    lblPicHint_->setVisible(upload);
}

QString IconButtonDialog::UploadMissing() const {
    // Select mode needs no check. In upload mode, a missing path is reported before a name that is
    // too long.
    if (!rdobtnUploadPic->isChecked()) return {};
    if (editPicPath->text().trimmed().isEmpty())
        return Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00099"),
                              QStringLiteral("Please choose the file to upload."));
    // The icon tables keep picture names of at most that many characters.
    if (QFileInfo(editPicPath->text().trimmed()).fileName().size() > kIconNameLength)
        return Text("00010", "The picture's file name is too long.");
    return {};
}

QString IconButtonDialog::SaveFailedText() const {
    // The copy failure text is used only when the last IconToStore set iconNotCopied_; otherwise
    // FormPage's own text is used.
    if (!iconNotCopied_) return FormPage::SaveFailedText();
    return WithSaveFailureReason(Text("00011", "The picture could not be copied."));
}

QString IconButtonDialog::IconToStore(data::FileSet& files) {
    // Reset on every call, so a failure from an earlier save does not change a later message.
    iconNotCopied_ = false;
    // In select mode the picked name is returned as it stands, which is empty if no icon was
    // picked.
    if (!rdobtnUploadPic->isChecked()) return CurrentIcon;
    const QString path = editPicPath->text().trimmed();
    const QString name = QFileInfo(path).fileName();
    // A path with no file name gives an empty result without setting iconNotCopied_, so the
    // generic failure text is used.
    if (name.isEmpty()) return {};
    // The copies are written beside the pictures they replace before
    // anything is stored, and put in place with the rows, all or none.
    if (!QFileInfo(path).isFile())
        data::NoteFailure(QStringLiteral("cannot read %1: the file is not there").arg(data::ShownPath(path)));
    // The checks short-circuit in order: the file must exist, then the skin copy is queued, then
    // the My Icons copy (only when that folder is set), then files.Prepare(). The first one that
    // fails logs the FileSet's error, sets the flag and returns empty.
    if (!QFileInfo(path).isFile() ||
        !ui::Uploaded(
            ui::AddUpload(files, path, ui::SkinFolder() + QLatin1Char('/') + source_.skinFolder, name)) ||
        (!source_.myIconsFolder.isEmpty() &&
         !ui::Uploaded(ui::AddUpload(
             files, path, data::RootPath(QStringLiteral("Database/My Icons/") + source_.myIconsFolder),
             name))) ||
        !files.Prepare()) {
        qCWarning(lcFeatures).noquote() << "the icon could not be copied:" << name << files.ErrorString();
        iconNotCopied_ = true;
        return {};
    }
    // Only the file name is returned, and the button's rows keep that name.
    return name;
}

bool IconButtonDialog::OfferUploadedIcon(const QString& name) const {
    // In select mode this is true without any database statement; otherwise it is AddIcon's result
    // for the uploaded name.
    return !rdobtnUploadPic->isChecked() || AddIcon(Context().Database(), source_.table, name);
}

} // namespace settings
