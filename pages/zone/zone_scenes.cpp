// The Scene tab of the lighting panel: the room's scenes ten to a page, each
// run as a confirmed batch with a gauge and a one-line outcome.
#include "zone_scenes.h"

#include "zone_log.h"

#include "core/data/command_rows.h"
#include "core/data/database.h"
#include "core/page/touch_batch.h"
#include "core/ui/controls.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <exception>
#include <vector>

namespace {

constexpr ui::TilePager kScenePager{zone::ScenePanel::kScenesPerPage};
// The scene batch watches the zone page's cancel flag.
constexpr int kCancelZone = 1;

std::vector<int> ReadScenes(const QSqlDatabase& db, int roomID) {
    std::vector<int> ids;
    QSqlQuery query(db);
    if (!data::PrepareExec(query, "select SceneID from Scene where RoomID=? order by SceneID", {roomID})) {
        qCWarning(lcZone) << "scenes:" << query.lastError().text();
        return ids;
    }
    while (query.next())
        ids.push_back(query.value(0).toInt());
    return ids;
}

QString SceneRows(const QSqlDatabase& db, int roomID, int sceneID) {
    QSqlQuery query(db);
    if (!data::PrepareExec(
            query, "select * from Scene_Control_Objects where RoomID=? and SceneID=? order by OrderID",
            {roomID, sceneID})) {
        qCWarning(lcZone) << "scene rows:" << query.lastError().text();
        return {};
    }
    return data::CommandListText(query);
}

} // namespace

namespace zone {

ScenePanel::ScenePanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place)
    : ZonePanel(page, parent, name, place) {
    sceneIDs_.fill(-1);
}

ScenePanel::~ScenePanel() = default;

void ScenePanel::CreateControls() {
    // The panel fills its tab.
    if (QWidget* tab = parentWidget(); tab && !tab->layout()) {
        auto* fill = new QVBoxLayout(tab);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(this);
    }
    // Two columns of five: the tile, its name beside it.
    for (int k = 0; k < kScenesPerPage; ++k) {
        const int x = 14 + (k / 5) * 262, y = 10 + (k % 5) * 82;
        imgScene[k] = ui::MakeTileImage(this, QString("imgScene%1").arg(k + 1), {x, y, 96, 72});
        lblSceneName[k] = ui::MakeLabel(this, QString("lblSceneName%1").arg(k + 1), {x + 102, y, 146, 72},
                                        ui::CaptionLook(Qt::AlignLeft | Qt::AlignVCenter));
        lblSceneName[k]->setWordWrap(true);
        ui::SetTag(imgScene[k], k + 1);
        ui::SetTag(lblSceneName[k], k + 1);
        imgScene[k]->hide();
        lblSceneName[k]->hide();
    }
    imgLastPageOfScene = ui::MakeTileImage(this, "imgLastPageOfScene", {180, 424, 60, 30});
    imgNextPageOfScene = ui::MakeTileImage(this, "imgNextPageOfScene", {290, 424, 60, 30});
    imgLastPageOfScene->hide();
    imgNextPageOfScene->hide();
    gauge = page::MakeBatchGauge(this, "gauge", {30, 462, 470, 18});
    gauge->setTextVisible(false);
    // The panel's own colours: a light bar on the panel's blue.
    gauge->setStyleSheet(
        "QProgressBar { border: 1px solid #9ec9e8; border-radius: 3px; background: #1b4f7c; }"
        " QProgressBar::chunk { background: #62d26f; }");
    lblHint = ui::MakeLabel(this, "lblHint", {30, 484, 470, 26}, ui::CaptionLook());
    lblHint->hide();
    batch_ = std::make_unique<page::TouchBatch>(Context(), gauge, lblHint);
    sceneFrame = std::make_unique<ui::SelectionFrame>(this, "shape_L_scene", "shape_R_scene", "shape_T_scene",
                                                      "shape_B_scene");
    // A tile and its name are one button: either frames the tile.
    for (int k = 0; k < kScenesPerPage; ++k)
        sceneButton[k] = new ui::TouchButton(imgScene[k], lblSceneName[k], sceneFrame.get());
    ui::LoadImagePicture(imgLastPageOfScene, ui::SkinPicture("PublicPic/LastPage.jpg"));
    ui::LoadImagePicture(imgNextPageOfScene, ui::SkinPicture("PublicPic/NextPage.jpg"));
}

