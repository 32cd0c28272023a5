#include "library_page.h"

#include "library_dialogs.h"
#include "library_import.h"
#include "library_log.h"
#include "library_pictures.h"

#include "core/data/database.h"
#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/language_files.h"
#include "core/ui/notifier.h"
#include "core/ui/pictures.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QTreeWidget>

using media::Kind;

namespace {

constexpr int kIDRole = Qt::UserRole;
constexpr int kItemRole = Qt::UserRole + 1;

QSqlDatabase Media() {
    return data::SharedDatabase.MediaConnection();
}

QFont FieldFont(int px = 13) {
    QFont font("Arial");
    font.setPixelSize(px);
    return font;
}

QLineEdit* Field(QWidget* parent, const char* name, const QRect& place) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(place);
    edit->setFont(FieldFont());
    return edit;
}

QComboBox* Choice(QWidget* parent, const char* name, const QRect& place) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setGeometry(place);
    combo->setFont(FieldFont());
    return combo;
}

QLabel* FieldCaption(QWidget* parent, const char* name, const QRect& place, const QString& text) {
    return ui::MakeLabel(parent, name, place, ui::TextLook(12, true, Qt::AlignRight | Qt::AlignVCenter),
                         text);
}

// A text button: the blank button picture with its caption on it.
ui::TouchButton* TextButton(QWidget* parent, const QString& picture, const QString& caption,
                            const QRect& place, const QString& text, int px = 14) {
    ui::TImage* image = ui::MakeImage(parent, picture, place);
    QLabel* label = ui::MakeLabel(parent, caption, place, ui::TextLook(px, true, Qt::AlignCenter), text);
    return new ui::TouchButton(image, label);
}

QTreeWidget* Tree(QWidget* parent, const char* name, const QRect& place) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(name);
    tree->setGeometry(place);
    tree->setHeaderHidden(true);
    tree->setFont(FieldFont(15));
    tree->setIconSize(QSize(18, 18));
    return tree;
}

int NodeLevel(const QTreeWidgetItem* node) {
    int level = 0;
    for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

bool IsItem(const QTreeWidgetItem* node) {
    return node && node->data(0, kItemRole).toBool();
}

int NodeID(const QTreeWidgetItem* node) {
    return node ? node->data(0, kIDRole).toInt() : 0;
}

QTreeWidgetItem* FindNode(QTreeWidgetItem* node, int id, bool item) {
    if (!node) return nullptr;
    if (NodeID(node) == id && IsItem(node) == item) return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (QTreeWidgetItem* hit = FindNode(node->child(i), id, item)) return hit;
    return nullptr;
}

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

TfrmSettings_Video_new::TfrmSettings_Video_new(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmsettings_Video_new"),
                 page::Chrome::FullPageWithClose().WithTitle(), parent) {
    ChooseFiles = [this](const QString& filter, bool multiple) {
        if (multiple) return QFileDialog::getOpenFileNames(this, {}, {}, filter);
        const QString one = QFileDialog::getOpenFileName(this, {}, {}, filter);
        return one.isEmpty() ? QStringList() : QStringList{one};
    };
    Build();
}

TfrmSettings_Video_new::~TfrmSettings_Video_new() = default;

QString TfrmSettings_Video_new::T(const char* key, const char* fallback) const {
    return Context().Text(QStringLiteral("MSG_New"), QString::fromLatin1(key), QString::fromLatin1(fallback));
}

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
    for (QGroupBox* box : findChildren<QGroupBox*>()) {
        box->setFont(FieldFont(14));
        box->setStyleSheet(QStringLiteral("QGroupBox { color: white; }"));
    }
    for (QCheckBox* box : findChildren<QCheckBox*>())
        box->setStyleSheet(QStringLiteral("color: white;"));
}

