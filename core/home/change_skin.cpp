/*
 * Builds the skin chooser page: ten swatch frames in two rows, coloured from SkinDefine, with a
 * selection frame around the chosen one. Pressing a swatch, caught by the event filter, records
 * its Tag in chosen_ and moves the frame there. Save writes chosen_ into SkinUsing and, only when
 * that succeeds, updates SkinState, recolours this page and emits skinSaved. ConnectHandlers
 * relies on CreateControls having filled every entry of pan, since it installs the filter on each
 * one.
 */
#include "change_skin.h"

#include "core/data/database.h"

#include "core/home/home_log.h"
#include "core/home/startup.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace home {

namespace {
// An 18-pixel bold caption, left-aligned and vertically centred unless another alignment is given.
QLabel* MakeCaption(QWidget* parent, const char* name, const QString& text, const QRect& place,
                    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    return ui::MakeLabel(parent, QString::fromLatin1(name), place, ui::TextLook(18, /*bold=*/true, align), text);
}

// Only the Window role is set; it shows because CreateControls turns on autoFillBackground for
// every swatch.
void SetSwatchColour(QFrame* panel, int32_t tcolor) {
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, ui::FromTColor(tcolor));
    panel->setPalette(p);
}

// The background matches the fixed 407x338 size set in CreateControls, and the back picture sits
// in the same column as lblBack (x 247), just above it.
page::Chrome SkinChrome() {
    page::Chrome c;
    c.background = QRect(0, 0, 407, 338);
    c.back = QRect(247, 232, 80, 60);
    c.fullScreen = false;
    return c;
}
}  // namespace

TfrmChangeSkin::TfrmChangeSkin(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmChangeSkin"), SkinChrome(), parent) {
    Build();
}

TfrmChangeSkin::~TfrmChangeSkin() = default;

void TfrmChangeSkin::CreateControls() {
    setWindowTitle(QStringLiteral("Change Skin"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(407, 338);
    Label1 = MakeCaption(this, "Label1", QStringLiteral("Select the skin:"), {24, 16, 300, 28});

    // Two rows of five swatches, in the design's order; each one's Tag is the
    // skin number its name carries.
    static const char* const kRows[2][5] = {{"pan0", "pan7", "pan2", "pan3", "pan5"},
                                            {"pan4", "pan6", "pan8", "pan1", "pan9"}};
    // Example: col 1, row 1 is "pan6", so tag 6 is placed at x 32 + 72 = 104, y 64 + 80 = 144. The
    // ten names carry the digits 0 to 9 once each, so every entry of pan is filled exactly once.
    for (int col = 0; col < 5; ++col) {
        for (int row = 0; row < 2; ++row) {
            const QString name = QString::fromLatin1(kRows[row][col]);
            // Drops the "pan" prefix and keeps the digit.
            const int tag = name.mid(3).toInt();
            auto* panel = new QFrame(this);
            panel->setObjectName(name);
            ui::SetTag(panel, tag);
            panel->setGeometry(32 + col * 72, 64 + row * 80, 50, 50);
            panel->setAutoFillBackground(true);
            panel->setFrameShape(QFrame::Box);
            panel->setCursor(Qt::PointingHandCursor);
            // Indexed by tag, not by grid position, so pan[i] is always the swatch named pan<i>.
            pan[size_t(tag)] = panel;
        }
    }
    imgSave = ui::MakeImage(this, QStringLiteral("imgSave"), {80, 232, 80, 60});
    lblSave = MakeCaption(this, "lblSave", QStringLiteral("Save"), {80, 296, 80, 26}, Qt::AlignHCenter | Qt::AlignTop);
    lblBack = MakeCaption(this, "lblBack", QStringLiteral("Back"), {247, 296, 80, 26}, Qt::AlignHCenter | Qt::AlignTop);
    swatchFrame = std::make_unique<ui::SelectionFrame>(this, QStringLiteral("shapeLeft"), QStringLiteral("shapeRight"),
                                                       QStringLiteral("shapeTop"), QStringLiteral("shapeBottom"));
}

void TfrmChangeSkin::ConnectHandlers() {
    for (QFrame* panel : pan) panel->installEventFilter(this);
    (new ui::TouchButton(imgSave, lblSave))->OnClick([this] { imgSaveClick(); });
    // The back picture is the chrome's; its caption here is the page's own.
    (new ui::TouchButton(nullptr, lblBack))->OnClick([this] { imgBackClick(); });
}

void TfrmChangeSkin::FormCreate() { LoadSkinPage(); }

void TfrmChangeSkin::LoadSkinPage() {
    ui::LoadImagePicture(imgBG, ui::SkinPicture(QStringLiteral("PublicPic/Background/background.jpg")));
    // Swatches are coloured by SkinID, whatever order the rows come in.
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("PanelConnection"), false));
    // A row whose SkinID is not an integer from 0 to 9 is skipped, and a swatch with no row keeps
    // its default palette. When the row of the skin in use arrives, pan0Click frames it. If no row
    // matches, chosen_ stays as it was.
    if (q.exec(QStringLiteral("select SkinID, BackgroundColor from SkinDefine order by SkinID"))) {
        while (q.next()) {
            bool ok = false;
            const int id = q.value(0).toInt(&ok);
            if (!ok || id < 0 || id > 9) continue;
            SetSwatchColour(pan[size_t(id)], ParseTColorText(q.value(1).toString()));
            if (id == SkinState.SkinNumber) pan0Click(id);
        }
    } else {
        // On a failed query only a warning is logged, and the swatches keep the colours they had.
        qCWarning(lcHome) << "SkinDefine:" << q.lastError().text();
    }
    ui::LoadSavePicture(imgSave);
    // imgBack belongs to the chrome and is stretched to fill the place the chrome gives it.
    imgBack->SetAutoSize(false);
    imgBack->SetStretch(true);
    ui::LoadImagePicture(imgBack, ui::SkinPicture(QStringLiteral("PublicPic/Close.jpg")));
}

