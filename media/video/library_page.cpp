/*
 * Builds and runs the settings page that edits the media library: the video tree, the online TV
 * tree and the target machines, each on its own tab. CreateControls lays out the tool buttons,
 * tabs and trees, and ConnectHandlers wires the buttons, the tree menus and the editor fields to
 * the handlers. FormCreate then fills the trees and lists, and LoadTexts puts in the translated
 * captions. Each tree is rebuilt from media::ReadTree, and its nodes carry an ID and an item flag.
 * SetEditorVisibility shows the tool buttons that fit the chosen node, and the buttons and tree
 * menus call the same handlers. Two flags are shared by the handlers: questionOpen_ makes them
 * ignore input while a question is open, and Changed makes the page close with kDataChanged once
 * anything has been stored.
 */
#include "library_page.h"

#include "library_dialogs.h"
#include "library_import.h"
#include "library_log.h"
#include "library_page_parts.h"
#include "library_pictures.h"

#include "core/data/database.h"
#include "core/page/file_dialog.h"
#include "core/page/page_ids.h"
#include "core/ui/chosen_row.h"
#include "core/ui/controls.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/held_touch.h"
#include "core/ui/language_files.h"
#include "core/ui/notifier.h"
#include "core/ui/pictures.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidget>
#include <utility>

using media::Kind;
using namespace media::parts;

namespace {

// Makes the tree used for both categories: touch-scrolled, no header, font 15 and 18-pixel icons,
// so that the icons from FolderIcon fit without scaling.
QTreeWidget* Tree(QWidget* parent, const char* name, const QRect& place) {
    auto* tree = new QTreeWidget(parent);
    ui::TouchList(tree);
    tree->setObjectName(name);
    tree->setGeometry(place);
    tree->setHeaderHidden(true);
    tree->setFont(FieldFont(15));
    tree->setIconSize(QSize(18, 18));
    return tree;
}

// Counts the ancestors of node, so the root is 0, a folder under it is 1, and in root → "Drama" →
// "Crime" the node "Crime" is 2; a null node counts as 0.
int NodeLevel(const QTreeWidgetItem* node) {
    int level = 0;
    for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

// Draws the 18×18 icon by hand: a blue play triangle for an item, and an outlined yellow box for
// the root and folders.
QIcon FolderIcon(bool item) {
    // Picture 0 for the root and folders, picture 1 for items.
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (item) {
        p.setBrush(QColor(0x3c, 0x97, 0xbf));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygon({QPoint(5, 3), QPoint(15, 9), QPoint(5, 15)}));
    } else {
        p.setBrush(QColor(0xf0, 0xc0, 0x40));
        p.setPen(QColor(0xa0, 0x80, 0x20));
        p.drawRect(1, 4, 16, 11);
    }
    return QIcon(pixmap);
}

// Copies the read tree depth-first in the order of Children, storing each node's ID and item flag
// in the item's roles so the handlers can read them back from the widget.
void AddNodes(QTreeWidgetItem* parent, const media::TreeNode& node) {
    for (const media::TreeNode& child : node.Children) {
        auto* item = new QTreeWidgetItem(parent, {child.Name});
        item->setData(0, kIDRole, child.ID);
        item->setData(0, kItemRole, child.Item);
        item->setIcon(0, FolderIcon(child.Item));
        AddNodes(item, child);
    }
}
} // namespace

// The file chooser opens one file or many according to multiple, starts in folder, and turns a
// filter text into file types; it is set before Build so that it exists before any control is
// made.
TfrmSettings_Video_new::TfrmSettings_Video_new(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmsettings_Video_new"),
                 page::Chrome::FullPageWithClose().WithTitle(), parent) {
    ChooseFiles = [this](const QString& filter, bool multiple, const QString& folder) {
        return page::ChooseFiles(Context(), this,
                                 {multiple ? page::FileChoice::OpenMany : page::FileChoice::Open,
                                  folder,
                                  page::FileTypesOf(filter),
                                  {}});
    };
    Build();
}

TfrmSettings_Video_new::~TfrmSettings_Video_new() = default;

