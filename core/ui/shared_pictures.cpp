#include "shared_pictures.h"

#include "ui_log.h"

#include "core/ui/ui_state.h"
#include "core/data/data_root.h"
#include "core/ui/pictures.h"
#include "core/ui/widgets.h"

#include <QFileInfo>

namespace ui {

QString SkinFolder() {
    return data::RootPath(QStringLiteral("ScreenPic%1").arg(SkinState.SkinNumber));
}

QString SkinPicture(const QString& relative) {
    return data::RootPath(QStringLiteral("ScreenPic%1/").arg(SkinState.SkinNumber) + relative);
}

bool LoadImagePicture(TImage* image, const QString& fileName) {
    if (!image) return false;
    const QImage picture = LoadPicture(fileName, image->Stretch() ? image->size() : QSize());
    image->SetPicture(picture);
    return !picture.isNull();
}

bool LoadSkinPicture(TImage* image, const QString& relative) {
    const bool loaded = LoadImagePicture(image, SkinPicture(relative));
    if (!loaded && image) qCDebug(lcUi) << "picture missing:" << relative << "for" << image->objectName();
    return loaded;
}

namespace {
void LoadStretched(TImage* image, const QString& relative) {
    if (!image) return;
    image->SetAutoSize(false);
    image->SetStretch(true);
    LoadImagePicture(image, SkinPicture(relative));
}

QString IconLookup(const QString& skinSub, const QString& installerSub, const QString& iconName) {
    if (const auto skin = data::SafeJoin(SkinPicture(skinSub), iconName); skin && QFileInfo(*skin).isFile())
        return *skin;
    if (const auto own = data::SafeJoin(data::RootPath("Database/My Icons/" + installerSub), iconName);
        own && QFileInfo(*own).isFile())
        return *own;
    return SkinPicture("ByZone/Zone/blank button.jpg");
}
} // namespace

void LoadCommonPictures(TImage* logo, TImage* projectLogo, TImage* settings, TImage* close) {
    LoadStretched(settings, "PublicPic/SETTING.jpg");
    LoadStretched(close, "PublicPic/Close.jpg");
    LoadStretched(projectLogo, "Logo/Project Logo.jpg");
    LoadStretched(logo, "Logo/Logo.jpg");
}

void LoadSavePicture(TImage* image) {
    LoadStretched(image, "PublicPic/save.jpg");
}

void LoadBlankButtonPicture(TImage* image) {
    LoadStretched(image, "PublicPic/Blank buttons/blank button.jpg");
}

void LoadKeyboardPicture(TImage* image) {
    if (image) LoadImagePicture(image, SkinPicture("PublicPic/keyboard.JPG"));
}

QString GetRoomIconFile(const QString& iconName) {
    return IconLookup("ByZone/Zone", "Rooms", iconName);
}

QString GetMacroButtonIconFile(const QString& iconName) {
    return IconLookup("ByMacro/MacroButtons", "Macro buttons", iconName);
}

QString GetSecurityIconFile(const QString& iconName) {
    return IconLookup("ByMacro/Security", "Security Alarm", iconName);
}

void SetupRemarkLabel(QLabel* label) {
    if (!label) return;
    label->setVisible(true);
    label->setWordWrap(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    QFont font("Arial");
    font.setPointSize(10);
    font.setBold(true);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0xBF, 0x97, 0x3C)); // TColor $003C97BF
    label->setPalette(p);
}

} // namespace ui
