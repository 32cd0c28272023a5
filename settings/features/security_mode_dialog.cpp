#include "security_mode_dialog.h"

#include "features_log.h"
#include "security_settings_store.h"

#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/ui/controls.h"
#include "core/ui/input_checks.h"
#include "core/ui/language_files.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const QString kSection = QStringLiteral("frmSettings_Security_Setup_Mode");

QLineEdit* Field(QWidget* parent, const QString& name, const QRect& place) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setGeometry(place);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: white; font: 18px Arial; }"));
    return field;
}

QRadioButton* Radio(QWidget* parent, const QString& name, const QRect& place, const QString& text) {
    auto* radio = new QRadioButton(text, parent);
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

// Copies the file over an existing one of the same name.
bool CopyReplacing(const QString& from, const QString& folder, const QString& name) {
    if (!QDir().mkpath(folder)) return false;
    const auto target = data::SafeJoin(folder, name);
    if (!target) return false;
    QFile::remove(*target);
    return QFile::copy(from, *target);
}

} // namespace

TfrmSettings_Security_Setup_Mode::TfrmSettings_Security_Setup_Mode(const page::PageContext& context,
                                                                   QWidget* parent)
    : page::FormPage(context, QStringLiteral("frmSettings_Security_Setup_Mode"),
                     page::Chrome::FullPageWithClose().WithTitle(), parent) {
    Build();
}

QString TfrmSettings_Security_Setup_Mode::Text(const char* key, const char* fallback) const {
    return Context().Text(kSection, QString::fromLatin1(key), QString::fromLatin1(fallback));
}

void TfrmSettings_Security_Setup_Mode::CreateControls() {
    const auto label = ui::TextLook(18, true, Qt::AlignRight | Qt::AlignVCenter);
    ui::MakeLabel(this, QStringLiteral("lblModeName"), {40, 90, 180, 40}, label,
                  QStringLiteral("Mode name:"));
    editModeName = Field(this, QStringLiteral("editModeName"), {230, 90, 300, 40});
    editModeName->setMaxLength(50);
    ui::MakeLabel(this, QStringLiteral("lblOrder"), {40, 140, 180, 40}, label, QStringLiteral("Order:"));
    editOrder = Field(this, QStringLiteral("editOrder"), {230, 140, 120, 40});
    ui::MakeLabel(this, QStringLiteral("lblConfirm"), {40, 190, 180, 40}, label,
                  QStringLiteral("Confirm by:"));
    auto* confirm = new QWidget(this); // its own group: the two icon radios are another
    confirm->setGeometry(230, 190, 320, 40);
    rdobtnPassword =
        Radio(confirm, QStringLiteral("rdobtnPassword"), {0, 0, 150, 40}, QStringLiteral("Password"));
    rdobtnDialog =
        Radio(confirm, QStringLiteral("rdobtnDialog"), {160, 0, 150, 40}, QStringLiteral("Dialog"));
    rdobtnPassword->setAutoExclusive(false);
    rdobtnDialog->setAutoExclusive(false);

    imgCurPic = ui::MakeImage(this, QStringLiteral("imgCurPic"), {620, 90, 150, 150});
    lblCurModeName = ui::MakeLabel(this, QStringLiteral("lblCurModeName"), {600, 244, 190, 30},
                                   ui::TextLook(16, true, Qt::AlignCenter));

    rdobtnSelPic = Radio(this, QStringLiteral("rdobtnSelPic"), {40, 290, 260, 32},
                         QStringLiteral("Select existing icon"));
    rdobtnUploadPic =
        Radio(this, QStringLiteral("rdobtnUploadPic"), {40, 560, 260, 32}, QStringLiteral("Upload icon"));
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
    ui::MakeLabel(this, QStringLiteral("lblHint"), {300, 600, 500, 24}, ui::TextLook(12),
                  QStringLiteral("(*.jpg,*.jpeg,size:150x150pix,high quanlity picture)"));
    save_ = ui::MakeTouchButton(this, QStringLiteral("imgSave"), QStringLiteral("lblSave"),
                                {840, 552, 140, 56}, ui::TextLook(18, true, Qt::AlignCenter));
}

