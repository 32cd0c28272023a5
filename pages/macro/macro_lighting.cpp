/*
 * Offers five fixed lighting levels as a column of tiles and runs a touched level's command list,
 * read from Macro_Lighting_Object, through the page's TouchBatch. kLevelDesign gives each level's
 * control names and picture in level-ID order. The same index, ID minus 1, is used by imgLevel,
 * lblLevel, levelButton and hints_. FormCreate loads the pictures and command lists once, and both
 * done and BackClick raise BatchCancelLighting.
 */
#include "macro_lighting.h"

#include "macro_log.h"

#include "core/bus/bus_state.h"
#include "core/data/database.h"
#include "core/page/command_lists.h"
#include "core/page/touch_batch.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QLabel>
#include <QProgressBar>
#include <QSqlError>
#include <QSqlQuery>
#include <exception>

namespace {

// Design names and picture file of one level; the table below keeps the levels in level-ID order.
struct LevelDesign {
    const char* tile;
    const char* caption;
    const char* picture; // under the skin's ByMacro/Lighting
};

constexpr LevelDesign kLevelDesign[TfrmMacroLighting::kLevels] = {
    {"imgAllON", "lblAllOn", "Lighting all ON.jpg"},
    {"img75", "lbl75", "blank button.jpg"},
    {"img50", "lbl50", "blank button.jpg"},
    {"img25", "lbl25", "blank button.jpg"},
    {"imgAllOff", "lblAllOff", "Lighting all OFF.jpg"},
};

// A dialog on the 1024x768 design: no memo box, the back picture is imgClose
// with its caption lblClose.
page::Chrome LightingChrome() {
    page::Chrome c = page::Chrome::FullPageWithClose().WithTitle();
    c.memo.reset();
    // Unlike the macro buttons page, this one is not full screen; FormCreate then calls
    // SetupDialogForm.
    c.fullScreen = false;
    return c;
}

} // namespace

TfrmMacroLighting::TfrmMacroLighting(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmMacroLighting"), LightingChrome(), parent) {
    Build();
}

TfrmMacroLighting::~TfrmMacroLighting() = default;

void TfrmMacroLighting::CreateControls() {
    for (int k = 0; k < kLevels; ++k) {
        // Each level sits 98 pixels below the previous one: level 5 (k = 4) starts at y = 110 +
        // 392 = 502. The caption takes exactly the tile's rectangle.
        const QRect place(392, 110 + k * 98, 240, 86);
        imgLevel[k] = ui::MakeImage(this, kLevelDesign[k].tile, place);
        lblLevel[k] =
            ui::MakeLabel(this, kLevelDesign[k].caption, place, ui::TextLook(22, true, Qt::AlignCenter));
        // Tile and caption carry their level's ID.
        ui::SetTag(imgLevel[k], k + 1);
        ui::SetTag(lblLevel[k], k + 1);
    }
    gauge = page::MakeBatchGauge(this, "gauge", {262, 612, 500, 20});
    lblHint = ui::MakeLabel(this, "lblHint", {162, 636, 700, 30}, ui::TextLook(18, true, Qt::AlignCenter));
    lblHint->hide();
    // Created after gauge and lblHint, because the batch is given both.
    batch_ = std::make_unique<page::TouchBatch>(Context(), gauge, lblHint);
    frame = std::make_unique<ui::SelectionFrame>(this, "shapeLeft", "shapeRight", "shapeTop", "shapeBottom");
    // The caption lies on its tile: both are one button.
    for (int k = 0; k < kLevels; ++k)
        levelButton[k] = new ui::TouchButton(imgLevel[k], lblLevel[k]);
}

void TfrmMacroLighting::ConnectHandlers() {
    for (int k = 0; k < kLevels; ++k) {
        levelButton[k]->OnClick([this, k] { RunLevel(k); });
        // Tile or caption: the tile is framed, and stays framed after the release.
        connect(levelButton[k], &ui::TouchButton::pressed, this, [this, k] { imgAllONMouseDown(k); });
    }
}

