// The media library settings page's dialogs: the folder dialog (add or
// rename a folder), the add-channel dialog and the import dialog. Each is
// opened modally by the page with its own arguments and closes with
// page::result::kDataChanged when it changed the library.
#pragma once

#include "media/video/library_import.h"
#include "media/video/library_store.h"

#include "core/page/page.h"

#include <QMetaType>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace media {

struct FolderDialogArgs {
    int mode = 1;     // TfrmAddFolder_Video::kAdd or kRename
    int kind = 0;     // Kind: 0 video, 3 online TV
    int folderID = 0; // renaming: the folder; adding: its parent (0 the root)
    QString name;     // renaming: the current name
};

struct ChannelDialogArgs {
    int folderID = 0;
    QString folderName;
};

struct ImportDialogArgs {
    int folderID = 0;
    int level = 0;
    QString destination; // the captions from the root down, joined by "\"
};

} // namespace media

Q_DECLARE_METATYPE(media::FolderDialogArgs)
Q_DECLARE_METATYPE(media::ChannelDialogArgs)
Q_DECLARE_METATYPE(media::ImportDialogArgs)

// The folder dialog: a name, OK and Cancel, a red hint.
class TfrmAddFolder_Video : public page::Page {
    Q_OBJECT
  public:
    static constexpr int kAdd = 1, kRename = 2;
    explicit TfrmAddFolder_Video(const page::PageContext& context, QWidget* parent = nullptr);
    void Load(const page::PageArgs& args) override;
    void SetupFolderDialog(const media::FolderDialogArgs& args);

    QLabel* lblFolderName = nullptr;
    QLineEdit* editFolderName = nullptr;
    ui::TImage* btnConfirm = nullptr;
    QLabel* lblConfirm = nullptr;
    QLabel* lblHint = nullptr;

    void btnConfirmClick();
    int SavedID = 0; // the folder added or renamed

  protected:
    void SayWriteFailed(const QString& line) const override; // in the hint line
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;

  private:
    media::FolderDialogArgs args_;
};

// The add-channel dialog: name, letter and URL; stays open for more channels.
class TfrmAddURL : public page::Page {
    Q_OBJECT
  public:
    explicit TfrmAddURL(const page::PageContext& context, QWidget* parent = nullptr);
    void Load(const page::PageArgs& args) override;

    QLabel* lblCategoryName = nullptr;
    QLineEdit* editTVName = nullptr;
    QLineEdit* editURL = nullptr;
    QComboBox* cboStartLetter = nullptr;
    ui::TImage* btnAdd = nullptr;
    QLabel* lblAdd = nullptr;
    QLabel* lblHint = nullptr;

    void btnAddClick();
    int Added = 0;

  protected:
    void SayWriteFailed(const QString& line) const override; // in the hint line
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    void done(int result) override;

  private:
    media::ChannelDialogArgs args_;
};

// The import dialog: the share path, the destination, start and close, and
// the progress line; a running import is cancelled by Close.
class TfrmImportVideo : public page::Page {
    Q_OBJECT
  public:
    explicit TfrmImportVideo(const page::PageContext& context, QWidget* parent = nullptr);
    void Load(const page::PageArgs& args) override;
    void SetImportTarget(const media::ImportDialogArgs& args);

    QLineEdit* editFrom = nullptr;
    QLabel* lblDst = nullptr;
    QLabel* lblCurPathofReading = nullptr;
    QProgressBar* barImport = nullptr;
    ui::TImage* imgStartImport = nullptr;
    QLabel* lblStartToImport = nullptr;
    ui::TImage* imgKeyboard = nullptr;

    void imgStartImportClick();
    bool Running() const { return running_; }
    media::ImportReport LastReport;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    void BackClick() override;
    void done(int result) override;

  private:
    media::ImportDialogArgs args_;
    bool running_ = false;
    bool cancel_ = false;
    bool changed_ = false;
};
