// Form layout: the design-position files (FormsDesignPosition/<form>.ini,
// positions in pixels of the 1024x768 design) scaled to the screen, the
// common look of pages and dialogs, and the painting of owner-drawn tabs.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

class QPainter;
class QTabWidget;
class QWidget;

namespace ui {

// The classes of controls the layout knows, in the order they are tested.
enum class ControlClass {
    None,
    Image,
    Label,
    MediaPlayer,
    Memo,
    Panel,
    Shape,
    DateTimePicker,
    Edit,
    ScrollBar,
    PageControl,
    ComboBox,
    WebBrowser,
    StaticText,
    UpDown,
    GroupBox,
    ListView,
    Chart,
    StringGrid,
    CheckBox,
    RadioButton,
    TabSheet,
    TreeView,
    Gauge,
    TrackBar
};
ControlClass ControlClassOf(const QWidget* w);
// The class name written to design-position files (e.g. "TImage").
QString ControlClassName(ControlClass c);
// Lets a library map its own widget class (by Qt class name, e.g.
// "QWebEngineView") to a control class.
void RegisterControlClass(const char* qtClassName, ControlClass c);

// Test seam: the screen size the layout scales to. Invalid = the primary
// screen's size. The environment variable TESSARO_SCREEN_SIZE ("1280x1024")
// sets it too.
void SetScreenSizeOverride(QSize size);
QSize ScreenSize();

// The colour the pages paint their surfaces with in the skin's colour (the
// form, panels, memos, lists, tabs): SkinState.BackgroundColor (a TColor
// value, $00BBGGRR) in the deep shade the captions read on
// (skin_colours.h), with white text.
QColor SkinBackgroundColor();
// A TColor value as a colour.
QColor FromTColor(int32_t tcolor);

// Scales a design value by factor, halves to the even neighbour.
int ScaleDesignValue(int value, float factor);

// The factors the layout scaled w's form by (screen width / 1024, screen
// height / 768); 1, 1 before the form was laid out.
QSizeF DesignScaleOf(const QWidget* w);
// The factor fonts are scaled by on w's form: the smaller of the two, so that
// a text that fits its place on the design fits the scaled place.
float FontScaleOf(const QWidget* w);
// A font given in sizes of the 1024x768 design (a caption whose look changes
// after the layout), set scaled by the form's font factor. Laying the form out
// again starts from the design size, never from the scaled one.
void SetDesignFont(QWidget* w, const QFont& font);
// A font size of the design scaled by factor: pixel sizes are rounded down
// (never below one pixel) so that a text keeps fitting its place.
QFont ScaledFont(const QFont& font, float factor);

// Applies FormsDesignPosition/<form name>.ini scaled to the screen (a page
// prepared by SetupFullScreenForm takes the screen's size). A form without a
// file, and a control its file has no section for, are scaled from the
// places they were built at. Either way every
// control's font is scaled with the form (FontScaleOf), the form and its
// panels take the skin's colour, and the small touch controls take presses
// around them (GrowTouchAreas). The first bad value of a file stops silently.
// Laying a form out again scales from the design again: nothing compounds.
void ApplyFormDesignPosition(QWidget* form);
// The same with an explicit file (tools, tests).
void ApplyFormDesignPositionFile(QWidget* form, const QString& fileName);
// Writes the design-position file of one form into folder: the design places
// the layout scaled its controls from, or, for controls not laid out yet,
// their places as they stand (so a file written on any screen holds the
// 1024x768 design). False (with the reason in error) when it cannot be
// written.
bool SaveFormDesignPosition(QWidget* form, const QString& folder, QString* error = nullptr);

// Writes the design-position file of every named top-level form into folder
// (the build-time generator calls it with the pages created). An error box and
// false on the first failure.
bool SaveFormsDesignPosition(const QString& folder);

// Borderless, maximised, shared cursor, Arial 10.
void SetupFullScreenForm(QWidget* form);
// Parent font, centred on the owner, Arial 8, borderless, maximised.
void SetupDialogForm(QWidget* dialog);

// The shared cursor (SkinState.CursorValue: 0 arrow, -1 hidden).
Qt::CursorShape SharedCursorShape();

// Paints the background of one tab and prepares the painter's font and pen;
// the caller then writes " " + caption at rect's top-left + (1, 1).
void DrawTabCaption(QPainter& painter, const QRect& rect, bool active);
// Writes " " + caption one pixel right of and below rect's top-left corner.
void DrawTabText(QPainter& painter, const QRect& rect, const QString& caption);
// Always false here: tabs are owner-drawn.
inline bool IsWow64() {
    return false;
}

} // namespace ui