void TfrmSettings_Security_Setup_Mode::ConnectHandlers() {
    WireSave(save_);
    for (int i = 0; i < kIconsPerPage; ++i)
        connect(img[size_t(i)], &ui::TImage::clicked, this, [this, i] { img1Click(i); });
    connect(imgNextPage, &ui::TImage::clicked, this, [this] { imgNextPageClick(); });
    connect(imgLastPage, &ui::TImage::clicked, this, [this] { imgLastPageClick(); });
    connect(editModeName, &QLineEdit::textChanged, lblCurModeName, &QLabel::setText);
    connect(rdobtnPassword, &QRadioButton::toggled, this, [this](bool on) {
        if (on) rdobtnDialog->setChecked(false);
    });
    connect(rdobtnDialog, &QRadioButton::toggled, this, [this](bool on) {
        if (on) rdobtnPassword->setChecked(false);
    });
    connect(rdobtnSelPic, &QRadioButton::toggled, this, [this] { ShowUploadControls(); });
    connect(rdobtnUploadPic, &QRadioButton::toggled, this, [this] { ShowUploadControls(); });
    btnOpen->OnClick([this] {
        const QString path =
            QFileDialog::getOpenFileName(this, {}, {}, QStringLiteral("Pictures (*.jpg *.jpeg)"));
        if (!path.isEmpty()) ChooseUploadFile(path);
    });
}

void TfrmSettings_Security_Setup_Mode::FormCreate() {
    ui::LoadBlankButtonPicture(save_->Picture());
    ui::LoadBlankButtonPicture(btnOpen->Picture());
    ui::LoadSkinPicture(imgLastPage, QStringLiteral("\\PublicPic\\LastPage.jpg"));
    ui::LoadSkinPicture(imgNextPage, QStringLiteral("\\PublicPic\\NextPage.jpg"));
    rdobtnSelPic->setChecked(true);
    ShowUploadControls();
    ShowIconPage(1);
}

void TfrmSettings_Security_Setup_Mode::LoadTexts() {
    lblTitle->setText(ModeID > 0 ? Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00090"),
                                                  QStringLiteral("Modify mode"))
                                 : Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00086"),
                                                  QStringLiteral("New mode")));
    save_->Caption()->setText(
        Context().Text(QStringLiteral("public"), QStringLiteral("00032"), QStringLiteral("Save")));
    btnOpen->Caption()->setText(Text("lblOpenPic", "Open..."));
    if (lblClose)
        lblClose->setText(
            Context().Text(QStringLiteral("public"), QStringLiteral("00002"), QStringLiteral("Back")));
}

void TfrmSettings_Security_Setup_Mode::Load(const page::PageArgs& args) {
    ModeID = args.toInt();
    const auto mode = ModeID > 0 ? settings::ReadSecurityMode(Context().Database(), ModeID) : std::nullopt;
    if (!mode) {
        ModeID = 0;
        editOrder->setText(QString::number(settings::NextSecurityOrder(Context().Database())));
    } else {
        editOrder->setText(QString::number(mode->OrderID));
        editModeName->setText(
            Context().Name(QStringLiteral("MacroSecurityButtonName"), QString::number(ModeID)));
        (mode->ConfirmTypeID == settings::kConfirmByPassword ? rdobtnPassword : rdobtnDialog)
            ->setChecked(true);
        CurrentIcon = mode->PicName;
        if (!ui::LoadImagePicture(imgCurPic, ui::GetSecurityIconFile(CurrentIcon))) imgCurPic->SetPicture({});
    }
    LoadTexts();
}

int TfrmSettings_Security_Setup_Mode::IconPages() const {
    const qsizetype count = settings::ReadSecurityIcons(Context().Database()).size();
    return int(std::max<qsizetype>(1, (count + kIconsPerPage - 1) / kIconsPerPage));
}

void TfrmSettings_Security_Setup_Mode::ShowIconPage(int n) {
    const QStringList icons = settings::ReadSecurityIcons(Context().Database());
    const int pages = IconPages();
    IconPage = std::clamp(n, 1, pages);
    imgNextPage->setVisible(IconPage < pages);
    imgLastPage->setVisible(IconPage > 1);
    for (int i = 0; i < kIconsPerPage; ++i) {
        const int index = (IconPage - 1) * kIconsPerPage + i;
        shownIcons_[size_t(i)] = index < icons.size() ? icons[index] : QString();
        img[size_t(i)]->SetPicture({});
        lblIcon[size_t(i)]->setText(shownIcons_[size_t(i)]);
        if (!shownIcons_[size_t(i)].isEmpty())
            ui::LoadImagePicture(img[size_t(i)], ui::GetSecurityIconFile(shownIcons_[size_t(i)]));
    }
}

