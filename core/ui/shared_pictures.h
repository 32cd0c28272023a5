// The skin folder, the pictures that many pages show, the installer icons
// with their fall-backs, and the look of caption labels.
#pragma once

#include <QString>
#include <vector>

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

// One image of a page and the picture file it shows; fallback (when not
// empty) is shown instead when the file is missing or unreadable.
struct ImagePicture {
    TImage* image = nullptr;
    QString file;
    QString fallback;
    bool loaded = false; // set by LoadImagePictures: file or fallback shown
};
// Loads the pictures of several images at once, as a page shows them at
// start: the files are decoded side by side on worker threads, each at the
// size its image shows it (LoadPictureShownAt; a proportional image at its
// picture's proportions), so that the first paint scales nothing: call it
// once the page is laid out. The images get their pictures on the calling
// thread, in order; an image without a picture is cleared.
void LoadImagePictures(std::vector<ImagePicture>& pictures);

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