void TfrmMacroLighting::FormCreate() {
    LoadPictures();
    // The command lists are read only here, at creation; LoadLevels has to be called again to pick
    // up later changes.
    LoadLevels();
    batch_->Hide();
    ui::SetupDialogForm(this);
}

void TfrmMacroLighting::LoadPictures() {
    for (int k = 0; k < kLevels; ++k) {
        const QString file = ui::SkinPicture(QStringLiteral("ByMacro/Lighting/") + kLevelDesign[k].picture);
        // A missing picture is only logged at debug level; the tile keeps its caption and its
        // button still runs the level.
        if (!ui::LoadImagePicture(imgLevel[k], file)) qCDebug(lcMacro) << "picture missing:" << file;
    }
}

void TfrmMacroLighting::LoadTexts() {
    lblTitle->setText(Context().Text("New20090211", "00001"));
    lblLevel[0]->setText(Context().Text("Public", "00005"));
    // The three middle captions are fixed percentages, not looked-up texts.
    lblLevel[1]->setText("75%");
    lblLevel[2]->setText("50%");
    lblLevel[3]->setText("25%");
    lblLevel[4]->setText(Context().Text("Public", "00006"));
}

void TfrmMacroLighting::LoadLevels() {
    // Cleared first, so a level with no rows keeps an empty list rather than an older one, also
    // when the query below fails.
    for (QString& hint : hints_)
        hint.clear();
    QSqlQuery query(Context().Database());
    if (!::data::PrepareExec(query, "select distinct ID from Macro_Lighting order by ID")) {
        qCWarning(lcMacro) << "lighting levels:" << query.lastError().text();
        return;
    }
    while (query.next()) {
        const int id = query.value(0).toInt();
        // A level the page has no tile for ends the loading.
        if (id < 1 || id > kLevels) break;
        hints_[size_t(id - 1)] = page::ReadCommandListText(
            Context().Database(),
            "select ObjectID, SubNetID, DeviceID, CommandTypeID, FirstParameter, SecondParameter,"
            " ThirdParameter, DelayMS from Macro_Lighting_Object where LightLevelID=? order by OrderID, "
            "ObjectID",
            {id});
    }
}

QString TfrmMacroLighting::LevelCommandList(int levelID) const {
    // Outside 1..5 the answer is empty: 5 gives hints_[4], and 6 gives an empty string.
    return levelID >= 1 && levelID <= kLevels ? hints_[size_t(levelID - 1)] : QString();
}

void TfrmMacroLighting::imgAllONClick(int index) {
    levelButton[size_t(index)]->Click();
}

void TfrmMacroLighting::lblAllOnClick(int index) {
    levelButton[size_t(index)]->Click();
}

void TfrmMacroLighting::RunLevel(int index) {
    // Tile and caption take no touch while their level's batch runs. A
    // closing page starts nothing; one that closes meanwhile still shows the
    // outcome.
    if (Closing()) return;
    // The hourglass lasts for the whole RunConfirmed call and goes when this scope ends, also on
    // an exception.
    const ui::BusyCursor hourglass;
    try {
        batch_->RunConfirmed(kCancelKind, hints_[size_t(index)], Guard(), page::TouchBatch::Follow::ToTheEnd);
    } catch (const std::exception& e) {
        // An exception from the batch is logged here and goes no further than the click handler.
        qCWarning(lcMacro) << "lighting level failed:" << e.what();
    }
}

void TfrmMacroLighting::imgAllONMouseDown(int index) {
    frame->Show(imgLevel[size_t(index)]);
}

void TfrmMacroLighting::BackClick() {
    BusCloseFlags.BatchCancelLighting = true;
    close();
}

void TfrmMacroLighting::done(int result) {
    // However the page closes, a running batch stops at its next row.
    BusCloseFlags.BatchCancelLighting = true;
    page::Page::done(result);
}
