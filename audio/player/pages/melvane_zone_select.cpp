/*
 * Builds the zone dialog, whose buttons come from the database only when the dialog is first
 * shown. ZoneGrid picks a near-square grid for the zone count, and BuildButtons sizes each picture
 * to its caption, then aligns each column to its widest member and sizes the dialog to fit.
 * Touches choose one zone, or toggle zones in several-zone mode, using the base's frames of kind
 * 3. OK with a choice stores the last touched caption and accepts.
 */
#include "melvane_zone_select.h"

#include "melvane_zones.h"

#include "core/ui/controls.h"
#include "core/ui/language_files.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QLabel>
#include <algorithm>
#include <cmath>
#include <map>

namespace player {

namespace {

constexpr int kZoneButtonHeight = 43;

} // namespace

// The row count is the rounded square root, with one more column when the square is too small. For
// example, 5 gives 2 rows and 3 columns, 7 gives 3 by 3, 3 gives 2 by 2, and 2 gives 1 by 2.
TZoneGrid ZoneGrid(int n) {
    if (n <= 0) return {0, 0};
    if (n <= 2) return {1, n};
    const int rows = int(std::lround(std::sqrt(double(n))));
    return {rows, rows * rows < n ? rows + 1 : rows};
}

TfrmMelvaneZoneSelect::TfrmMelvaneZoneSelect(const page::PageContext& context, QWidget* parent)
    : TfrmMelvaneSetSelectParent(context, QStringLiteral("frmMelvaneZoneSelect"), parent) {
    Build();
}

void TfrmMelvaneZoneSelect::CreateItems() {
    setWindowTitle(QStringLiteral("Select Zone"));
    lblStandardLabel = ui::MakeLabel(pnlClient_Parent, QStringLiteral("lblStandardLabel"), {0, 0, 100, 24},
                                     ui::TextLook(16, true, Qt::AlignCenter), QStringLiteral("Zone"));
    lblStandardLabel->hide();
    // This is a placeholder size until BuildButtons resizes the dialog from the real grid.
    SetDialogSize(320, kBottomHeight + 83);
}

void TfrmMelvaneZoneSelect::ShowItems() {
    // Buttons are built on the first show only; later shows keep the same buttons and choices.
    if (built_) return;
    built_ = true;
    BuildButtons();
}

void TfrmMelvaneZoneSelect::BuildButtons() {
    const auto zones = ReadMelvaneZones(Context().Database(), [this](int id) {
        // Zone names are looked up under the zero-padded zone key from ZoneNameKey.
        return Context().Name(QStringLiteral("MacroMusic_ZoneName"), ZoneNameKey(id));
    });
    const TZoneGrid grid = ZoneGrid(int(zones.size()));
    QString remembered =
        LanguageFiles.AudioIni.ReadString(QStringLiteral("MusicSystem"), QStringLiteral("ZoneName_Default"));
    // With no stored default, only a zone actually named "Default" is drawn red.
    if (remembered.isEmpty()) remembered = QStringLiteral("Default");

    int dialogWidth = 0, x = 0, rowWidth = 0;
    for (size_t i = 0; i < zones.size(); ++i) {
        // Zones fill the grid row by row: with 3 columns, index 4 is row 1, column 1.
        const int row = int(i) / grid.Columns, column = int(i) % grid.Columns;
        const QString suffix = QStringLiteral("%1_%2").arg(row).arg(column);
        ZoneButton b;
        b.Zone = zones[i];
        b.Row = row;
        b.Column = column;
        b.Label = new QLabel(pnlClient_Parent);
        b.Label->setObjectName(QStringLiteral("lbl") + suffix);
        // The hidden standard label only supplies the font, so every caption matches it.
        b.Label->setFont(lblStandardLabel->font());
        b.Label->setAlignment(Qt::AlignCenter);
        b.Label->setTextFormat(Qt::PlainText); // a zone's name is text, never markup
        b.Label->setText(zones[i].Name);
        b.Label->setToolTip(QStringLiteral("%1,%2").arg(zones[i].Subnet).arg(zones[i].Device));
        b.Label->setCursor(Qt::PointingHandCursor);
        b.Label->setStyleSheet(zones[i].Name == remembered ? QStringLiteral("color: red;")
                                                           : QStringLiteral("color: white;"));
        // The caption is sized to its text first, because the picture's width is taken from it
        // below.
        b.Label->adjustSize();
        b.Image = ui::MakeImage(pnlClient_Parent, QStringLiteral("img") + suffix, {});
        ui::SetTag(b.Image, zones[i].ZoneID);
        ui::SetTag(b.Label, zones[i].ZoneID);
        LoadBlankButton(b.Image);

        // Rows are 63 apart after the first: row 0 at 15, row 1 at 2*20+43 = 83, row 2 at 3*20+86
        // = 146.
        const int top = row == 0 ? 15 : (row + 1) * 20 + row * kZoneButtonHeight;
        if (column == 0) {
            x = row == 0 ? 20 : 15;
            rowWidth = 0;
        }
        const int width = b.Label->width() + 6;
        b.Image->setGeometry(x, top, width, kZoneButtonHeight);
        // The gap after the first column is 40 and 20 after the others, so x is the next column's
        // left edge.
        x += width + (column == 0 ? 40 : 20);
        rowWidth += width;
        // Only a full row updates the width here; a shorter last row is covered by the column pass
        // below.
        if (column == grid.Columns - 1)
            dialogWidth = std::max(dialogWidth, grid.Columns * 20 + 20 + rowWidth + 20);
        buttons_.push_back(b);
    }
    // Each column takes its largest left edge and width; captions centred on
    // their pictures.
    std::map<int, std::pair<int, int>> columns; // column -> left, width
    for (const ZoneButton& b : buttons_) {
        // The map's zero-initialised pair lets std::max collect, per column, the largest left edge
        // and width over all rows.
        auto& [left, width] = columns[b.Column];
        left = std::max(left, b.Image->x());
        width = std::max(width, b.Image->width());
    }
    for (size_t i = 0; i < buttons_.size(); ++i) {
        ZoneButton& b = buttons_[i];
        const auto [left, width] = columns[b.Column];
        // After alignment a column's pictures share one left edge and width, and each caption is
        // centred on its picture.
        b.Image->setGeometry(left, b.Image->y(), width, kZoneButtonHeight);
        b.Label->move(left + (width - b.Label->width()) / 2,
                      b.Image->y() + (kZoneButtonHeight - b.Label->height()) / 2);
        b.Image->show();
        b.Label->show();
        // The caption is raised above its picture, which was made after it and would otherwise
        // cover it.
        b.Label->raise();
        const int index = int(i);
        auto* button = new ui::TouchButton(b.Image, b.Label);
        button->OnClick([this, index] { TouchZone(index); });
        connect(button, &ui::TouchButton::doubleClicked, this, [this, index] { DoubleTouchZone(index); });
    }
    // The widest row, and the columns moved right by the alignment.
    for (const auto& [column, place] : columns)
        dialogWidth = std::max(dialogWidth, place.first + place.second + 20);
    // The height allows 63 per row plus 20 over the bottom panel: 2 rows give 70+126+20 = 216. The
    // width never falls below 320.
    SetDialogSize(std::max(dialogWidth, 320), kBottomHeight + grid.Rows * 63 + 20);
    if (QWidget* owner = parentWidget()) {
        const QWidget* window = owner->window();
        const QPoint centre = window->mapToGlobal(window->rect().center());
        move(centre.x() - width() / 2, centre.y() - height() / 2);
    }
}

void TfrmMelvaneZoneSelect::TouchZone(int index) {
    if (index < 0 || index >= int(buttons_.size())) return;
    const ZoneButton& b = buttons_[size_t(index)];
    // In one-zone mode, a single frame with no key moves between zones and Chosen is replaced by
    // the touched zone.
    if (!SeveralAllowed) {
        MarkItem(b.Image, 3, true);
        Chosen = {b.Zone};
    } else {
        // In several-zone mode each zone has its own frame keyed by ZoneID, and its Selected flag
        // decides whether this touch adds the zone or removes it.
        const TObjectFrame* before = FindFrame(3, b.Zone.ZoneID);
        const bool select = !before || !before->Selected;
        TObjectFrame& frame = MarkItem(b.Image, 3, select, b.Zone.ZoneID);
        frame.Selected = select;
        // A zone added again after removal goes to the end, so Chosen follows the order of the
        // last touches.
        if (select)
            Chosen.push_back(b.Zone);
        else
            std::erase_if(Chosen, [&](const TZoneSelection& z) { return z.ZoneID == b.Zone.ZoneID; });
    }
    lastTouched_ = b.Label;
}

void TfrmMelvaneZoneSelect::DoubleTouchZone(int index) {
    if (index < 0 || index >= int(buttons_.size())) return;
    lastTouched_ = buttons_[size_t(index)].Label;
    // In several-zone mode a double-touch only records the caption and changes neither the
    // selection nor the dialog.
    if (!SeveralAllowed) {
        TouchZone(index);
        lblOkClick();
    }
}

void TfrmMelvaneZoneSelect::lblOkClick() {
    // With no zone chosen, OK ends as Cancel and the stored default is left as it was.
    if (Chosen.empty()) {
        reject();
        return;
    }
    // The choice is taken either way; a default that cannot be kept for the
    // next time says why.
    if (lastTouched_)
        Write([this] {
            // The stored default is the caption text of the last touched zone, which in
            // several-zone mode may be a zone that was toggled off.
            return LanguageFiles.AudioIni.WriteString(
                QStringLiteral("MusicSystem"), QStringLiteral("ZoneName_Default"), lastTouched_->text());
        });
    accept();
}

bool ShowZoneSelectDialog(page::Page& owner, bool severalAllowed, std::vector<TZoneSelection>* zones) {
    TfrmMelvaneZoneSelect dialog(owner.Context(), &owner);
    dialog.SeveralAllowed = severalAllowed;
    if (dialog.exec() != QDialog::Accepted) return false;
    if (zones) *zones = dialog.Chosen;
    return true;
}

} // namespace player