void TfrmSettings_Video_new::CreateVideoEditor(QWidget* sheet) {
    grpVideoInfo = new QGroupBox(QStringLiteral("Current video information"), sheet);
    grpVideoInfo->setObjectName("grpVideoInfo");
    grpVideoInfo->setGeometry(344, 4, 644, 454);
    QWidget* g = grpVideoInfo;
    // Two columns of captioned fields.
    struct Row {
        QLineEdit** edit;
        const char* name;
        const char* caption;
    };
    const Row left[] = {
        {&editVideoName, "editVideoName", "Video name:"}, {&editStart1, "editStart1", "Star 1:"},
        {&editStart2, "editStart2", "Star 2:"},           {&editStart3, "editStart3", "Star 3:"},
        {&editDirector, "editDirector", "Director:"},     {&editTime, "editTime", "Time:"},
        {&editRating, "editRating", "Rating:"},           {&editAwards, "editAwards", "Awards:"}};
    const Row right[] = {
        {&editFAV1, "editFAV1", "Favorite 1:"},       {&editFAV2, "editFAV2", "Favorite 2:"},
        {&editFAV3, "editFAV3", "Favorite 3:"},       {&editRecommended, "editRecommended", "Recommended:"},
        {&editSubtitle, "editSubtitle", "Subtitle:"}, {&editTagline, "editTagline", "Tagline:"}};
    int y = 24;
    for (const Row& r : left) {
        FieldCaption(g, (QStringLiteral("lbl") + QString::fromLatin1(r.name).mid(4)).toLatin1(),
                     {4, y, 96, 26}, r.caption);
        *r.edit = Field(g, r.name, {104, y, 190, 26});
        y += 30;
    }
    y = 24;
    for (const Row& r : right) {
        FieldCaption(g, (QStringLiteral("lbl") + QString::fromLatin1(r.name).mid(4)).toLatin1(),
                     {296, y, 114, 26}, r.caption);
        *r.edit = Field(g, r.name, {414, y, 220, 26});
        y += 30;
    }
    FieldCaption(g, "lblStartLetter", {310, y, 100, 26}, "Start letter:");
    cboStartLetter_video = Choice(g, "cboStartLetter_video", {414, y, 70, 26});
    chkRipped = new QCheckBox(QStringLiteral("Ripped"), g);
    chkRipped->setObjectName("chkRipped");
    chkRipped->setGeometry(500, y, 130, 26);
    chkRipped->setFont(FieldFont());
    y += 30;
    FieldCaption(g, "lblLanguage", {310, y, 100, 26}, "Language:");
    cboLanguage = Choice(g, "cboLanguage", {414, y, 220, 26});
    y = 264;
    FieldCaption(g, "lblBriefStory", {4, y, 96, 26}, "Story:");
    editBriefStory = Field(g, "editBriefStory", {104, y, 530, 26});
    y += 30;
    FieldCaption(g, "lblResolution", {4, y, 96, 26}, "Resolution:");
    cboResolution = Choice(g, "cboResolution", {104, y, 200, 26});
    FieldCaption(g, "lblSurround", {310, y, 100, 26}, "Surround:");
    cboSurround = Choice(g, "cboSurround", {414, y, 220, 26});
    y += 30;
    FieldCaption(g, "lblPicPath", {4, y, 96, 26}, "Cover:");
    editPicPath = Field(g, "editPicPath", {104, y, 150, 26});
    btnOpenPic = TextButton(g, "imgOpenPic", "lblOpenPic", {258, y, 40, 26}, "...");
    y += 30;
    FieldCaption(g, "lblPicOfInfo", {4, y, 96, 26}, "Info picture:");
    editPicOfInfo = Field(g, "editPicOfInfo", {104, y, 150, 26});
    btnLoadPicOfInfo = TextButton(g, "imgLoadPicOfInfo", "lblSelectPicOfInfo", {258, y, 40, 26}, "...");
    y += 30;
    FieldCaption(g, "lblVideoPath", {4, y, 96, 26}, "Video path:");
    editVideoPath = Field(g, "editVideoPath", {104, y, 380, 26});
    btnUploadVideo = TextButton(g, "imgUploadVideo", "lblUploadVideo", {488, y, 40, 26}, "...");
    QLabel* example = ui::MakeLabel(g, "lblVideoPathExample", {104, y + 28, 420, 20}, ui::TextLook(12, false),
                                    QStringLiteral("for example: \\\\mediaserver\\videos\\Film.avi"));
    example->setStyleSheet(QStringLiteral("color: #ff4040"));
    imgPic = ui::MakeTileImage(g, "imgPic", {306, 322, 120, 58});
    btnSave_video = TextButton(g, "imgSave_video", "lblSave", {534, 408, 100, 38}, "Save", 16);
}

void TfrmSettings_Video_new::CreateChannelEditor(QWidget* sheet) {
    grpInfo_onlineTV = new QGroupBox(QStringLiteral("Current online TV information"), sheet);
    grpInfo_onlineTV->setObjectName("grpInfo_onlineTV");
    grpInfo_onlineTV->setGeometry(344, 4, 644, 260);
    QWidget* g = grpInfo_onlineTV;
    FieldCaption(g, "lblTVName", {4, 34, 110, 30}, "TV name:");
    editTVName = Field(g, "editTVName_onlineTV", {120, 34, 500, 30});
    FieldCaption(g, "lblStartLetter_onlineTV", {4, 74, 110, 30}, "Start letter:");
    cboStartLetter_onlineTV = Choice(g, "cboStartLetter_onlineTV", {120, 74, 80, 30});
    FieldCaption(g, "lblURL_onlineTV", {4, 114, 110, 30}, "URL:");
    editURL_onlineTV = Field(g, "editURL_onlineTV", {120, 114, 500, 30});
    btnSave_onlineTV = TextButton(g, "imgSave_onlineTV", "lblSave_onlineTV", {520, 200, 100, 44}, "Save", 16);
}

