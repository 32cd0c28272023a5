// The about page TfrmVersion: title, version, logos and the maker's web link.
#pragma once

#include "core/page/page.h"

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;
class QPlainTextEdit;

namespace ui {
class TImage;
}

namespace home {

// The URL opener seam: production opens the address in the desktop's web
// browser; tests install their own. Only http and https addresses reach it.
using UrlOpener = std::function<bool(const QUrl&)>;
void SetUrlOpener(UrlOpener opener);
// Opens an http or https address through the opener; false for any other
// scheme or a malformed address.
bool OpenWebAddress(const QString& address);

// The maker's web address shown and opened by the link.
inline constexpr const char* kMakerWebAddress = "https://www.lumora.example/";
inline constexpr const char* kVersionText = "V3.9 Ostrel(build Feb 29,2012)";

class TfrmVersion : public page::Page {
    Q_OBJECT
public:
    explicit TfrmVersion(const page::PageContext& context = {}, QWidget* parent = nullptr);

    // Both close the page.
    void imgCloseClick();
    void imgProjectLogoClick();
    void Label3Click();

    // imgBG, imgLogo, imgProjectLogo, memo and the close button imgClose /
    // lblClose are the page's chrome; lblTitle (the chrome's member) is made
    // by the page in its own place and look.
    ui::TImage* imgLogo2;
    QLabel* Label1;
    QLabel* lblVersion;
    QLabel* Label3;
    QLabel* lblEmail;

protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    void BackClick() override { imgCloseClick(); }
    void ProjectLogoClick() override { imgProjectLogoClick(); }
};

}  // namespace home
