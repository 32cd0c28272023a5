#include "main_window.h"

#include "address_dialog.h"
#include "core/ui/chosen_row.h"
#include "status_bar_panel.h"
#include "videoclient/client_log.h"

#include "core/ui/held_touch.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace videoclient {

namespace {

const QString kTitle = QStringLiteral("LumoraQorv Video Streaming Client  V1.4(build May 12,2010)");
const QString kTip = QStringLiteral("LumoraQorv Video Streaming Client ");
// The status bar's six panels: their design widths, and whether a panel
// keeps its whole text where the bar is narrow (the client's own short
// texts: its address, its network address, the play mode). The state text
// and the current item's name (a file, a stream's address) give way, cut
// short. A panel that names a file or an address (the state "Cannot open
// <file>", the addresses, the current item) is cut in the middle, so that
// the file's end and type still show.
constexpr int kStatusWidths[6] = {50, 200, 150, 100, 300, 50};
constexpr bool kStatusKeepsWhole[6] = {false, true, true, false, false, true};
constexpr Qt::TextElideMode kStatusElide[6] = {Qt::ElideMiddle, Qt::ElideMiddle, Qt::ElideMiddle,
                                               Qt::ElideRight,  Qt::ElideMiddle, Qt::ElideRight};

// The program's icon: a light play sign on a dark blue tile.
QIcon ProgramIcon() {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1F, 0x3A, 0x5F));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    p.setBrush(QColor(0xF2, 0xF2, 0xF2));
    const QPointF play[] = {{24, 16}, {24, 48}, {50, 32}};
    p.drawPolygon(play, 3);
    return QIcon(pixmap);
}

QTreeWidget* MakeList(const QString& name) {
    auto* view = new QTreeWidget;
    view->setObjectName(name);
    view->setColumnCount(2);
    view->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("ID")});
    view->setRootIsDecorated(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // A touch list: no keyboard focus, so no focus mark of its own that
    // looks chosen; the chosen entry is the selected one.
    ui::TouchList(view);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    return view;
}

} // namespace

