// The room dialog: adds a room (mode 1) or modifies one (mode 2): Order ID,
// name (at most 15 characters) and picture, chosen from the icon catalogue
// (eight per page) or uploaded: an uploaded picture is copied into every
// skin's room icons and into My Icons, and joins the catalogue once. Refusals
// are lines in the memo box; the dialog closes accepted once it saved.
#pragma once

#include "room_store.h"

#include "core/page/form_page.h"

#include <QMetaType>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace ui {
class SelectionFrame;
class TImage;
} // namespace ui

namespace settings {
// What the room list opens the dialog with.
struct RoomDialogArgs {
    int mode = 1; // TfrmSettings_Setup_Room::kAdd or kModify
    int roomID = 0;
    std::vector<RoomName> listed; // the list's rooms, for the duplicate-name check
};
} // namespace settings

class TfrmSettings_Setup_Room : public page::FormPage {
    Q_OBJECT
  public:
    static constexpr int kAdd = 1, kModify = 2;
    static constexpr int kIconsPerPage = 8;

    explicit TfrmSettings_Setup_Room(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmSettings_Setup_Room() override;

    void Load(const page::PageArgs& args) override;
    void PrepareRoomDialog(int mode, int roomID, std::vector<settings::RoomName> listed);
    void ShowRoomIconPage(int page);
    QString CheckInput() const override;

    // The chosen picture's file name (empty: none).
    QString ChosenPicture() const { return chosenPicture_; }
    int CurrentIconPage() const { return iconPage_; }
    int IconPageCount() const;

    // Asks for the picture file to upload (a file dialog by default).
    std::function<QString()> chooseFile;

    int Mode = kAdd;
    int RoomID = 0;

    QLabel* lblID = nullptr;
    QLabel* lblIDValue = nullptr;
    QLabel* lblOrderID = nullptr;
    QLineEdit* editOrderID = nullptr;
    QLabel* lblRoomName = nullptr;
    QLineEdit* editRoomName = nullptr;
    ui::TImage* imgCurPic = nullptr;
    QLabel* lblCurRoomName = nullptr;
    QRadioButton* rdobtnSelPic = nullptr;
    QRadioButton* rdobtnUploadPic = nullptr;
    std::vector<ui::TImage*> imgRoom; // imgRoom1 ... imgRoom8
    ui::TImage* imgLastPage = nullptr;
    ui::TImage* imgNextPage = nullptr;
    QLineEdit* editPicPath = nullptr;
    ui::TImage* imgOpenPic = nullptr;
    QLabel* lblOpenPic = nullptr;
    QLabel* lblPicHint = nullptr;
    ui::TImage* imgSave = nullptr;
    QLabel* lblSave = nullptr;

    void imgRoomClick(int index);   // imgRoom1Click ... for all eight
    void imgNextPageClick(int tag); // 0 previous, 1 next
    void rdobtnSelPicClick();
    void rdobtnUploadPicClick();
    void imgOpenPicClick();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    bool SaveRecord() override;
    // [Public] 00004 with the reason, for a write that failed; nothing when
    // there was nothing to upload.
    QString SaveFailedText() const override;

  private:
    void ChoosePicture(const QString& picName, const QString& file);

    std::vector<settings::RoomName> listed_;
    QStringList icons_;
    int iconPage_ = 1;
    QString chosenPicture_;
    bool nothingUploaded_ = false;  // the last save had no file to upload
    bool pictureNotCopied_ = false; // the last save stopped at the picture
    std::unique_ptr<ui::SelectionFrame> frame_;
};
Q_DECLARE_METATYPE(settings::RoomDialogArgs)