void TfrmSettings_Video_new::CreateTargets(QWidget* sheet) {
    lsvTargetMachine = ui::MakeReportList(sheet, "lsvTargetMachine", {6, 8, 560, 400});
    lsvTargetMachine->setColumnCount(4);
    lsvTargetMachine->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    btnPrevious_Target_machine = TextButton(sheet, "imgPrevious_Target_machine", "lblPrevious",
                                            {576, 8, 48, 48}, QStringLiteral("\u25B2"), 18);
    btnNext_Target_machine = TextButton(sheet, "imgNext_Target_machine", "lblNext", {576, 360, 48, 48},
                                        QStringLiteral("\u25BC"), 18);
    auto box = [&](const char* name, const char* title, int y, QLineEdit** n, QLineEdit** s, QLineEdit** d,
                   const char* suffix) {
        auto* g = new QGroupBox(QString::fromLatin1(title), sheet);
        g->setObjectName(name);
        g->setGeometry(636, y, 352, 170);
        FieldCaption(g, (QByteArray("lblName_") + suffix).constData(), {4, 26, 110, 28}, "Name:");
        *n = Field(g, (QByteArray("editTargetMachine_") + suffix).constData(), {118, 26, 224, 28});
        FieldCaption(g, (QByteArray("lblSubnet_") + suffix).constData(), {4, 60, 110, 28}, "Subnet ID:");
        *s = Field(g, (QByteArray("editSubnetID_") + suffix).constData(), {118, 60, 80, 28});
        FieldCaption(g, (QByteArray("lblDevice_") + suffix).constData(), {4, 94, 110, 28}, "Device ID:");
        *d = Field(g, (QByteArray("editDeviceID_") + suffix).constData(), {118, 94, 80, 28});
        return g;
    };
    QGroupBox* add =
        box("grpAdd", "Add", 8, &editTargetMachine_add, &editSubnetID_add, &editDeviceID_add, "add");
    btnAdd_Target_Machine =
        TextButton(add, "imgAdd_Target_Machine", "lblAdd_Zone", {232, 126, 110, 36}, "Add");
    QGroupBox* modify = box("grpModify", "Modify", 190, &editTargetMachine_modify, &editSubnetID_modify,
                            &editDeviceID_modify, "modify");
    btnSave_target_machine =
        TextButton(modify, "imgSave_target_machine", "Label18", {232, 126, 110, 36}, "Save");
    btnDelete_target_machine =
        TextButton(sheet, "imgDelete_target_machine", "Label24", {878, 372, 110, 36}, "Delete");
}

void TfrmSettings_Video_new::ConnectHandlers() {
    connect(imgKeyboard, &ui::TImage::clicked, this, [this] { ShowKeyboardFor(focusWidget()); });
    btnAddFolder->OnClick([this] { imgAddFolderClick(); });
    btnRename->OnClick([this] { imgRenameClick(); });
    btnDeleteFolder->OnClick([this] { imgDeleteFolderClick(); });
    btnAddVideo->OnClick([this] { imgAddVideoClick(); });
    btnDeleteVideo->OnClick([this] { imgDeleteVideoClick(); });
    btnImportVideos->OnClick([this] { imgImportVideosClick(); });
    connect(trvVideo, &QTreeWidget::currentItemChanged, this, [this] { trvVideoClick(); });
    connect(trvOnlineTV, &QTreeWidget::currentItemChanged, this, [this] { trvOnlineTVClick(); });
    connect(page, &QTabWidget::currentChanged, this, &TfrmSettings_Video_new::pageChange);
    for (QTreeWidget* tree : {trvVideo, trvOnlineTV}) {
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tree, &QTreeWidget::customContextMenuRequested, this, [this, tree](const QPoint& at) {
            TreeMenu(tree == trvOnlineTV ? Kind::OnlineTV : Kind::Video)
                ->exec(tree->viewport()->mapToGlobal(at));
        });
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
    connect(lsvTargetMachine, &QTreeWidget::itemSelectionChanged, this,
            &TfrmSettings_Video_new::lsvTargetMachineSelectItem);
    btnPrevious_Target_machine->OnClick([this] { imgPrevious_Target_machineClick(); });
    btnNext_Target_machine->OnClick([this] { imgNext_Target_machineClick(); });
    btnAdd_Target_Machine->OnClick([this] { imgAdd_Target_MachineClick(); });
    btnSave_target_machine->OnClick([this] { imgSave_target_machineClick(); });
    btnDelete_target_machine->OnClick([this] { imgDelete_target_machineClick(); });
}