void TfrmChangeSkin::pan0Click(int tag) {
    // Tags outside 0 to 9 are ignored and leave chosen_ and the frame unchanged.
    if (tag < 0 || tag > 9) return;
    chosen_ = tag;
    ShowPanelSelectionFrame(pan[size_t(tag)]);
}

void TfrmChangeSkin::ShowPanelSelectionFrame(QFrame* panel) {
    swatchFrame->Show(panel);
}

void TfrmChangeSkin::imgSaveClick() {
    // A skin that cannot be stored says why (in a box: the chooser has no
    // memo box) and the panel keeps the skin it has.
    const bool stored = Write([this] {
        QSqlQuery q(Context().Database());
        // The update has no where clause, so it sets SkinID on every row of SkinUsing.
        if (data::PrepareExec(q, QStringLiteral("update SkinUsing set SkinID=?"), {chosen_})) return true;
        qCWarning(lcHome) << "SkinUsing:" << q.lastError().text();
        return false;
    });
    if (!stored) return;
    // SkinNumber is updated before LoadSkinPage so that the reload frames the swatch just saved.
    SkinState.SkinNumber = uint8_t(chosen_);
    SkinState.BackgroundColor = ReadSkinBackgroundColor(chosen_);
    LoadSkinPage();
    emit skinSaved();
}

void TfrmChangeSkin::imgBackClick() { close(); }

bool TfrmChangeSkin::eventFilter(QObject* watched, QEvent* event) {
    // A swatch is chosen as soon as it is pressed.
    if (event->type() == QEvent::MouseButtonPress) {
        // A press on anything other than a swatch falls through. The base filter's result is
        // returned, so the press is not consumed here.
        for (QFrame* panel : pan)
            if (watched == panel) pan0Click(ui::Tag(panel));
    }
    return page::Page::eventFilter(watched, event);
}

}  // namespace home