// Looks a text up under the MSG_New section by key, with the Latin-1 fallback used when the
// language has none.
QString TfrmSettings_Video_new::T(const char* key, const char* fallback) const {
    return Context().Text(QStringLiteral("MSG_New"), QString::fromLatin1(key), QString::fromLatin1(fallback));
}

// Tool button i sits at x = 84 + 154·i and is 150 wide, a 4-pixel gap apart; the sixth (i = 5)
// spans 854 to 1004, inside the 1000-wide tab widget that starts at 12.
void TfrmSettings_Video_new::CreateControls() {
    // The keyboard and the six tool buttons in one row under the header.
    imgKeyboard = ui::MakeTileImage(this, "imgKeyboard", {12, 100, 60, 40});
    auto at = [](int i) { return QRect(84 + i * 154, 102, 150, 36); };
    btnAddFolder = TextButton(this, "imgAddFolder", "lblAddFolder", at(0), "Add folder...", 13);
    btnRename = TextButton(this, "imgRename", "lblRename", at(1), "Rename...", 13);
    btnDeleteFolder = TextButton(this, "imgDeleteFolder", "lblDeleteFolder", at(2), "Delete folder...", 13);
    btnAddVideo = TextButton(this, "imgAddVideo", "lblAddVideo", at(3), "Add video...", 13);
    btnDeleteVideo = TextButton(this, "imgDeleteVideo", "lblDeleteVideo", at(4), "Delete video", 13);
    btnImportVideos = TextButton(this, "imgImportVideos", "lblImportVideo", at(5), "Import videos...", 13);

    auto* tabs = new ui::DrawnTabWidget(this);
    tabs->setObjectName("page");
    tabs->setGeometry(12, 144, 1000, 498);
    tabs->setFont(FieldFont(15));
    page = tabs;
    // The sheet order sets the tab indexes the handlers test: 0 is videos, 1 is online TV and 2 is
    // target machines.
    QWidget* videos = tabs->AddSheet("TabSheet1");
    QWidget* online = tabs->AddSheet("TabSheet3");
    QWidget* targets = tabs->AddSheet("TabSheet2");

    auto* grpVideo = new QGroupBox(QStringLiteral("Category"), videos);
    grpVideo->setObjectName("grpCategory_video");
    grpVideo->setGeometry(6, 4, 330, 454);
    trvVideo = Tree(grpVideo, "trvVideo", {8, 22, 314, 424});
    CreateVideoEditor(videos);

    auto* grpOnline = new QGroupBox(QStringLiteral("Category"), online);
    grpOnline->setObjectName("grpCategory_onlineTV");
    grpOnline->setGeometry(6, 4, 330, 454);
    trvOnlineTV = Tree(grpOnline, "trvOnlineTV", {8, 22, 314, 424});
    CreateChannelEditor(online);
    CreateTargets(targets);
    // Runs after all three sheets are built, because it styles every group box and check box found
    // under the page, including those made by the editor and target builders.
    for (QGroupBox* box : findChildren<QGroupBox*>()) {
        box->setFont(FieldFont(14));
        box->setStyleSheet(QStringLiteral("QGroupBox { color: white; }"));
    }
    for (QCheckBox* box : findChildren<QCheckBox*>())
        box->setStyleSheet(QStringLiteral("color: white;"));
}

