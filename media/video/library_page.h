// The media library settings page: the video and online-TV category trees
// with their folder operations, the video and channel editors, the import
// from a shared folder and the video clients (target machines). It closes
// with page::result::kDataChanged when it changed the library.
#pragma once

#include "media/video/library_store.h"

#include "core/page/page.h"
#include "core/page/record_list.h"

#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {
class TouchButton;
} // namespace ui

class TfrmSettings_Video_new : public page::Page {
    Q_OBJECT
  public:
    explicit TfrmSettings_Video_new(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmSettings_Video_new() override;

    // Chooses files to add or pictures to show (the test seam): the filter,
    // whether several may be chosen, and the folder to start in (empty: the
    // dialog's own start). The default is the file dialog.
    std::function<QStringList(const QString& filter, bool multiple, const QString& folder)> ChooseFiles;

    bool Changed = false;      // the library changed during the visit
    bool VideoChanged = false; // the video editor holds unsaved edits

    // ---- Controls (named as in the form design) -------------------------------
    ui::TImage* imgKeyboard = nullptr;
    ui::TouchButton* btnAddFolder = nullptr;
    ui::TouchButton* btnRename = nullptr;
    ui::TouchButton* btnDeleteFolder = nullptr;
    ui::TouchButton* btnAddVideo = nullptr;
    ui::TouchButton* btnDeleteVideo = nullptr;
    ui::TouchButton* btnImportVideos = nullptr;
    QTabWidget* page = nullptr;
    QTreeWidget* trvVideo = nullptr;
    QTreeWidget* trvOnlineTV = nullptr;
    // The video editor.
    QGroupBox* grpVideoInfo = nullptr;
    QLineEdit *editVideoName = nullptr, *editStart1 = nullptr, *editStart2 = nullptr, *editStart3 = nullptr;
    QLineEdit *editDirector = nullptr, *editTime = nullptr, *editRating = nullptr, *editAwards = nullptr;
    QLineEdit *editFAV1 = nullptr, *editFAV2 = nullptr, *editFAV3 = nullptr, *editRecommended = nullptr;
    QLineEdit *editSubtitle = nullptr, *editTagline = nullptr, *editBriefStory = nullptr;
    QLineEdit *editPicPath = nullptr, *editPicOfInfo = nullptr, *editVideoPath = nullptr;
    QComboBox *cboStartLetter_video = nullptr, *cboLanguage = nullptr, *cboResolution = nullptr,
              *cboSurround = nullptr;
    QCheckBox* chkRipped = nullptr;
    ui::TImage* imgPic = nullptr;
    ui::TouchButton *btnOpenPic = nullptr, *btnLoadPicOfInfo = nullptr, *btnUploadVideo = nullptr,
                    *btnSave_video = nullptr;
    // The channel editor.
    QGroupBox* grpInfo_onlineTV = nullptr;
    QLineEdit *editTVName = nullptr, *editURL_onlineTV = nullptr;
    QComboBox* cboStartLetter_onlineTV = nullptr;
    ui::TouchButton* btnSave_onlineTV = nullptr;
    // The video clients; the arrows wrap round.
    page::RecordList* targets = nullptr;
    QTableWidget* lsvTargetMachine = nullptr; // its grid
    QLineEdit *editTargetMachine_add = nullptr, *editSubnetID_add = nullptr, *editDeviceID_add = nullptr;
    QLineEdit *editTargetMachine_modify = nullptr, *editSubnetID_modify = nullptr,
              *editDeviceID_modify = nullptr;
    ui::TouchButton *btnAdd_Target_Machine = nullptr, *btnSave_target_machine = nullptr,
                    *btnDelete_target_machine = nullptr, *btnPrevious_Target_machine = nullptr,
                    *btnNext_Target_machine = nullptr;

    // ---- Handlers -----------------------------------------------------------------------
    void trvVideoClick();
    void trvOnlineTVClick();
    void pageChange(int tab);
    void imgAddFolderClick();
    void imgRenameClick();
    void imgDeleteFolderClick();
    void imgAddVideoClick();
    void imgDeleteVideoClick();
    void imgImportVideosClick();
    void imgSave_videoClick();
    void imgUploadVideoClick();
    void imgOpenPicClick();
    void imgLoadPicOfInfoClick();
    void imgSave_onlineTVClick();
    void lsvTargetMachineSelectItem();
    void imgPrevious_Target_machineClick();
    void imgNext_Target_machineClick();
    void imgAdd_Target_MachineClick();
    void imgSave_target_machineClick();
    void imgDelete_target_machineClick();

    // Rebuilds a tree from the database; the node of selectID (a folder, or
    // an item when item is true) is selected again when it is still there.
    void LoadCategoryTree(media::Kind kind, int selectID = -1, bool item = false);
    void LoadTargetMachines();
    // The tree's popup menu (popVideo, popOnlineTV) for its chosen node: the
    // entries that the tool buttons show, bound to the same handlers.
    QMenu* TreeMenu(media::Kind kind);

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    void done(int result) override;

  private:
    void CreateVideoEditor(QWidget* sheet);
    void CreateChannelEditor(QWidget* sheet);
    void CreateTargets(QWidget* sheet);
    QTreeWidget* ActiveTree() const;
    media::Kind ActiveKind() const;
    void SetEditorVisibility(media::Kind kind);
    void ShowVideoInfo(int videoID);
    // What the video editor shows, as a save stores it: the fields over the
    // shown video's ID (its folder and pictures come from its row), the
    // picture fields as typed and the pictures' stored names they started from.
    struct EditedVideo {
        media::Video fields;
        QString cover, info;
        QString coverHint, infoHint;
    };
    EditedVideo EditorValues() const;
    // Saves edits (the editor as it was when the save was asked for); true
    // when the video was saved. A refusal or a failure says why in the memo
    // box and keeps what was typed.
    bool SaveVideo(const EditedVideo& edits);
    // Asks a question of the page. While it is open the page changes
    // nothing (QuestionOpen): no handler, menu or timer refills the trees or
    // the editors under it, so the answer acts on what the question named.
    int Ask(const QString& question);
    bool QuestionOpen() const { return questionOpen_; }
    // Chooses the shown video's node again (a save asked for before another
    // node was shown was refused): the editor keeps what was typed.
    void StayOnShownVideo();
    void ShowOnlineTVInfo(int id);
    void ClearVideoEditor();
    // The file dialog's start for a field's current value (media::FileDialogFolder).
    QString DialogFolder(const QString& value) const;
    void MarkChanged();
    // False, and the memo box says so, when the library is not open: every
    // write asks this before it asks anything else or opens a dialog.
    bool LibraryWritable() const;
    QString T(const char* key, const char* fallback) const;

    int shownVideo_ = 0;           // the video in the editor
    int shownChannel_ = 0;         // the channel in the editor
    QString coverHint_, infoHint_; // the pictures' stored names when the video was loaded or saved
    std::vector<int> resolutions_, surrounds_;
    bool loading_ = false;
    bool questionOpen_ = false;
};
