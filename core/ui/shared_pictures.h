// The skin folder, the pictures that many pages show, the installer icons
// with their fall-backs, and the look of caption labels.
#pragma once

#include <QString>

class QLabel;

namespace ui {

class TImage;

// ScreenPic<n> of the current skin under the data root.
QString SkinFolder();
// A picture path below the skin folder, e.g. "\\PublicPic\\Close.jpg".
QString SkinPicture(const QString& relative);
// Loads a picture file into an image; false (picture cleared) when missing or
// unreadable.
bool LoadImagePicture(TImage* image, const QString& fileName);
// The same for a picture below the skin folder; a missing one is logged
// (debug) with the image's name.
bool LoadSkinPicture(TImage* image, const QString& relative);

// Each only when its image is given: settings <- PublicPic/SETTING.jpg,
// close <- PublicPic/Close.jpg, project logo <- Logo/Project Logo.jpg, logo
// <- Logo/Logo.jpg; each loaded image gets auto-size off and stretch on.
void LoadCommonPictures(TImage* logo, TImage* projectLogo, TImage* settings, TImage* close);
void LoadSavePicture(TImage* image);
void LoadBlankButtonPicture(TImage* image);
void LoadKeyboardPicture(TImage* image);

// The first existing of the skin's icon, the installer's icon under
// Database/My Icons, else the skin's ByZone/Zone/blank button.jpg (returned
// untested). A name that is not a plain file name gets the blank button.
QString GetRoomIconFile(const QString& iconName);
QString GetMacroButtonIconFile(const QString& iconName);
QString GetSecurityIconFile(const QString& iconName);

// Visible, no word wrap, transparent, Arial 10 bold, colour $003C97BF.
void SetupRemarkLabel(QLabel* label);

} // namespace ui
