// The editor of a button with a name, a place among the buttons and an icon
// (a security mode, a macro button): the icon is picked from the offered
// icons eight to a page, or uploaded from a file, which is then copied into
// the current skin and the installer's icons (replacing a file of the same
// name, through ui::AddUpload, with the button's rows) and offered from
// then on, once. A page of such buttons derives it and adds its own fields,
// checks and save.
#pragma once

#include "icon_store.h"

#include "core/page/form_page.h"

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace data {
class FileSet;
}

namespace ui {
class TImage;
class TouchButton;
} // namespace ui

namespace settings {

// Where a kind of button finds and keeps its icons.
struct IconSource {
    IconTable table;
    QString skinFolder;    // below the skin folder, e.g. "ByMacro/Security"
    QString myIconsFolder; // below "Database/My Icons", e.g. "Security Alarm"; empty: skin only
    QString (*iconFile)(const QString& name); // the icon's file (ui::GetSecurityIconFile ...)
};

// A radio button in the dialogs' look (white, Arial 16 bold).
QRadioButton* MakeRadio(QWidget* parent, const QString& name, const QRect& place, const QString& text);

class IconButtonDialog : public page::FormPage {
    Q_OBJECT
  public:
    static constexpr int kIconsPerPage = 8;
    static constexpr int kIconNameLength = 50;

    IconButtonDialog(const page::PageContext& context, const QString& formName, IconSource source,
                     QWidget* parent);

    // Shows icon page n (from 1) of the offered icons.
    void ShowIconPage(int n);
    int IconPages() const;
    void img1Click(int slot); // slot 0..7: picks the icon shown there
    void imgNextPageClick();  // from the last page to the first
    void imgLastPageClick();  // from the first page to the last
    // Takes a file to upload (the Open dialog's choice).
    void ChooseUploadFile(const QString& path);

    int IconPage = 1;
    QString CurrentIcon; // the chosen icon's name (the upload's file name)

    QLineEdit* editName = nullptr;
    QLineEdit* editOrder = nullptr;
    QRadioButton* rdobtnSelPic = nullptr;
    QRadioButton* rdobtnUploadPic = nullptr;
    QLineEdit* editPicPath = nullptr;
    ui::TImage* imgCurPic = nullptr;
    QLabel* lblCurName = nullptr;
    std::array<ui::TImage*, kIconsPerPage> img{};
    std::array<QLabel*, kIconsPerPage> lblIcon{};
    ui::TImage* imgLastPage = nullptr;
    ui::TImage* imgNextPage = nullptr;
    ui::TouchButton* btnOpen = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;

    // Shows an icon by name in the preview and makes it the chosen one.
    void ShowCurrentIcon(const QString& name);
    // The icon to store: the chosen one, or the uploaded file's name, whose
    // copies are added to files and written beside the pictures they
    // replace (the save puts them in place with its rows); empty when the
    // upload failed (every picture stays as it was; the save's failure line
    // then says the picture could not be copied, and why).
    QString IconToStore(data::FileSet& files);
    // Within the save's write: an uploaded icon joins the offered icons
    // (once); nothing for a chosen one. False when a statement failed.
    bool OfferUploadedIcon(const QString& name) const;
    QString SaveFailedText() const override;
    // An upload without a file or with a file name longer than the icon
    // tables keep: the message, else empty.
    QString UploadMissing() const;
    QString Text(const char* key, const char* fallback) const;

  private:
    void ShowUploadControls();
    IconSource source_;
    std::array<QString, kIconsPerPage> shownIcons_;
    ui::TouchButton* save_ = nullptr;
    QLabel* lblPicHint_ = nullptr;
    bool iconNotCopied_ = false; // the last save stopped at the uploaded picture
};

} // namespace settings