void TfrmSettings_Video_new::FormCreate() {
    loading_ = true;
    const auto filled = qScopeGuard([this] { loading_ = false; });
    const QSqlDatabase db = Media();
    media::EnsureLibraryIndexes(db);
    LoadCategoryTree(Kind::Video);
    LoadCategoryTree(Kind::OnlineTV);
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
    for (const auto& [id, name] : media::ReadLanguages(Context().Database()))
        cboLanguage->addItem(name, id);
    resolutions_ = media::ReadDefinitionIDs(db, QStringLiteral("Resolution_def"));
    surrounds_ = media::ReadDefinitionIDs(db, QStringLiteral("Surround_def"));
    LoadTargetMachines();
    page->setCurrentIndex(0);
    SetEditorVisibility(Kind::Video);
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
    cboResolution->setCurrentIndex(-1);
    cboSurround->setCurrentIndex(-1);
    lsvTargetMachine->setHeaderLabels({T("00119", "Machine name"),
                                       Context().Text("Public", "00026", "Subnet ID"),
                                       Context().Text("Public", "00027", "Device ID"), QStringLiteral("ID")});
    const int w = lsvTargetMachine->viewport()->width();
    const double shares[4] = {0.4, 0.2, 0.2, 0.2};
    for (int i = 0; i < 4; ++i)
        lsvTargetMachine->setColumnWidth(i, int(w * shares[i] + 0.5));
}

void TfrmSettings_Video_new::done(int result) {
    page::Page::done(Changed ? page::result::kDataChanged : result);
}

void TfrmSettings_Video_new::MarkChanged() {
    Changed = true;
}

// ---- Trees ------------------------------------------------------------------------------

QTreeWidget* TfrmSettings_Video_new::ActiveTree() const {
    return page->currentIndex() == 1 ? trvOnlineTV : trvVideo;
}

Kind TfrmSettings_Video_new::ActiveKind() const {
    return page->currentIndex() == 1 ? Kind::OnlineTV : Kind::Video;
}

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
        for (QTreeWidgetItem* p = chosen->parent(); p; p = p->parent())
            p->setExpanded(true);
        tree->setCurrentItem(chosen);
    }
}