void TfrmSettings_Video_new::ConnectHandlers() {
    connect(imgKeyboard, &ui::TImage::clicked, this, [this] { ShowKeyboardFor(focusWidget()); });
    btnAddFolder->OnClick([this] { imgAddFolderClick(); });
    btnRename->OnClick([this] { imgRenameClick(); });
    btnDeleteFolder->OnClick([this] { imgDeleteFolderClick(); });
    btnAddVideo->OnClick([this] { imgAddVideoClick(); });
    btnDeleteVideo->OnClick([this] { imgDeleteVideoClick(); });
    btnImportVideos->OnClick([this] { imgImportVideosClick(); });
    // A node chosen (selected) is shown; the tree's focus mark alone chooses none.
    connect(trvVideo, &QTreeWidget::itemSelectionChanged, this, [this] { trvVideoClick(); });
    connect(trvOnlineTV, &QTreeWidget::itemSelectionChanged, this, [this] { trvOnlineTVClick(); });
    connect(page, &QTabWidget::currentChanged, this, &TfrmSettings_Video_new::pageChange);
    // A tree's menu opens on a right-click or a touch held on it.
    for (QTreeWidget* tree : {trvVideo, trvOnlineTV}) {
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu is rebuilt on every request, so that its entries follow the chosen node and
        // tab; while a question is open, the request is ignored.
        connect(tree, &QTreeWidget::customContextMenuRequested, this, [this, tree](const QPoint& at) {
            if (QuestionOpen()) return;
            TreeMenu(tree == trvOnlineTV ? Kind::OnlineTV : Kind::Video)
                ->exec(tree->viewport()->mapToGlobal(at));
        });
        ui::MenuOnHeldTouch(tree->viewport());
    }
    btnSave_video->OnClick([this] { imgSave_videoClick(); });
    btnOpenPic->OnClick([this] { imgOpenPicClick(); });
    btnLoadPicOfInfo->OnClick([this] { imgLoadPicOfInfoClick(); });
    btnUploadVideo->OnClick([this] { imgUploadVideoClick(); });
    btnSave_onlineTV->OnClick([this] { imgSave_onlineTVClick(); });
    // Any edit of the video editor marks it changed (the channel's letter has
    // a handler of its own and does not).
    for (QLineEdit* e : {editVideoName, editStart1, editStart2, editStart3, editDirector, editTime,
                         editRating, editAwards, editFAV1, editFAV2, editFAV3, editRecommended, editSubtitle,
                         editTagline, editBriefStory, editPicPath, editPicOfInfo, editVideoPath})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!loading_) VideoChanged = true;
        });
    for (QComboBox* c : {cboStartLetter_video, cboLanguage, cboResolution, cboSurround})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!loading_) VideoChanged = true;
        });
    connect(chkRipped, &QCheckBox::toggled, this, [this] {
        if (!loading_) VideoChanged = true;
    });
    connect(targets, &page::RecordList::rowChosen, this, &TfrmSettings_Video_new::lsvTargetMachineSelectItem);
    btnPrevious_Target_machine->OnClick([this] { imgPrevious_Target_machineClick(); });
    btnNext_Target_machine->OnClick([this] { imgNext_Target_machineClick(); });
    btnAdd_Target_Machine->OnClick([this] { imgAdd_Target_MachineClick(); });
    btnSave_target_machine->OnClick([this] { imgSave_target_machineClick(); });
    btnDelete_target_machine->OnClick([this] { imgDelete_target_machineClick(); });
}

// loading_ stays set for the whole fill, and the scope guard clears it on every way out, so
// filling the combos and fields marks no edit.
void TfrmSettings_Video_new::FormCreate() {
    loading_ = true;
    const auto filled = qScopeGuard([this] { loading_ = false; });
    const QSqlDatabase db = Media();
    // The indexes are made sure of before any read of the tree.
    media::EnsureLibraryIndexes(db);
    LoadCategoryTree(Kind::Video);
    LoadCategoryTree(Kind::OnlineTV);
    // Both editors stay hidden until a chosen node turns out to be an item; SetEditorVisibility
    // decides that.
    grpVideoInfo->hide();
    grpInfo_onlineTV->hide();
    for (ui::TouchButton* b : {btnAddFolder, btnRename, btnDeleteFolder, btnAddVideo, btnDeleteVideo,
                               btnImportVideos, btnOpenPic, btnLoadPicOfInfo, btnUploadVideo, btnSave_video,
                               btnSave_onlineTV, btnAdd_Target_Machine, btnSave_target_machine,
                               btnDelete_target_machine, btnPrevious_Target_machine, btnNext_Target_machine})
        ui::LoadBlankButtonPicture(b->Picture());
    ui::LoadKeyboardPicture(imgKeyboard);
    const QStringList letters = media::ReadLetters(db);
    cboStartLetter_video->addItems(letters);
    cboStartLetter_onlineTV->addItems(letters);
    // The languages come from the context's own database, not from the media library that the
    // other lists are read from.
    for (const auto& [id, name] : media::ReadLanguages(Context().Database()))
        cboLanguage->addItem(name, id);
    // Only the IDs are kept here; LoadTexts turns them into translated entries. If LoadTexts ran
    // before this, the resolution and surround combos would stay empty.
    resolutions_ = media::ReadDefinitionIDs(db, QStringLiteral("Resolution_def"));
    surrounds_ = media::ReadDefinitionIDs(db, QStringLiteral("Surround_def"));
    LoadTargetMachines();
    page->setCurrentIndex(0);
    SetEditorVisibility(Kind::Video);
    if (const QString line = media::LibraryNotOpenLine(db); !line.isEmpty()) AddMemo(line);
}

