// The touch controls every page builds from: picture, caption, panel and memo
// builders with the forms' looks, the number a control carries (its Tag),
// the tile pager and the busy cursor.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <initializer_list>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QWidget;

namespace ui {

class TImage;
class TListView;

// ---- The number a control carries -------------------------------------------
// A room ID, a system ID, a position, a state. Image tiles and their captions
// carry the same one.
int Tag(const QObject* control);
void SetTag(QObject* control, int tag);

// ---- Builders ------------------------------------------------------------------
// How a caption looks. A caption shows its text as it is (a name from the
// bus, the library, the database or a search word is never read as markup);
// only a look that asks for markup renders it, for a text the program
// writes itself.
struct LabelLook {
    QColor colour = Qt::white;
    int pointSize = 0; // one of the two sizes is set
    int pixelSize = 0;
    bool bold = false;
    Qt::Alignment align = Qt::AlignCenter;
    bool wrap = false;
    bool markup = false;
};
// The tile and selector captions: Arial 10, colour $3C97BF.
LabelLook CaptionLook(Qt::Alignment align = Qt::AlignCenter);
// White text of a pixel size.
LabelLook TextLook(int pixelSize, bool bold = false, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// The font of a look (Arial).
QFont LookFont(const LabelLook& look);
// Arial of a pixel size of the 1024x768 design, for a control that is not
// a caption (a check box, a picker, a field, a tab bar): given with
// SetDesignFont (form_layout.h) it scales with the page, before or after
// the layout. A style sheet names no font, or the font would not scale.
QFont DesignFont(int pixelSize, bool bold = false);

// The panel's message size: the pixels of a box's message at the design's
// screen (1024x768). The texts a user must read whole to answer (a box's
// message, the rows of a drop-down's list) are scaled with a larger screen
// and never drawn smaller on a smaller one (800x480 would scale them to 8
// pixels, which antialiasing leaves too faint to read).
inline constexpr int kMessagePixelSize = 13;
// font, raised to the panel's message size where it is smaller.
QFont AtLeastMessageSize(QFont font);

// A picture control named and placed on the 1024x768 design; stretched unless
// told otherwise.
TImage* MakeImage(QWidget* parent, const QString& name, const QRect& place, bool stretch = true);
// A stretched picture that keeps its proportions (tiles, logos, buttons):
// as large as fits, centred.
TImage* MakeTileImage(QWidget* parent, const QString& name, const QRect& place);
// A transparent caption showing plain text.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QRect& place, const LabelLook& look,
                  const QString& text = {});
// Applies a look to an existing caption (its text format too); after the
// layout its font is scaled with the page (SetDesignFont).
void ApplyLook(QLabel* label, const LabelLook& look);
// A text field of the forms, white with black text; its font (Arial,
// pixelSize, bold) is scaled with the page like every control's. maxLength 0
// keeps the field's own limit.
QLineEdit* MakeTextField(QWidget* parent, const QString& name, const QRect& place, int pixelSize = 18,
                         int maxLength = 0, bool bold = false);
// A drop-down picker of the forms; its font (Arial, pixelSize) is scaled with
// the page like every control's. Its list's rows are the kit's (drop_down.h).
QComboBox* MakeComboBox(QWidget* parent, const QString& name, const QRect& place, int pixelSize = 18);
// A frameless panel.
QFrame* MakePanel(QWidget* parent, const QString& name, const QRect& place);
// The read-only message box of a page.
QPlainTextEdit* MakeMemo(QWidget* parent, const QString& name, const QRect& place);
// A read-only report list (a list view with columns): whole rows, one at a
// time, white text on the skin's colour.
TListView* MakeReportList(QWidget* parent, const QString& name, const QRect& place);
// Sets a report list's columns (one per weight) to widths in proportion to
// the weights that together fill the list's width.
void FitColumns(TListView* list, std::initializer_list<float> weights);

// ---- Paging ----------------------------------------------------------------------
// The arithmetic of a list shown a fixed number of tiles at a time. Items and
// pages count from 1, slots from 0.
struct TilePager {
    int perPage = 1;

    // Pages of n items: n div perPage, plus one for a remainder.
    int PageCount(int n) const { return n / perPage + (n % perPage > 0 ? 1 : 0); }
    // The page that shows item i.
    int PageOf(int i) const { return PageCount(i); }
    bool OnPage(int i, int page) const { return i >= perPage * page - (perPage - 1) && i <= perPage * page; }
    // The tile slot of item i on its page.
    int Slot(int i, int page) const { return i - perPage * (page - 1) - 1; }
};

// ---- Busy cursor ---------------------------------------------------------------------
// The hourglass while a handler runs or a page is being created.
class BusyCursor {
  public:
    enum class Until {
        ScopeEnd, // the page's own cursor returns when the scope ends
        EventLoop // returns as soon as an event loop runs (a page opened modally), at the latest at scope end
    };
    explicit BusyCursor(Until until = Until::ScopeEnd);
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

  private:
    std::shared_ptr<bool> active_; // shared with the event-loop timer
};

} // namespace ui