void TfrmSettings_Video_new::SetEditorVisibility(Kind kind) {
    QTreeWidget* tree = kind == Kind::OnlineTV ? trvOnlineTV : trvVideo;
    const QTreeWidgetItem* node = tree->currentItem();
    const bool onTab = page->currentIndex() == (kind == Kind::OnlineTV ? 1 : 0);
    const bool item = IsItem(node);
    const bool folder = node && !item;
    const bool root = node && !node->parent();
    const int level = NodeLevel(node);
    const int maxParent = media::MaxFolderLevel(kind) - 1;
    (kind == Kind::OnlineTV ? static_cast<QWidget*>(grpInfo_onlineTV) : grpVideoInfo)->setVisible(item);
    if (!onTab) return;
    btnAddFolder->SetVisible(folder && level <= maxParent);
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

QMenu* TfrmSettings_Video_new::TreeMenu(Kind kind) {
    const bool online = kind == Kind::OnlineTV;
    const QString name = online ? QStringLiteral("popOnlineTV") : QStringLiteral("popVideo");
    if (auto* old = findChild<QMenu*>(name, Qt::FindDirectChildrenOnly)) delete old;
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    page->setCurrentIndex(online ? 1 : 0);
    SetEditorVisibility(kind);
    auto entry = [&](const char* objectName, ui::TouchButton* button,
                     void (TfrmSettings_Video_new::*handler)()) {
        QAction* action = menu->addAction(button->Caption()->text(), this, handler);
        action->setObjectName(QString::fromLatin1(objectName) + (online ? "_onlineTV" : "_video"));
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
    if (VideoChanged && shownVideo_ > 0) {
        const QString question = T("00120", "Save the changes of the video?") + QStringLiteral("(") +
                                 editVideoName->text() + QStringLiteral(")");
        if (Context().Notify().MsgDlg(question) == ui::kIdYes) imgSave_videoClick();
    }
    shownVideo_ = 0;
    const QTreeWidgetItem* node = trvVideo->currentItem();
    if (IsItem(node)) ShowVideoInfo(NodeID(node));
    SetEditorVisibility(Kind::Video);
    VideoChanged = false;
}

void TfrmSettings_Video_new::trvOnlineTVClick() {
    shownChannel_ = 0;
    const QTreeWidgetItem* node = trvOnlineTV->currentItem();
    if (IsItem(node)) ShowOnlineTVInfo(NodeID(node));
    SetEditorVisibility(Kind::OnlineTV);
}

// ---- Folders ----------------------------------------------------------------------------

void TfrmSettings_Video_new::imgAddFolderClick() {
    if (page->currentIndex() > 1) return;
    QTreeWidget* tree = ActiveTree();
    const QTreeWidgetItem* node = tree->currentItem();
    if (!node || IsItem(node)) return;
    const Kind kind = ActiveKind();
    auto* dialog = new TfrmAddFolder_Video(Context(), this);
    dialog->SetupFolderDialog({TfrmAddFolder_Video::kAdd, int(kind), NodeID(node), {}});
    const int result = dialog->exec();
    const int id = dialog->SavedID;
    delete dialog;
    if (result != page::result::kDataChanged) return;
    MarkChanged();
    LoadCategoryTree(kind, id);
}

void TfrmSettings_Video_new::imgRenameClick() {
    if (page->currentIndex() > 1) return;
    const QTreeWidgetItem* node = ActiveTree()->currentItem();
    if (!node || IsItem(node) || !node->parent()) return;
    const Kind kind = ActiveKind();
    auto* dialog = new TfrmAddFolder_Video(Context(), this);
    dialog->SetupFolderDialog({TfrmAddFolder_Video::kRename, int(kind), NodeID(node), node->text(0)});
    const int result = dialog->exec();
    delete dialog;
    if (result != page::result::kDataChanged) return;
    MarkChanged();
    LoadCategoryTree(kind, NodeID(node));
}

void TfrmSettings_Video_new::imgDeleteFolderClick() {
    if (page->currentIndex() > 1) return;
    QTreeWidget* tree = ActiveTree();
    QTreeWidgetItem* node = tree->currentItem();
    if (!node || IsItem(node) || !node->parent()) return;
    QString question = T("00059", "Delete the folder % with everything in it?");
    question.replace(QLatin1Char('%'), node->text(0));
    if (Context().Notify().MsgDlg(question) != ui::kIdYes) return;
    if (!media::DeleteFolder(Media(), ActiveKind(), NodeID(node))) {
        AddMemo(Context().Text("20091010", "00002", "Failed. Please try again."));
        return;
    }
    MarkChanged();
    if (tree == trvVideo) {
        VideoChanged = false;
        shownVideo_ = 0;
    }
    delete node;
}

// ---- Videos -----------------------------------------------------------------------------------

void TfrmSettings_Video_new::imgAddVideoClick() {
    if (page->currentIndex() > 1) return;
    const QTreeWidgetItem* node = ActiveTree()->currentItem();
    if (!node || IsItem(node) || !node->parent()) return;
    const int folderID = NodeID(node);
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
    QStringList files = ChooseFiles(QStringLiteral("All(*.*) (*)"), true);
    if (files.isEmpty()) return;
    // A file chosen under a mounted share is filed by its share path.
    const std::vector<media::ShareMount> mounts = media::ReadShareMounts(media::ShareMountsFile());
    for (QString& file : files)
        file = media::SharePathOf(mounts, file).value_or(file);
    const media::AddFilesOutcome out = media::AddVideoFiles(Media(), folderID, files);
    if (!out.Refused.isEmpty())
        AddMemo(T("00160", "The video file must lie on a network share (\\\\computer\\share\\...)."));
    if (out.Added > 0) {
        MarkChanged();
        LoadCategoryTree(Kind::Video, folderID);
    }
}

void TfrmSettings_Video_new::imgDeleteVideoClick() {
    if (page->currentIndex() > 1) return;
    QTreeWidget* tree = ActiveTree();
    QTreeWidgetItem* node = tree->currentItem();
    if (!IsItem(node)) return;
    QString question = T("00063", "Delete %?");
    question.replace(QLatin1Char('%'), node->text(0));
    if (Context().Notify().MsgDlg(question) != ui::kIdYes) return;
    const bool video = tree == trvVideo;
    if (!(video ? media::DeleteVideo(Media(), NodeID(node)) : media::DeleteChannel(Media(), NodeID(node))))
        return;
    MarkChanged();
    if (video) {
        VideoChanged = false;
        shownVideo_ = 0;
    }
    delete node;
}

void TfrmSettings_Video_new::ClearVideoEditor() {
    for (QLineEdit* e : grpVideoInfo->findChildren<QLineEdit*>())
        e->clear();
    for (QComboBox* c : {cboStartLetter_video, cboLanguage, cboResolution, cboSurround})
        c->setCurrentIndex(-1);
    chkRipped->setChecked(false);
    imgPic->SetPicture({});
    coverHint_.clear();
    infoHint_.clear();
}

void TfrmSettings_Video_new::ShowVideoInfo(int videoID) {
    loading_ = true;
    const auto done = qScopeGuard([this] { loading_ = false; });
    ClearVideoEditor();
    const std::optional<media::Video> v = media::ReadVideo(Media(), videoID);
    if (!v) return;
    shownVideo_ = v->VideoID;
    editVideoName->setText(v->VideoName);
    editStart1->setText(v->StartName1);
    editStart2->setText(v->StartName2);
    editStart3->setText(v->StartName3);
    editDirector->setText(v->Director);
    editTime->setText(v->VideoTime);
    editRating->setText(v->Rating);
    editAwards->setText(v->Awards);
    editFAV1->setText(v->Favorites1);
    editFAV2->setText(v->Favorites2);
    editFAV3->setText(v->Favorites3);
    editRecommended->setText(v->Recommended);
    editSubtitle->setText(v->SubTitle);
    editTagline->setText(v->Tagline);
    editBriefStory->setText(v->BriefStory);
    editVideoPath->setText(v->VideoNetPath);
    const QString folder = media::PictureFolder();
    coverHint_ = media::PictureFile(folder, v->PicNetPath).value_or(QString());
    infoHint_ = media::PictureFile(folder, v->PicNameOfInfo).value_or(QString());
    editPicPath->setText(coverHint_);
    editPicOfInfo->setText(infoHint_);
    if (!coverHint_.isEmpty() && QFileInfo::exists(coverHint_))
        imgPic->SetPicture(ui::LoadPicture(coverHint_, imgPic->size()));
    cboStartLetter_video->setCurrentIndex(cboStartLetter_video->findText(v->StartLetter.toUpper()));
    cboResolution->setCurrentIndex(cboResolution->findData(v->ResolutionID));
    cboSurround->setCurrentIndex(cboSurround->findData(v->SurroundID));
    cboLanguage->setCurrentIndex(cboLanguage->findData(v->VideoLanguageID));
    chkRipped->setChecked(v->Ripped);
}

void TfrmSettings_Video_new::imgSave_videoClick() {
    const ui::BusyCursor busy;
    if (shownVideo_ <= 0) return;
    std::optional<media::Video> v = media::ReadVideo(Media(), shownVideo_);
    if (!v) return;
    v->VideoName = editVideoName->text();
    v->StartLetter = cboStartLetter_video->currentText();
    v->StartName1 = editStart1->text();
    v->StartName2 = editStart2->text();
    v->StartName3 = editStart3->text();
    v->Director = editDirector->text();
    v->VideoTime = editTime->text();
    v->Rating = editRating->text();
    v->Awards = editAwards->text();
    v->Favorites1 = editFAV1->text();
    v->Favorites2 = editFAV2->text();
    v->Favorites3 = editFAV3->text();
    v->Recommended = editRecommended->text();
    v->SubTitle = editSubtitle->text();
    v->Tagline = editTagline->text();
    v->BriefStory = editBriefStory->text();
    v->VideoNetPath = editVideoPath->text();
    v->ResolutionID = cboResolution->currentIndex() < 0 ? -1 : cboResolution->currentData().toInt();
    v->SurroundID = cboSurround->currentIndex() < 0 ? -1 : cboSurround->currentData().toInt();
    v->VideoLanguageID = cboLanguage->currentIndex() < 0 ? 0 : cboLanguage->currentData().toInt();
    v->Ripped = chkRipped->isChecked();
    // The checks come first: a refused save copies no picture.
    if (v->VideoName.isEmpty()) return AddMemo(T("00058", "Please type a name."));
    if (!media::VideoPathAccepted(v->VideoNetPath))
        return AddMemo(
            T("00061", "The video path must be a network path (%")
                .replace(QLatin1Char('%'), QStringLiteral("\\\\computer\\share\\film.avi, "
                                                          "http://server/film.avi, mms://server/film)")));
    // A new picture is copied first; the row takes its name only once copied.
    auto picture = [this](QLineEdit* edit, QString& hint, QString& column) -> bool {
        const QString chosen = edit->text().trimmed();
        if (chosen == hint) return true;
        if (chosen.isEmpty()) {
            column.clear();
            hint.clear();
            return true;
        }
        QString error;
        const std::optional<QString> name = media::StorePicture(chosen, media::PictureFolder(), &error);
        if (!name) {
            AddMemo(QStringLiteral("The picture %1 could not be copied: %2").arg(chosen, error));
            return false;
        }
        column = *name;
        hint = media::PictureFile(media::PictureFolder(), *name).value_or(QString());
        return true;
    };
    if (!picture(editPicPath, coverHint_, v->PicNetPath) ||
        !picture(editPicOfInfo, infoHint_, v->PicNameOfInfo))
        return;
    switch (media::UpdateVideo(Media(), *v)) {
    case media::ItemResult::Saved:
        break;
    case media::ItemResult::NameInUse:
        return AddMemo(T("00060", "That name is in use already."));
    default:
        return AddMemo(Context().Text("20091010", "00002", "Failed. Please try again."));
    }
    if (QTreeWidgetItem* node = FindNode(trvVideo->topLevelItem(0), shownVideo_, true))
        if (node->text(0) != v->VideoName) node->setText(0, v->VideoName);
    {
        loading_ = true;
        editPicPath->setText(coverHint_);
        editPicOfInfo->setText(infoHint_);
        loading_ = false;
    }
    AddMemo(T("00062", "Saved."));
    VideoChanged = false;
    MarkChanged();
}

void TfrmSettings_Video_new::imgUploadVideoClick() {
    const QStringList files = ChooseFiles(QStringLiteral("All(*.*) (*)"), false);
    if (files.isEmpty()) return;
    const QString path =
        media::SharePathOf(media::ReadShareMounts(media::ShareMountsFile()), files.first().trimmed())
            .value_or(files.first().trimmed());
    if (path.startsWith(QLatin1String("\\\\"))) {
        editVideoPath->setText(path);
        return;
    }
    AddMemo(QStringLiteral(
        "Please choose the video by its network path (\\\\computer\\share\\...); share a local "
        "folder first."));
}

void TfrmSettings_Video_new::imgOpenPicClick() {
    const QStringList files = ChooseFiles(QStringLiteral("Pictures (*.jpg *.jpeg *.bmp)"), false);
    if (files.isEmpty()) return;
    editPicPath->setText(files.first().trimmed());
    imgPic->SetPicture(ui::LoadPicture(files.first().trimmed(), imgPic->size()));
}

void TfrmSettings_Video_new::imgLoadPicOfInfoClick() {
    const QStringList files = ChooseFiles(QStringLiteral("Pictures (*.jpg *.jpeg *.bmp)"), false);
    if (!files.isEmpty()) editPicOfInfo->setText(files.first().trimmed());
}

// ---- Import -----------------------------------------------------------------------------------

void TfrmSettings_Video_new::imgImportVideosClick() {
    if (page->currentIndex() != 0) return; // the import fills the video tree only
    const QTreeWidgetItem* node = trvVideo->currentItem();
    if (!node || IsItem(node))
        return AddMemo(QStringLiteral("Please select the folder you want to import to"));
    const int level = NodeLevel(node);
    if (level > 2) return AddMemo(QStringLiteral("the selected folder level should be less than 3"));
    QStringList names;
    for (const QTreeWidgetItem* p = node; p; p = p->parent())
        names.prepend(p->text(0));
    const int result = Context().OpenPage(
        page::id::kMediaImportDialog, this,
        page::MakeArgs(media::ImportDialogArgs{NodeID(node), level, names.join(QLatin1Char('\\'))}));
    if (result == page::result::kDataChanged) {
        MarkChanged();
        LoadCategoryTree(Kind::Video, NodeID(node));
    }
}

// ---- Channels ---------------------------------------------------------------------------------

void TfrmSettings_Video_new::ShowOnlineTVInfo(int id) {
    const std::optional<media::Channel> c = media::ReadChannel(Media(), id);
    editTVName->clear();
    editURL_onlineTV->clear();
    cboStartLetter_onlineTV->setCurrentIndex(-1);
    if (!c) return;
    shownChannel_ = c->ID;
    editTVName->setText(c->TVName);
    editURL_onlineTV->setText(c->URL);
    cboStartLetter_onlineTV->setCurrentIndex(cboStartLetter_onlineTV->findText(c->StartLetter.toUpper()));
}

void TfrmSettings_Video_new::imgSave_onlineTVClick() {
    const ui::BusyCursor busy;
    if (shownChannel_ <= 0) return;
    std::optional<media::Channel> c = media::ReadChannel(Media(), shownChannel_);
    if (!c) return;
    c->TVName = editTVName->text();
    c->URL = editURL_onlineTV->text();
    c->StartLetter = cboStartLetter_onlineTV->currentText();
    switch (media::UpdateChannel(Media(), *c)) {
    case media::ItemResult::Saved:
        break;
    case media::ItemResult::EmptyName:
        return AddMemo(T("00058", "Please type a name."));
    case media::ItemResult::NameInUse:
        return AddMemo(T("00060", "That name is in use already."));
    default:
        return AddMemo(Context().Text("20091010", "00002", "Failed. Please try again."));
    }
    if (QTreeWidgetItem* node = FindNode(trvOnlineTV->topLevelItem(0), shownChannel_, true))
        node->setText(0, c->TVName);
    AddMemo(T("00062", "Saved."));
    MarkChanged();
}

// ---- Video clients ----------------------------------------------------------------------------

void TfrmSettings_Video_new::LoadTargetMachines() {
    const QSignalBlocker block(lsvTargetMachine);
    lsvTargetMachine->clear();
    for (const media::TargetMachine& m : media::ReadTargetMachines(Media())) {
        auto* row =
            new QTreeWidgetItem(lsvTargetMachine, {m.Remark, QString::number(m.subnetID),
                                                   QString::number(m.deviceID), QString::number(m.ID)});
        row->setData(0, kIDRole, m.ID);
    }
    lsvTargetMachineSelectItem();
}

void TfrmSettings_Video_new::lsvTargetMachineSelectItem() {
    const QList<QTreeWidgetItem*> chosen = lsvTargetMachine->selectedItems();
    const QTreeWidgetItem* row = chosen.isEmpty() ? nullptr : chosen.first();
    editTargetMachine_modify->setText(row ? row->text(0) : QString());
    editSubnetID_modify->setText(row ? row->text(1) : QString());
    editDeviceID_modify->setText(row ? row->text(2) : QString());
}

void TfrmSettings_Video_new::MoveTarget(int step) {
    const int n = lsvTargetMachine->topLevelItemCount();
    if (n == 0) return;
    const QList<QTreeWidgetItem*> chosen = lsvTargetMachine->selectedItems();
    int at = chosen.isEmpty() ? 0 : lsvTargetMachine->indexOfTopLevelItem(chosen.first());
    if (!chosen.isEmpty()) at = (at + step + n) % n;
    QTreeWidgetItem* row = lsvTargetMachine->topLevelItem(at);
    lsvTargetMachine->setCurrentItem(row);
    row->setSelected(true);
}

void TfrmSettings_Video_new::imgPrevious_Target_machineClick() {
    MoveTarget(-1);
}

void TfrmSettings_Video_new::imgNext_Target_machineClick() {
    MoveTarget(+1);
}

namespace {

QString TargetMessage(const page::PageContext& c, media::TargetCheck check) {
    switch (check) {
    case media::TargetCheck::EmptyName:
        return c.Text("MSG_New", "00064", "Please type the machine's name.");
    case media::TargetCheck::BadSubnet:
        return c.Text("MSG_New", "00065", "The subnet ID must be a number from 0 to 254.");
    case media::TargetCheck::BadDevice:
        return c.Text("MSG_New", "00066", "The device ID must be a number from 0 to 254.");
    case media::TargetCheck::Ok:
        break;
    }
    return {};
}

} // namespace

void TfrmSettings_Video_new::imgAdd_Target_MachineClick() {
    media::TargetMachine m;
    const media::TargetCheck check = media::CheckTargetMachine(
        editTargetMachine_add->text(), editSubnetID_add->text(), editDeviceID_add->text(), &m);
    if (check != media::TargetCheck::Ok) return AddMemo(TargetMessage(Context(), check));
    if (!media::InsertTargetMachine(Media(), m)) return;
    MarkChanged();
    LoadTargetMachines();
}

void TfrmSettings_Video_new::imgSave_target_machineClick() {
    const QList<QTreeWidgetItem*> chosen = lsvTargetMachine->selectedItems();
    if (chosen.isEmpty()) return AddMemo(T("00067", "Please select a machine first."));
    media::TargetMachine m;
    const media::TargetCheck check = media::CheckTargetMachine(
        editTargetMachine_modify->text(), editSubnetID_modify->text(), editDeviceID_modify->text(), &m);
    if (check != media::TargetCheck::Ok) return AddMemo(TargetMessage(Context(), check));
    m.ID = chosen.first()->data(0, kIDRole).toInt();
    if (!media::UpdateTargetMachine(Media(), m)) return;
    MarkChanged();
    LoadTargetMachines();
}

void TfrmSettings_Video_new::imgDelete_target_machineClick() {
    const QList<QTreeWidgetItem*> chosen = lsvTargetMachine->selectedItems();
    if (chosen.isEmpty()) return AddMemo(T("00067", "Please select a machine first."));
    const QString question = T("00068", "Delete the machine?") + QStringLiteral("(") +
                             editTargetMachine_modify->text() + QStringLiteral(")");
    if (Context().Notify().MsgDlg(question) != ui::kIdYes) return;
    if (!media::DeleteTargetMachine(Media(), chosen.first()->data(0, kIDRole).toInt())) return;
    MarkChanged();
    LoadTargetMachines();
}