void TfrmSettings_Video_new::LoadTexts() {
    // Filling the lists is no edit of the video editor.
    loading_ = true;
    const auto filled = qScopeGuard([this] { loading_ = false; });
    ui::LoadFormTexts(this);
    lblTitle->setText(Context().Text("frmsettings_Video_new", "lblTitle", "Video settings"));
    btnAddFolder->Caption()->setText(T("00114", "Add folder..."));
    btnRename->Caption()->setText(T("00115", "Change folder name..."));
    btnDeleteFolder->Caption()->setText(T("00116", "Delete folder"));
    // Keeps the caption up to the first "(", so "Add video... (use a network path)" becomes "Add
    // video...".
    btnAddVideo->Caption()->setText(
        T("00117", "Add video... (use a network path)").section('(', 0, 0).trimmed());
    btnDeleteVideo->Caption()->setText(T("00118", "Delete video"));
    page->setTabText(0, QStringLiteral(" ") + Context().Text("frmsettings_Video_new", "TabSheet1", "Video"));
    page->setTabText(1, QStringLiteral(" ") + Context().Text("onlinetv", "00001", "Online TV"));
    page->setTabText(2, QStringLiteral(" ") +
                            Context().Text("frmsettings_Video_new", "TabSheet2", "Target machine"));
    cboResolution->clear();
    for (int id : resolutions_)
        cboResolution->addItem(Context().Text("resolution_def", QString::number(id), QString::number(id)),
                               id);
    cboSurround->clear();
    for (int id : surrounds_)
        cboSurround->addItem(Context().Text("surround_def", QString::number(id), QString::number(id)), id);
    // An index of −1 leaves no resolution or surround chosen until a video is shown.
    cboResolution->setCurrentIndex(-1);
    cboSurround->setCurrentIndex(-1);
    targets->SetColumns({T("00119", "Machine name"), Context().Text("Public", "00026", "Subnet ID"),
                         Context().Text("Public", "00027", "Device ID"), QStringLiteral("ID")},
                        {0, 0.4, 0.2, 0.2, 0.19}, true);
}

// Once anything has been stored, the page closes with kDataChanged whatever result it was closed
// with, so the caller knows the library changed.
void TfrmSettings_Video_new::done(int result) {
    page::Page::done(Changed ? page::result::kDataChanged : result);
}

void TfrmSettings_Video_new::MarkChanged() {
    Changed = true;
}

// An empty line from the library means it can be written. Otherwise the reason is shown and false
// is returned, so each handler checks this last, only when it would really write.
bool TfrmSettings_Video_new::LibraryWritable() const {
    const QString line = media::LibraryNotOpenWriteLine(Media());
    if (!line.isEmpty()) SayWriteFailed(line);
    return line.isEmpty();
}

// ---- Trees ------------------------------------------------------------------------------

QTreeWidget* TfrmSettings_Video_new::ActiveTree() const {
    // Only tab 1 maps to online TV; tabs 0 and 2 both give the video tree, so handlers that must
    // not act on the targets tab test the index themselves.
    return page->currentIndex() == 1 ? trvOnlineTV : trvVideo;
}

Kind TfrmSettings_Video_new::ActiveKind() const {
    return page->currentIndex() == 1 ? Kind::OnlineTV : Kind::Video;
}