void TfrmSettings_Security_Setup_Mode::imgNextPageClick() {
    ShowIconPage(IconPage < IconPages() ? IconPage + 1 : 1);
}

void TfrmSettings_Security_Setup_Mode::imgLastPageClick() {
    ShowIconPage(IconPage > 1 ? IconPage - 1 : IconPages());
}

void TfrmSettings_Security_Setup_Mode::img1Click(int slot) {
    if (slot < 0 || slot >= kIconsPerPage || shownIcons_[size_t(slot)].isEmpty()) return;
    rdobtnSelPic->setChecked(true);
    CurrentIcon = shownIcons_[size_t(slot)];
    if (!ui::LoadImagePicture(imgCurPic, ui::GetSecurityIconFile(CurrentIcon))) imgCurPic->SetPicture({});
}

void TfrmSettings_Security_Setup_Mode::ChooseUploadFile(const QString& path) {
    rdobtnUploadPic->setChecked(true);
    editPicPath->setText(path.trimmed());
    CurrentIcon = QFileInfo(editPicPath->text()).fileName();
    if (!ui::LoadImagePicture(imgCurPic, editPicPath->text())) imgCurPic->SetPicture({});
}

void TfrmSettings_Security_Setup_Mode::ShowUploadControls() {
    const bool upload = rdobtnUploadPic->isChecked();
    editPicPath->setVisible(upload);
    btnOpen->Picture()->setVisible(upload);
    btnOpen->Caption()->setVisible(upload);
    findChild<QLabel*>(QStringLiteral("lblHint"))->setVisible(upload);
}

QString TfrmSettings_Security_Setup_Mode::CheckInput() const {
    if (!ui::CheckIntInput(editOrder->text(), false, 0, 0, false))
        return Context().Text(QStringLiteral("Settings_Room"), QStringLiteral("00006"),
                              QStringLiteral("Please enter a whole number as the order."));
    if (editModeName->text().trimmed().isEmpty())
        return Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00039"),
                              QStringLiteral("Please enter a name."));
    if (CurrentIcon.isEmpty())
        return Context().Text(QStringLiteral("Settings_Room"), QStringLiteral("00005"),
                              QStringLiteral("Please choose an icon."));
    if (rdobtnUploadPic->isChecked() && editPicPath->text().trimmed().isEmpty())
        return Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00099"),
                              QStringLiteral("Please choose the file to upload."));
    return {};
}

QString TfrmSettings_Security_Setup_Mode::UploadIcon() {
    const QString path = editPicPath->text().trimmed();
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty() || !QFileInfo(path).isFile()) return {};
    if (!CopyReplacing(path, ui::SkinFolder() + QStringLiteral("/ByMacro/Security"), name) ||
        !CopyReplacing(path, data::RootPath(QStringLiteral("Database/My Icons/Security Alarm")), name)) {
        qCWarning(lcFeatures) << "the security icon could not be copied:" << name;
        return {};
    }
    if (!settings::AddSecurityIcon(Context().Database(), name)) return {};
    return name;
}

bool TfrmSettings_Security_Setup_Mode::SaveRecord() {
    settings::SecurityMode mode;
    mode.ID = ModeID;
    mode.OrderID = editOrder->text().toInt();
    mode.ConfirmTypeID =
        rdobtnPassword->isChecked() ? settings::kConfirmByPassword : settings::kConfirmByDialog;
    mode.PicName = rdobtnUploadPic->isChecked() ? UploadIcon() : CurrentIcon;
    if (mode.PicName.isEmpty()) return false;
    if (ModeID > 0) {
        if (!settings::UpdateSecurityMode(Context().Database(), mode)) return false;
    } else {
        const auto id = settings::InsertSecurityMode(Context().Database(), mode);
        if (!id) return false;
        ModeID = *id;
    }
    LanguageFiles.NamesIni.WriteString(QStringLiteral("MacroSecurityButtonName"), QString::number(ModeID),
                                       editModeName->text());
    return true;
}