TfrmMainVideoClient::TfrmMainVideoClient(VideoClient& client, QWidget* parent)
    : QMainWindow(parent), client_(client) {
    setObjectName(QStringLiteral("frmMainVideoClient"));
    setWindowTitle(kTitle);
    setWindowIcon(ProgramIcon());

    auto* central = new QWidget;
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    panLeft_ = new QWidget;
    panLeft_->setObjectName(QStringLiteral("panLeft"));
    panLeft_->setAutoFillBackground(true);
    QPalette black = panLeft_->palette();
    black.setColor(QPalette::Window, Qt::black);
    panLeft_->setPalette(black);
    auto* left = new QVBoxLayout(panLeft_);
    left->setContentsMargins(0, 0, 0, 0);
    // The player's place, black until (and unless) its picture is shown there.
    player_ = new QWidget;
    player_->setObjectName(QStringLiteral("wmp"));
    player_->installEventFilter(this);
    ui::MenuOnHeldTouch(player_); // a touch held on the player is its right-click
    left->addWidget(player_);
    row->addWidget(panLeft_, 7);

    pageRight_ = new QTabWidget;
    pageRight_->setObjectName(QStringLiteral("pageRight"));
    auto page = [this](QTreeWidget*& view, QLabel*& total, const QString& listName, const QString& totalName,
                       const QString& caption) {
        auto* w = new QWidget;
        auto* column = new QVBoxLayout(w);
        view = MakeList(listName);
        column->addWidget(view);
        total = new QLabel(QStringLiteral("0"));
        total->setObjectName(totalName);
        total->setTextFormat(Qt::PlainText);
        column->addWidget(total);
        pageRight_->addTab(w, caption);
    };
    page(lsvVideo_, lblTotal_Video_, QStringLiteral("lsvVideo"), QStringLiteral("lblTotal_Video"),
         QStringLiteral("Video"));
    page(lsvOnlineTV_, lblTotal_OnlineTV_, QStringLiteral("lsvOnlineTV"), QStringLiteral("lblTotal_OnlineTV"),
         QStringLiteral("Online TV"));
    QLabel* musicTotal = nullptr;
    page(lsvMusic_, musicTotal, QStringLiteral("lsvMusic"), QStringLiteral("lblTotal_Music"),
         QStringLiteral("Music"));
    pageRight_->setTabVisible(2, false);
    row->addWidget(pageRight_, 3);
    setCentralWidget(central);

    // The status bar's six panels.
    statusBar()->setObjectName(QStringLiteral("statusbar"));
    for (int i = 0; i < 6; ++i) {
        statusPanels_[size_t(i)] =
            new StatusBarPanel(kStatusWidths[i], kStatusKeepsWhole[i], kStatusElide[i]);
        statusBar()->addWidget(statusPanels_[size_t(i)], i == 4 ? 1 : 0);
    }

    // The notification-area icon's menu.
    popupmenu1_ = ui::MakeTouchMenu(this);
    popupmenu1_->setTitle(QStringLiteral("Vidalko"));
    popupmenu1_->setObjectName(QStringLiteral("popupmenu1"));
    popupmenu1_
        ->addAction(QStringLiteral("Address settings..."), this, &TfrmMainVideoClient::Addresssettings1Click)
        ->setObjectName(QStringLiteral("Addresssettings1"));
    QMenu* modes = popupmenu1_->addMenu(QStringLiteral("Play mode"));
    modes->setObjectName(QStringLiteral("menuRepeateMode_video"));
    const QString modeNames[3] = {QStringLiteral("Repeat off"), QStringLiteral("Repeat one video"),
                                  QStringLiteral("Repeat video list")};
    for (int mode = 0; mode < 3; ++mode) {
        QAction* a = modes->addAction(modeNames[mode]);
        a->setCheckable(true);
        a->setData(mode); // the item's tag
        connect(a, &QAction::triggered, this, [this, mode] { client_.SetVideoRepeatMode(mode); });
        videoModes_[size_t(mode)] = a;
    }
    QMenu* music = popupmenu1_->addMenu(QStringLiteral("Music repeat mode"));
    music->menuAction()->setVisible(false);
    for (const char* name : {"Repeat off", "Repeat one music", "Repeat music list"})
        music->addAction(QString::fromLatin1(name))->setCheckable(true);
    auto checkMusic = [music](int mode) {
        for (int i = 0; i < music->actions().size(); ++i)
            music->actions()[i]->setChecked(i == mode);
    };
    connect(&client_, &VideoClient::MusicRepeatModeChanged, this, checkMusic);
    checkMusic(client_.State().MusicRepeatMode);
    popupmenu1_->addSeparator();
    popupmenu1_->addAction(QStringLiteral("Close"), this, &TfrmMainVideoClient::Close1Click)
        ->setObjectName(QStringLiteral("Close1"));
    // The player pauses before the menu shows.
    connect(popupmenu1_, &QMenu::aboutToShow, &client_, &VideoClient::PauseIfPlaying);

    // The lists: a click plays the entry it chose, the menus remove.
    for (ListKind kind : {ListKind::Video, ListKind::OnlineTV}) {
        QTreeWidget* view = View(kind);
        connect(view, &QTreeWidget::itemClicked, this, [this, kind, view] {
            if (const int chosen = ui::ChosenRow(view); chosen >= 0) client_.ActivateEntry(kind, chosen);
        });
        auto* menu = ui::MakeTouchMenu(view);
        const bool video = kind == ListKind::Video;
        // The entry removed is the one the list shows chosen (a touch held
        // on an entry chooses it), none when none is.
        menu->addAction(video ? QStringLiteral("Remove current video")
                              : QStringLiteral("Remove current online TV"),
                        this, [this, kind, view] { client_.RemoveCurrent(kind, ui::ChosenRow(view)); });
        menu->addSeparator();
        menu->addAction(video ? QStringLiteral("Remove all video") : QStringLiteral("Remove all "), this,
                        [this, kind] { client_.RemoveAll(kind); });
        connect(view, &QWidget::customContextMenuRequested, this,
                [menu, view](const QPoint& at) { menu->popup(view->viewport()->mapToGlobal(at)); });
        ui::MenuOnHeldTouch(view->viewport()); // and a touch held on an entry plays nothing
    }

    connect(&client_, &VideoClient::ListChanged, this, &TfrmMainVideoClient::FillList);
    connect(&client_, &VideoClient::SelectionChanged, this, &TfrmMainVideoClient::ShowSelection);
    connect(&client_, &VideoClient::ShowListTab, this,
            [this](ListKind kind) { pageRight_->setCurrentIndex(kind == ListKind::OnlineTV ? 1 : 0); });
    connect(&client_, &VideoClient::StatusChanged, this, &TfrmMainVideoClient::ShowStatusPanel);
    connect(&client_, &VideoClient::VideoRepeatModeChanged, this, &TfrmMainVideoClient::CheckRepeatMode);
    client_.SetFullScreenHost(this);
    for (int panel = 0; panel < 6; ++panel)
        ShowStatusPanel(panel);
    CheckRepeatMode(client_.State().VideoRepeatMode);
    central->installEventFilter(this);
}

TfrmMainVideoClient::~TfrmMainVideoClient() {
    client_.SetFullScreenHost(nullptr);
    // The player's picture belongs to the player, which outlives the window.
    if (video_) video_->setParent(nullptr);
}

void TfrmMainVideoClient::ShowVideo(QWidget* video) {
    if (!video || video_) return;
    video_ = video;
    video->setObjectName(QStringLiteral("wmp"));
    video->installEventFilter(this);
    ui::MenuOnHeldTouch(video);
    // The layout hands back the placeholder's item, which is ours to delete.
    delete panLeft_->layout()->replaceWidget(player_, video);
    const bool focused = player_->hasFocus();
    delete player_;
    player_ = video;
    if (focused) player_->setFocus();
}