// The signal blocker keeps clear() and setCurrentItem from reaching trvVideoClick, so a rebuild
// neither asks to save nor resets the shown video. The root has ID 0 and is never an item.
void TfrmSettings_Video_new::LoadCategoryTree(Kind kind, int selectID, bool item) {
    QTreeWidget* tree = kind == Kind::OnlineTV ? trvOnlineTV : trvVideo;
    const QSignalBlocker block(tree);
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, {T("00153", "Media library")});
    root->setData(0, kIDRole, 0);
    root->setData(0, kItemRole, false);
    root->setIcon(0, FolderIcon(false));
    AddNodes(root, media::ReadTree(Media(), kind));
    root->setExpanded(true);
    // The chosen node again, else the root.
    QTreeWidgetItem* chosen = selectID >= 0 ? FindNode(root, selectID, item) : nullptr;
    if (!chosen) chosen = root;
    {
        // Each ancestor of the chosen node is expanded, so that the chosen node is visible.
        for (QTreeWidgetItem* p = chosen->parent(); p; p = p->parent())
            p->setExpanded(true);
        tree->setCurrentItem(chosen);
    }
}

// The info group follows the chosen node even when the tree's tab is not shown, but the shared
// tool buttons change only for the tab that is shown, since both trees use the same buttons.
void TfrmSettings_Video_new::SetEditorVisibility(Kind kind) {
    QTreeWidget* tree = kind == Kind::OnlineTV ? trvOnlineTV : trvVideo;
    const QTreeWidgetItem* node = ui::ChosenItem(tree);
    const bool onTab = page->currentIndex() == (kind == Kind::OnlineTV ? 1 : 0);
    const bool item = IsItem(node);
    const bool folder = node && !item;
    const bool root = node && !node->parent();
    const int level = NodeLevel(node);
    // A folder may get a child only up to one level above the deepest allowed: with a maximum of
    // 2, the root (0) and level-1 folders show Add folder and level-2 folders do not.
    const int maxParent = media::MaxFolderLevel(kind) - 1;
    (kind == Kind::OnlineTV ? static_cast<QWidget*>(grpInfo_onlineTV) : grpVideoInfo)->setVisible(item);
    if (!onTab) return;
    btnAddFolder->SetVisible(folder && level <= maxParent);
    // The root cannot be renamed or deleted and holds no videos, so these three need a folder
    // below it.
    btnRename->SetVisible(folder && !root);
    btnDeleteFolder->SetVisible(folder && !root);
    btnAddVideo->SetVisible(folder && !root);
    btnDeleteVideo->SetVisible(item);
    // The import fills the video tree only, from the video tab.
    btnImportVideos->SetVisible(kind == Kind::Video);
    btnAddVideo->Caption()->setText(
        kind == Kind::OnlineTV
            ? QStringLiteral("Add online TV...")
            : T("00117", "Add video... (use a network path)").section('(', 0, 0).trimmed());
    btnDeleteVideo->Caption()->setText(kind == Kind::OnlineTV ? QStringLiteral("Delete online TV")
                                                              : T("00118", "Delete video"));
}

// Deletes the earlier menu of the same name, so each tree keeps one menu child. It then switches
// to the tree's tab and refreshes the buttons, because each entry copies the visibility of its
// button.
QMenu* TfrmSettings_Video_new::TreeMenu(Kind kind) {
    const bool online = kind == Kind::OnlineTV;
    const QString name = online ? QStringLiteral("popOnlineTV") : QStringLiteral("popVideo");
    if (auto* old = findChild<QMenu*>(name, Qt::FindDirectChildrenOnly)) delete old;
    auto* menu = ui::MakeTouchMenu(this);
    menu->setObjectName(name);
    page->setCurrentIndex(online ? 1 : 0);
    SetEditorVisibility(kind);
    auto entry = [&](const char* objectName, ui::TouchButton* button,
                     void (TfrmSettings_Video_new::*handler)()) {
        QAction* action = menu->addAction(button->Caption()->text(), this, handler);
        action->setObjectName(QString::fromLatin1(objectName) + (online ? "_onlineTV" : "_video"));
        // isVisibleTo(this) reads the button's own visibility within the page, so a hidden entry
        // matches a hidden button.
        action->setVisible(button->Picture()->isVisibleTo(this));
    };
    entry("popAddFolder", btnAddFolder, &TfrmSettings_Video_new::imgAddFolderClick);
    entry("popChangeFolderName", btnRename, &TfrmSettings_Video_new::imgRenameClick);
    entry("popDeleteFolder", btnDeleteFolder, &TfrmSettings_Video_new::imgDeleteFolderClick);
    menu->addSeparator();
    entry("popAdd", btnAddVideo, &TfrmSettings_Video_new::imgAddVideoClick);
    entry("popDelete", btnDeleteVideo, &TfrmSettings_Video_new::imgDeleteVideoClick);
    return menu;
}

