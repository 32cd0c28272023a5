#include "string_grid.h"

#include "chosen_row.h"
#include "form_layout.h"
#include "skin_colours.h"
#include "touch_check.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {
const QColor kHeaderColour(0x40, 0x40, 0x40);
constexpr int kKeyRole = Qt::UserRole + 1;
const char* const kGridTicks = "tessaroGridTicks";
} // namespace

QTableWidgetItem* GridCell(const QString& text, bool fixed) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (fixed) item->setBackground(kHeaderColour);
    return item;
}

QTableWidget* MakeStringGrid(QWidget* parent, const QString& name, const QRect& place, int columns,
                             int pixelSize, int rowHeight) {
    auto* grid = new QTableWidget(parent);
    TouchList(grid);
    grid->setObjectName(name);
    grid->setGeometry(place);
    grid->setColumnCount(columns);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setItemDelegate(new TickMarkDelegate(grid)); // a row's tick, for a finger
    QPalette p = grid->palette();
    p.setColor(QPalette::Base, SkinBackgroundColor());
    p.setColor(QPalette::Text, SurfaceTextColour());
    grid->setPalette(p);
    QFont font("Arial");
    font.setPixelSize(pixelSize);
    grid->setFont(font);
    SetGridHeader(grid, {});
    FillGridRows(grid, {}); // one empty row
    return grid;
}

void SetGridHeader(QTableWidget* grid, const QStringList& headers) {
    if (grid->rowCount() < 1) grid->setRowCount(1);
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setItem(0, c, GridCell(c >= 1 ? headers.value(c - 1) : QString(), true));
}

namespace {

// The room a grid's rows have: the width inside its frame, less the vertical
// scroll bar while it is shown. A grid not shown yet has no laid-out
// viewport: its own width (set at once) tells the room.
int RowRoom(const QTableWidget* grid) {
    if (grid->isVisible()) return grid->viewport()->width();
    const QScrollBar* bar = grid->verticalScrollBar();
    return grid->contentsRect().width() - (bar->isVisibleTo(grid) ? bar->sizeHint().width() : 0);
}

// A grid's columns sized to fit (SizeGridColumns), sized again whenever the
// room of its rows changes, until the page sizes a column after column 0 by
// itself (a column fitted to its numbers): then the columns are the page's.
class ColumnFit : public QObject {
  public:
    static ColumnFit* Of(QTableWidget* grid) {
        // (Found by its name: without a meta-object of its own, every
        // child would pass for it.)
        if (auto* fit = grid->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly))
            return static_cast<ColumnFit*>(fit);
        return new ColumnFit(grid);
    }

    void Size(const std::vector<double>& shares, bool hideColumn0) {
        shares_ = shares;
        pageSized_ = false;
        grid_->setColumnWidth(0, hideColumn0 ? 0 : kGridFixedColumnWidth);
        Fit();
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize && !pageSized_) {
            const auto* resize = static_cast<QResizeEvent*>(event);
            if (resize->size().width() != resize->oldSize().width()) Fit();
        }
        return false;
    }

  private:
    static constexpr QLatin1StringView kName{"tessaroColumnFit"};

    explicit ColumnFit(QTableWidget* grid) : QObject(grid), grid_(grid) {
        setObjectName(kName);
        grid->viewport()->installEventFilter(this);
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
            if (!fitting_ && column >= 1) pageSized_ = true;
        });
    }

    // The columns after column 0 share the room it leaves, each its running
    // share rounded, so that together they never pass the room.
    void Fit() {
        fitting_ = true;
        const auto fitted = qScopeGuard([this] { fitting_ = false; });
        const int free = std::max(0, RowRoom(grid_) - grid_->columnWidth(0));
        double before = 0.0;
        for (int c = 1; c < grid_->columnCount(); ++c) {
            const double share = size_t(c) < shares_.size() ? shares_[size_t(c)] : 0.0;
            grid_->setColumnHidden(c, share <= 0.0);
            if (share <= 0.0) continue;
            const long left = std::lround(free * before);
            before += share;
            grid_->setColumnWidth(c, int(std::lround(free * before) - left));
        }
    }

    QTableWidget* grid_;
    std::vector<double> shares_;
    bool fitting_ = false;
    bool pageSized_ = false;
};

} // namespace

void SizeGridColumns(QTableWidget* grid, const std::vector<double>& shares, bool hideColumn0) {
    ColumnFit::Of(grid)->Size(shares, hideColumn0);
}

void SetGridTicks(QTableWidget* grid) {
    grid->setProperty(kGridTicks, true);
    QHeaderView* rows = grid->verticalHeader();
    rows->setDefaultSectionSize(std::max(rows->defaultSectionSize(), GridTickRowHeight(grid)));
}

bool GridHasTicks(const QTableWidget* grid) {
    return grid->property(kGridTicks).toBool();
}

int GridTickRowHeight(const QTableWidget* grid) {
    // A cell is its row less the grid line below it.
    return TickCellHeight(FontScaleOf(grid)) + (grid->showGrid() ? 1 : 0);
}

void FillGridRows(QTableWidget* grid, const std::vector<GridRow>& rows) {
    const int n = int(rows.size());
    grid->clearSelection();
    grid->setRowCount(1 + std::max(1, n));
    for (int r = 1; r < grid->rowCount(); ++r) {
        grid->setItem(r, 0, GridCell({}, true));
        const GridRow* row = r <= n ? &rows[size_t(r - 1)] : nullptr;
        for (int c = 1; c < grid->columnCount(); ++c) {
            QTableWidgetItem* item = GridCell(row ? row->cells.value(c - 1) : QString());
            if (row && c == 1) item->setData(kKeyRole, row->key);
            // The empty row of a list without rows stands for no record: it
            // cannot be chosen, so it never shows highlighted as if it were one.
            if (!row) item->setFlags(Qt::ItemIsEnabled);
            grid->setItem(r, c, item);
        }
    }
}

QString GridText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

bool GridRowKey(const QTableWidget* grid, int row, int* key) {
    if (row < 1) return false;
    const QTableWidgetItem* item = grid->item(row, 1);
    if (!item) return false;
    const QVariant value = item->data(kKeyRole);
    if (!value.isValid()) return false;
    *key = value.toInt();
    return true;
}

int GridFilledRows(const QTableWidget* grid) {
    int n = 0, key = 0;
    for (int r = 1; r < grid->rowCount(); ++r)
        n += GridRowKey(grid, r, &key) ? 1 : 0;
    return n;
}

void ChooseGridRow(QTableWidget* grid, int row) {
    if (row < 1 || row >= grid->rowCount()) return;
    // A row that cannot be chosen (the empty row of a list without rows)
    // leaves none chosen, without a focus mark either.
    if (!(grid->model()->flags(grid->model()->index(row, 1)) & Qt::ItemIsSelectable)) return ChooseNone(grid);
    grid->setCurrentCell(row, 1);
    grid->selectRow(row);
}

void MoveGridRow(QTableWidget* grid, int step) {
    const int row = ChosenRow(grid);
    if (row < 1) return;
    ChooseGridRow(grid, std::clamp(row + step, 1, grid->rowCount() - 1));
}

} // namespace ui