void ScenePanel::ConnectHandlers() {
    for (int k = 0; k < kScenesPerPage; ++k)
        sceneButton[k]->OnClick([this, k] { RunScene(k); });
    connect(imgLastPageOfScene, &ui::TImage::clicked, this, &ScenePanel::imgLastPageOfSceneClick);
    connect(imgNextPageOfScene, &ui::TImage::clicked, this, &ScenePanel::imgNextPageOfSceneClick);
}

void ScenePanel::LoadSystem(int roomID, int /*systemID*/) {
    LoadScenePage(roomID, 1);
}

QString ScenePanel::SceneHint(int position) const {
    return position >= 0 && position < kScenesPerPage ? hints_[size_t(position)] : QString();
}

void ScenePanel::LoadScenePage(int roomID, int page) {
    for (int k = 0; k < kScenesPerPage; ++k) {
        imgScene[k]->hide();
        lblSceneName[k]->hide();
        hints_[k].clear();
        sceneIDs_[k] = -1;
    }
    imgLastPageOfScene->hide();
    imgNextPageOfScene->hide();
    Zone().SetStatusTimer(false);
    batch_->Hide();
    sceneFrame->Hide();

    const QSqlDatabase db = Context().Database();
    const std::vector<int> scenes = ReadScenes(db, roomID);
    const int n = int(scenes.size());
    pageCount_ = kScenePager.PageCount(n);
    ui::SetTag(imgLastPageOfScene, page);
    ui::SetTag(imgNextPageOfScene, page);
    imgNextPageOfScene->setVisible(page < pageCount_);
    imgLastPageOfScene->setVisible(page > 1);

    for (int i = 1; i <= n; ++i) {
        if (!kScenePager.OnPage(i, page)) continue;
        const int k = kScenePager.Slot(i, page);
        const int sceneID = scenes[size_t(i - 1)];
        // Scenes have no pictures of their own: every tile is the blank button.
        imgScene[k]->SetStretch(true);
        imgScene[k]->SetAutoSize(false);
        ui::LoadBlankButtonPicture(imgScene[k]);
        imgScene[k]->show();
        lblSceneName[k]->setText(
            Context().Name("SceneNameOfLighting", QString("%1-%2").arg(roomID).arg(sceneID)));
        lblSceneName[k]->show();
        hints_[k] = SceneRows(db, roomID, sceneID);
        sceneIDs_[k] = sceneID;
    }
    Zone().SetStatusTimer(true);
}

void ScenePanel::imgLastPageOfSceneClick() {
    if (pageCount_ > 0) LoadScenePage(Zone().RoomID(), ui::Tag(imgLastPageOfScene) - 1);
}

void ScenePanel::imgNextPageOfSceneClick() {
    if (pageCount_ > 0) LoadScenePage(Zone().RoomID(), ui::Tag(imgNextPageOfScene) + 1);
}

void ScenePanel::imgScene1Click(int position) {
    sceneButton[size_t(position)]->Click();
}

void ScenePanel::lblSceneName1Click(int position) {
    sceneButton[size_t(position)]->Click();
}

void ScenePanel::RunScene(int position) {
    // The tile and its name take no touch while their scene runs.
    ZoneHost& zone = Zone();
    zone.SetStatusTimer(false);
    const ui::BusyCursor hourglass;
    bool ok = false;
    const auto after = qScopeGuard([&] {
        zone.SetStatusTimer(true);
        emit sceneRan(position, ok);
    });
    // The run belongs to this room and this scene: another room, or another
    // page of scenes, ends it. A scene still running is taken over: it ends
    // with the failure line once this one has run to its end inside its wait,
    // and its line is the one that stays.
    const page::PageGuard guard = OwnerPage().Guard([this, position] { return sceneIDs_[size_t(position)]; });
    try {
        ok = batch_->RunConfirmed(kCancelZone, hints_[size_t(position)], guard);
    } catch (const std::exception& e) {
        qCWarning(lcZone) << "scene run:" << e.what();
        ok = false;
    }
}

} // namespace zone