// The targets tab has no tree, so all six tool buttons are hidden there.
void TfrmSettings_Video_new::pageChange(int tab) {
    if (tab == 0) {
        SetEditorVisibility(Kind::Video);
    } else if (tab == 1) {
        SetEditorVisibility(Kind::OnlineTV);
    } else {
        for (ui::TouchButton* b :
             {btnAddFolder, btnRename, btnDeleteFolder, btnAddVideo, btnDeleteVideo, btnImportVideos})
            b->SetVisible(false);
    }
}

void TfrmSettings_Video_new::trvVideoClick() {
    if (QuestionOpen()) return; // the answer decides what is shown next
    // Only a shown video (ID > 0) with edits leads to the question. The editor values are taken
    // before asking, so a Yes saves what was shown when the question opened.
    if (VideoChanged && shownVideo_ > 0) {
        // Yes saves the video as it was shown with the question.
        const EditedVideo asked = EditorValues();
        const QString question = T("00120", "Save the changes of the video?") + QStringLiteral("(") +
                                 asked.fields.VideoName + QStringLiteral(")");
        // A save refused or failed (its line says why) keeps the video shown
        // with what was typed, as Save itself does.
        if (Ask(question) == ui::kIdYes && !SaveVideo(asked)) return StayOnShownVideo();
    }
    // Reached after a No, a save that worked, or no edits at all; then the newly chosen node is
    // shown and the earlier edits are dropped.
    shownVideo_ = 0;
    const QTreeWidgetItem* node = ui::ChosenItem(trvVideo);
    if (IsItem(node)) ShowVideoInfo(NodeID(node));
    SetEditorVisibility(Kind::Video);
    VideoChanged = false;
}

// Chooses the shown video's node again with signals blocked, so the selection does not re-enter
// trvVideoClick; nothing happens if the node is gone or already chosen.
void TfrmSettings_Video_new::StayOnShownVideo() {
    const auto choose = [this] {
        QTreeWidgetItem* node = FindNode(trvVideo->topLevelItem(0), shownVideo_, true);
        if (!node || ui::ChosenItem(trvVideo) == node) return;
        const QSignalBlocker block(trvVideo);
        ui::ChooseIndex(trvVideo, trvVideo->indexFromItem(node));
    };
    choose();
    SetEditorVisibility(Kind::Video);
    // A touch on another node marks that node once this handler is done (the
    // view selects the touched row after making it current): the video's
    // node is chosen again when the touch has been handled.
    QTimer::singleShot(0, this, [choose, this, id = shownVideo_] {
        if (shownVideo_ == id) choose();
    });
}

// std::exchange keeps the flag as it was before, and the guard restores it, so a question asked
// while another is open does not clear the flag of the outer question.
int TfrmSettings_Video_new::Ask(const QString& question) {
    const bool outer = std::exchange(questionOpen_, true);
    const auto answered = qScopeGuard([this, outer] { questionOpen_ = outer; });
    return Context().Notify().MsgDlg(question);
}

// Channels have no unsaved-change question; choosing a node simply shows it.
void TfrmSettings_Video_new::trvOnlineTVClick() {
    if (QuestionOpen()) return;
    shownChannel_ = 0;
    const QTreeWidgetItem* node = ui::ChosenItem(trvOnlineTV);
    if (IsItem(node)) ShowOnlineTVInfo(NodeID(node));
    SetEditorVisibility(Kind::OnlineTV);
}