QTreeWidget* TfrmMainVideoClient::View(ListKind kind) const {
    return kind == ListKind::OnlineTV ? lsvOnlineTV_ : lsvVideo_;
}

void TfrmMainVideoClient::LayoutLists(const QSize& screen) {
    for (QTreeWidget* view : {lsvVideo_, lsvOnlineTV_, lsvMusic_})
        view->clear();
    // The player takes 70 % of the width (the layout's stretch 7:3).
    if (screen.isValid()) resize(screen);
}

void TfrmMainVideoClient::FillList(ListKind kind) {
    QTreeWidget* view = View(kind);
    const MediaList& list = client_.List(kind);
    view->clear();
    QList<QTreeWidgetItem*> items;
    for (const ListEntry& e : list.Entries())
        items << new QTreeWidgetItem({e.name, QString::number(e.id)});
    view->addTopLevelItems(items);
    (kind == ListKind::OnlineTV ? lblTotal_OnlineTV_ : lblTotal_Video_)
        ->setText(QString::number(list.Count()));
    ShowSelection(kind);
}

void TfrmMainVideoClient::ShowSelection(ListKind kind) {
    QTreeWidget* view = View(kind);
    const int selected = client_.List(kind).Selected();
    const QSignalBlocker block(view);
    // No entry selected shows none chosen, without a focus mark either.
    ui::ChooseNone(view);
    if (QTreeWidgetItem* item = view->topLevelItem(selected)) {
        item->setSelected(true);
        view->setCurrentItem(item);
        view->scrollToItem(item);
    }
}

void TfrmMainVideoClient::ShowStatusPanel(int panel) {
    if (panel < 0 || panel >= 6) return;
    // A text longer than its panel is cut short (the file that cannot be
    // opened, a stream's address), whole in its tooltip; the client has
    // logged what it could not open.
    statusPanels_[size_t(panel)]->SetWholeText(client_.StatusText(panel));
}

void TfrmMainVideoClient::CheckRepeatMode(int mode) {
    for (int i = 0; i < 3; ++i)
        videoModes_[size_t(i)]->setChecked(i == mode);
}

// ---- Icon, menus, closing --------------------------------------------------------------

bool TfrmMainVideoClient::AddTrayIcon() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // No notification area: the window keeps the menu and stays the way back.
        menuBar()->addMenu(popupmenu1_);
        qCInfo(lcClient) << "no notification area: the menu is in the window";
        return false;
    }
    tray_ = new QSystemTrayIcon(windowIcon(), this);
    tray_->setToolTip(kTip);
    tray_->setContextMenu(popupmenu1_);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) BringToFront();
    });
    tray_->show();
    return true;
}

void TfrmMainVideoClient::BringToFront() {
    if (playerFullScreen_)
        showFullScreen();
    else
        showMaximized();
    raise();
    activateWindow();
}

void TfrmMainVideoClient::Addresssettings1Click() {
    client_.EnableFullscreenTimer(false);
    TfrmSettings_Address dialog(client_, this);
    dialog.exec();
    client_.EnableFullscreenTimer(true);
}

void TfrmMainVideoClient::Close1Click() {
    client_.SaveVolumeSettings();
    Quit();
}

void TfrmMainVideoClient::Quit() {
    closing_ = true; // the window lets itself close, as quitting needs
    if (tray_) tray_->hide();
    QCoreApplication::quit();
}

void TfrmMainVideoClient::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // The window does not close: the player keeps running.
    event->ignore();
    if (tray_)
        hide();
    else
        showMinimized();
}

// ---- Full screen -----------------------------------------------------------------------

bool TfrmMainVideoClient::WindowMaximized() const {
    return isMaximized() || isFullScreen();
}

void TfrmMainVideoClient::MaximizeAndFocusPlayer() {
    showMaximized();
    // The player takes the keys (Esc leaves full screen through the window);
    // the lists take no focus, which would put a mark on their first entry.
    player_->setFocus();
}

void TfrmMainVideoClient::MakePlayerFullScreen() {
    if (playerFullScreen_) return;
    playerFullScreen_ = true;
    pageRight_->hide();
    statusBar()->hide();
    menuBar()->hide();
    showFullScreen();
}

void TfrmMainVideoClient::LeavePlayerFullScreen() {
    if (!playerFullScreen_) return;
    playerFullScreen_ = false;
    pageRight_->show();
    statusBar()->show();
    menuBar()->setVisible(!tray_);
    showMaximized();
}

void TfrmMainVideoClient::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && playerFullScreen_) {
        LeavePlayerFullScreen();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TfrmMainVideoClient::eventFilter(QObject* watched, QEvent* event) {
    if (watched == player_ && event->type() == QEvent::MouseButtonDblClick) {
        playerFullScreen_ ? LeavePlayerFullScreen() : MakePlayerFullScreen();
        return true;
    }
    if (watched == player_ && event->type() == QEvent::ContextMenu) {
        popupmenu1_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (watched == centralWidget() && event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        QMetaObject::invokeMethod(this, &TfrmMainVideoClient::FirstPaint, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace videoclient