// ---- Folders ----------------------------------------------------------------------------

void TfrmSettings_Video_new::imgAddFolderClick() {
    // Tab 2 has no tree, so the folder handlers do nothing there.
    if (QuestionOpen() || page->currentIndex() > 1) return;
    QTreeWidget* tree = ActiveTree();
    const QTreeWidgetItem* node = ui::ChosenItem(tree);
    if (!node || IsItem(node) || !LibraryWritable()) return;
    const Kind kind = ActiveKind();
    auto* dialog = new TfrmAddFolder_Video(Context(), this);
    dialog->SetupFolderDialog({TfrmAddFolder_Video::kAdd, int(kind), NodeID(node), {}});
    const int result = dialog->exec();
    // The new folder's ID is read before the dialog is deleted; after a save, the tree is rebuilt
    // with that folder chosen.
    const int id = dialog->SavedID;
    delete dialog;
    if (result != page::result::kDataChanged) return;
    MarkChanged();
    LoadCategoryTree(kind, id);
}

void TfrmSettings_Video_new::imgRenameClick() {
    if (QuestionOpen() || page->currentIndex() > 1) return;
    const QTreeWidgetItem* node = ui::ChosenItem(ActiveTree());
    if (!node || IsItem(node) || !node->parent() || !LibraryWritable()) return;
    const Kind kind = ActiveKind();
    auto* dialog = new TfrmAddFolder_Video(Context(), this);
    dialog->SetupFolderDialog({TfrmAddFolder_Video::kRename, int(kind), NodeID(node), node->text(0)});
    const int result = dialog->exec();
    delete dialog;
    if (result != page::result::kDataChanged) return;
    MarkChanged();
    // NodeID(node) is evaluated as an argument before LoadCategoryTree runs, which matters because
    // the rebuild clears the tree and frees node.
    LoadCategoryTree(kind, NodeID(node));
}

void TfrmSettings_Video_new::imgDeleteFolderClick() {
    if (QuestionOpen() || page->currentIndex() > 1) return;
    QTreeWidget* tree = ActiveTree();
    const QTreeWidgetItem* node = ui::ChosenItem(tree);
    if (!node || IsItem(node) || !node->parent() || !LibraryWritable()) return;
    // The folder named in the question is the one deleted.
    const Kind kind = ActiveKind();
    // The ID is taken before the question, so the folder named in the question is the one deleted.
    const int id = NodeID(node);
    QString question = T("00059", "Delete the folder % with everything in it?");
    question.replace(QLatin1Char('%'), node->text(0));
    if (Ask(question) != ui::kIdYes) return;
    if (!Write([&] { return media::DeleteFolder(Media(), kind, id); },
               Context().Text("20091010", "00002", "Failed. Please try again.")))
        return;
    MarkChanged();
    // The shown video may lie in the deleted folder, so its edits and ID are dropped and no save
    // is offered for it later.
    if (tree == trvVideo) {
        VideoChanged = false;
        shownVideo_ = 0;
    }
    // Only the deleted folder's node is removed, with the nodes under it, and the tree is not
    // rebuilt.
    delete FindNode(tree->topLevelItem(0), id, false);
}

// ---- Videos -----------------------------------------------------------------------------------

void TfrmSettings_Video_new::imgAddVideoClick() {
    if (QuestionOpen() || page->currentIndex() > 1) return;
    const QTreeWidgetItem* node = ui::ChosenItem(ActiveTree());
    if (!node || IsItem(node) || !node->parent() || !LibraryWritable()) return;
    const int folderID = NodeID(node);
    // On the online TV tab the channel dialog adds the channel itself. The tree is rebuilt only
    // when that dialog reports kDataChanged.
    if (page->currentIndex() == 1) {
        const int result =
            Context().OpenPage(page::id::kMediaChannelDialog, this,
                               page::MakeArgs(media::ChannelDialogArgs{folderID, node->text(0)}));
        if (result == page::result::kDataChanged) {
            MarkChanged();
            LoadCategoryTree(Kind::OnlineTV, folderID);
        }
        return;
    }
    // The dialog opens at the library's share.
    const std::vector<media::ShareMount> mounts = media::ReadShareMounts(media::ShareMountsFile());
    QStringList files =
        ChooseFiles(QStringLiteral("All(*.*) (*)"), true, media::FileDialogFolder(mounts, {}));
    if (files.isEmpty()) return;
    // A file chosen under a mounted share is filed by its share path.
    for (QString& file : files)
        file = media::SharePathOf(mounts, file).value_or(file);
    // The write counts as failed when any file failed; the paths that cannot travel and the
    // refused paths are reported line by line below.
    const media::AddFilesOutcome out =
        WriteOutcome([&] { return media::AddVideoFiles(Media(), folderID, files); }, media::AddFilesOutcome{},
                     [](const media::AddFilesOutcome& o) { return o.Failed > 0; });
    for (const QString& path : out.CannotTravel)
        AddMemo(QStringLiteral("%1: the path %2; not added.").arg(path, media::WhyPathCannotTravel(path)));
    if (!out.Refused.isEmpty())
        AddMemo(T("00160", "The video file must lie on a network share (\\\\computer\\share\\...)."));
    // The tree is rebuilt only when something was added, and it keeps the target folder chosen.
    if (out.Added > 0) {
        MarkChanged();
        LoadCategoryTree(Kind::Video, folderID);
    }
}

void TfrmSettings_Video_new::imgDeleteVideoClick() {
    if (QuestionOpen() || page->currentIndex() > 1) return;
    QTreeWidget* tree = ActiveTree();
    const QTreeWidgetItem* node = ui::ChosenItem(tree);
    // This works on either tree; the tree that is shown decides whether a video or a channel is
    // deleted.
    if (!IsItem(node) || !LibraryWritable()) return;
    // The video or channel named in the question is the one deleted.
    const bool video = tree == trvVideo;
    const int id = NodeID(node);
    QString question = T("00063", "Delete %?");
    question.replace(QLatin1Char('%'), node->text(0));
    if (Ask(question) != ui::kIdYes) return;
    if (!Write([&] { return video ? media::DeleteVideo(Media(), id) : media::DeleteChannel(Media(), id); },
               DeleteFailedLine()))
        return;
    MarkChanged();
    // A deleted video can no longer be saved, so its edits and ID are dropped.
    if (video) {
        VideoChanged = false;
        shownVideo_ = 0;
    }
    delete FindNode(tree->topLevelItem(0), id, true);
}

// ---- Import -----------------------------------------------------------------------------------

void TfrmSettings_Video_new::imgImportVideosClick() {
    // The import fills the video tree only, so it runs only from tab 0.
    if (QuestionOpen() || page->currentIndex() != 0) return; // the import fills the video tree only
    const QTreeWidgetItem* node = ui::ChosenItem(trvVideo);
    if (!node || IsItem(node))
        return AddMemo(QStringLiteral("Please select the folder you want to import to"));
    // The root is level 0, so the import may target the root, a level-1 folder or a level-2
    // folder, and anything deeper is refused.
    const int level = NodeLevel(node);
    if (level > 2) return AddMemo(QStringLiteral("the selected folder level should be less than 3"));
    if (!LibraryWritable()) return;
    QStringList names;
    // The names from the root down are joined with "\" for the dialog, such as "Media
    // library\Drama\Crime" for a level-2 folder.
    for (const QTreeWidgetItem* p = node; p; p = p->parent())
        names.prepend(p->text(0));
    const int result = Context().OpenPage(
        page::id::kMediaImportDialog, this,
        page::MakeArgs(media::ImportDialogArgs{NodeID(node), level, names.join(QLatin1Char('\\'))}));
    // The import dialog reports kDataChanged only when it stored something; the tree is then
    // rebuilt with the target folder still chosen.
    if (result == page::result::kDataChanged) {
        MarkChanged();
        LoadCategoryTree(Kind::Video, NodeID(node));
    }
}
