#include "form_layout.h"

#include "core/data/data_root.h"
#include "core/data/file_save.h"
#include "core/ui/drop_down.h"
#include "core/ui/ini_file.h"
#include "core/ui/keyboard.h"
#include "core/ui/notifier.h"
#include "core/ui/skin_colours.h"
#include "core/ui/string_grid.h"
#include "core/ui/ui_log.h"
#include "core/ui/ui_state.h"
#include "core/ui/up_down.h"
#include "core/ui/widgets.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace ui {

namespace {

QSize g_screenOverride;

std::map<QByteArray, ControlClass>& Registry() {
    static std::map<QByteArray, ControlClass> registry{
        {"QVideoWidget", ControlClass::MediaPlayer},
        {"QWebEngineView", ControlClass::WebBrowser},
        {"QChartView", ControlClass::Chart},
    };
    return registry;
}

bool IsTabPage(const QWidget* w) {
    auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(const_cast<QWidget*>(w)) >= 0;
}

enum Extra : unsigned { kCursor = 1, kColour = 2, kFont = 4 };

unsigned ExtrasOf(ControlClass c) {
    switch (c) {
    case ControlClass::Memo:
    case ControlClass::Panel:
    case ControlClass::ComboBox:
    case ControlClass::StaticText:
    case ControlClass::GroupBox:
    case ControlClass::ListView:
    case ControlClass::StringGrid:
    case ControlClass::TreeView:
        return kCursor | kColour | kFont;
    case ControlClass::Chart:
        return kCursor | kColour;
    case ControlClass::Label:
    case ControlClass::Edit:
    case ControlClass::CheckBox:
    case ControlClass::RadioButton:
    case ControlClass::TabSheet:
    case ControlClass::Gauge:
        return kCursor | kFont;
    default:
        return kCursor;
    }
}

// A surface in the skin's colour with the text that reads on it (a control
// that sets its own text colour keeps it).
void SetBackground(QWidget* w, const QColor& colour, bool base = true) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, SurfaceTextColour());
    if (base) {
        p.setColor(QPalette::Base, colour);
        p.setColor(QPalette::Text, SurfaceTextColour());
    }
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The skin colour the layout gave a control; a control the page coloured
// itself (a colour swatch) keeps its colour, also when laid out again.
constexpr char kSkinColour[] = "tessaroSkinColour";

void SetSkinBackground(QWidget* w, const QColor& colour, bool base = true) {
    const QPalette& p = w->palette();
    const QVariant given = w->property(kSkinColour);
    const bool ownColour = p.isBrushSet(QPalette::Active, QPalette::Window) &&
                           (!given.isValid() || given.value<QColor>() != p.color(QPalette::Window));
    if (ownColour) return;
    SetBackground(w, colour, base);
    w->setProperty(kSkinColour, colour);
}

void SetArial(QWidget* w) {
    QFont f = w->font();
    f.setFamily("Arial");
    w->setFont(f);
}

bool ReadDesignInt(const IniFile& ini, const QString& section, const char* key, int* out) {
    bool ok = false;
    *out = ini.ReadString(section, key, "0").toInt(&ok);
    return ok;
}

// What the layout keeps on a form and its controls, so that laying out again
// starts from the design and nothing compounds.
constexpr char kDesignScale[] = "tessaroDesignScale"; // QSizeF: the form's factors
constexpr char kDesignRect[] = "tessaroDesignRect";   // a control's place on the design (file or as built)
constexpr char kDesignSize[] = "tessaroDesignSize";   // a dialog's own size as built
constexpr char kDesignFont[] = "tessaroDesignFont";   // the font at the design's size
constexpr char kShownFont[] = "tessaroShownFont";     // the scaled font the layout set
constexpr char kDesignRowHeight[] = "tessaroDesignRowHeight"; // a string grid's rows

bool SameSize(const QFont& a, const QFont& b) {
    return a.pixelSize() == b.pixelSize() && a.pointSizeF() == b.pointSizeF();
}

// The current font with the size of another.
QFont WithSizeOf(QFont font, const QFont& sized) {
    if (sized.pixelSize() > 0)
        font.setPixelSize(sized.pixelSize());
    else if (sized.pointSizeF() > 0)
        font.setPointSizeF(sized.pointSizeF());
    return font;
}

// The design font of every control of a form (the form first, parents before
// their children), read before any is changed: the font it had when first
// laid out, unless the page has given it another size since (a look changed
// after the layout). A control seen for the first time that takes its font
// from its parent takes its parent's design size, not the scaled size it
// inherits now.
std::vector<std::pair<QWidget*, QFont>> DesignFonts(QWidget* form, const QList<QWidget*>& children) {
    std::vector<std::pair<QWidget*, QFont>> designs;
    std::map<const QWidget*, QFont> byWidget;
    QList<QWidget*> all{form};
    all += children;
    for (QWidget* w : all) {
        if (w->window() != form->window()) continue; // a window of its own (a dialog, a popup)
        const QFont current = w->font();
        QFont design = current;
        const QVariant shown = w->property(kShownFont);
        if (shown.isValid()) {
            if (SameSize(shown.value<QFont>(), current))
                design = WithSizeOf(current, w->property(kDesignFont).value<QFont>());
        } else if (w != form && !w->testAttribute(Qt::WA_SetFont)) {
            const auto parent = byWidget.find(w->parentWidget());
            if (parent != byWidget.end()) design = WithSizeOf(current, parent->second);
        }
        byWidget[w] = design;
        designs.emplace_back(w, design);
    }
    return designs;
}

// Every control takes its design font scaled, as a font of its own (so that
// no size is scaled twice through its parent).
void ScaleFonts(QWidget* form, const QList<QWidget*>& children, float factor) {
    for (const auto& [w, design] : DesignFonts(form, children)) {
        w->setFont(ScaledFont(design, factor));
        w->setProperty(kDesignFont, design);
        w->setProperty(kShownFont, w->font());
    }
}
} // namespace

QSizeF DesignScaleOf(const QWidget* w) {
    const QWidget* form = w ? w->window() : nullptr;
    const QVariant scale = form ? form->property(kDesignScale) : QVariant();
    return scale.isValid() ? scale.toSizeF() : QSizeF(1.0, 1.0);
}

float FontScaleOf(const QWidget* w) {
    const QSizeF scale = DesignScaleOf(w);
    return float(std::min(scale.width(), scale.height()));
}

QFont ScaledFont(const QFont& font, float factor) {
    QFont scaled = font;
    if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, int(std::floor(double(font.pixelSize()) * double(factor) + 1e-6))));
    else if (font.pointSizeF() > 0)
        scaled.setPointSizeF(font.pointSizeF() * double(factor));
    return scaled;
}

void SetDesignFont(QWidget* w, const QFont& font) {
    if (!w) return;
    QFont design = font;
    if (!(font.resolveMask() & QFont::SizeResolved)) {
        // No size of its own: the design size of what it sits on.
        const QWidget* parent = w->parentWidget();
        const QVariant parentDesign = parent ? parent->property(kDesignFont) : QVariant();
        design = WithSizeOf(font, parentDesign.isValid() ? parentDesign.value<QFont>()
                                                         : (parent ? parent->font() : w->font()));
    }
    w->setFont(ScaledFont(design, FontScaleOf(w)));
    w->setProperty(kDesignFont, design);
    w->setProperty(kShownFont, w->font());
}

void RegisterControlClass(const char* qtClassName, ControlClass c) {
    Registry()[qtClassName] = c;
}

ControlClass ControlClassOf(const QWidget* w) {
    if (!w) return ControlClass::None;
    for (const auto& [name, c] : Registry())
        if (w->inherits(name.constData())) return c;
    if (qobject_cast<const TImage*>(w)) return ControlClass::Image;
    if (qobject_cast<const TStaticText*>(w)) return ControlClass::StaticText;
    if (qobject_cast<const QLabel*>(w)) return ControlClass::Label;
    if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w))
        return ControlClass::Memo;
    if (qobject_cast<const TShape*>(w)) return ControlClass::Shape;
    if (IsTabPage(w)) return ControlClass::TabSheet;
    if (qobject_cast<const QDateTimeEdit*>(w)) return ControlClass::DateTimePicker;
    if (qobject_cast<const QLineEdit*>(w)) {
        // The edit field inside a combo box or spin box belongs to it.
        if (w->parentWidget() && (qobject_cast<QComboBox*>(w->parentWidget()) ||
                                  qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
            return ControlClass::None;
        return ControlClass::Edit;
    }
    if (qobject_cast<const QScrollBar*>(w)) return ControlClass::ScrollBar;
    // A tab bar of its own (switching panels the page shows) is the page
    // control of its design; a tab widget's own bar is placed by it.
    if (qobject_cast<const QTabWidget*>(w) ||
        (qobject_cast<const QTabBar*>(w) && !qobject_cast<const QTabWidget*>(w->parentWidget())))
        return ControlClass::PageControl;
    if (qobject_cast<const QComboBox*>(w)) return ControlClass::ComboBox;
    if (qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const TUpDown*>(w)) return ControlClass::UpDown;
    if (qobject_cast<const QGroupBox*>(w)) return ControlClass::GroupBox;
    if (qobject_cast<const QListWidget*>(w) || qobject_cast<const TListView*>(w))
        return ControlClass::ListView;
    if (qobject_cast<const QTableWidget*>(w)) return ControlClass::StringGrid;
    if (qobject_cast<const QCheckBox*>(w)) return ControlClass::CheckBox;
    if (qobject_cast<const QRadioButton*>(w)) return ControlClass::RadioButton;
    if (qobject_cast<const QTreeView*>(w)) return ControlClass::TreeView;
    if (qobject_cast<const QProgressBar*>(w)) return ControlClass::Gauge;
    if (qobject_cast<const QSlider*>(w)) return ControlClass::TrackBar;
    // Plain frames and plain containers are the panels of a design.
    if (w->metaObject() == &QFrame::staticMetaObject || w->metaObject() == &QWidget::staticMetaObject)
        return ControlClass::Panel;
    return ControlClass::None;
}

QString ControlClassName(ControlClass c) {
    static const char* const names[] = {"",
                                        "TImage",
                                        "TLabel",
                                        "TWindowsMediaPlayer",
                                        "TMemo",
                                        "TPanel",
                                        "TShape",
                                        "TDateTimePicker",
                                        "TEdit",
                                        "TScrollBar",
                                        "TPageControl",
                                        "TComboBox",
                                        "TWebBrowser",
                                        "TStaticText",
                                        "TUpDown",
                                        "TGroupBox",
                                        "TListView",
                                        "TChart",
                                        "TStringGrid",
                                        "TCheckBox",
                                        "TRadioButton",
                                        "TTabSheet",
                                        "TTreeView",
                                        "TGauge",
                                        "TTrackBar"};
    return QString::fromLatin1(names[int(c)]);
}

namespace {
// Marks the pages SetupFullScreenForm prepared (the layout gives them the
// size of the screen their places are scaled to).
constexpr char kFullScreenPage[] = "tessaroFullScreenPage";
} // namespace

void SetScreenSizeOverride(QSize size) {
    g_screenOverride = size;
}

QSize ScreenSize() {
    if (g_screenOverride.isValid()) return g_screenOverride;
    const QByteArray env = qgetenv("TESSARO_SCREEN_SIZE");
    if (!env.isEmpty()) {
        const QList<QByteArray> parts = env.toLower().split('x');
        if (parts.size() == 2 && parts[0].toInt() > 0 && parts[1].toInt() > 0)
            return QSize(parts[0].toInt(), parts[1].toInt());
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->size();
    return QSize(1024, 768);
}

QColor FromTColor(int32_t tcolor) {
    const auto v = uint32_t(tcolor);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QColor SkinBackgroundColor() {
    return CaptionSurface(FromTColor(SkinState.BackgroundColor));
}

Qt::CursorShape SharedCursorShape() {
    return SkinState.CursorValue == -1 ? Qt::BlankCursor : Qt::ArrowCursor;
}

int ScaleDesignValue(int value, float factor) {
    // The product is formed in double from the single-precision factor; the
    // default rounding mode sends halves to the even neighbour.
    return int(std::nearbyint(double(value) * double(factor)));
}

namespace {

// Places one control at its design place scaled by the factors, with its
// class's settings.
void PlaceControl(QWidget* w, ControlClass c, const QRect& design, float fx, float fy,
                  const QColor& background) {
    const int left = ScaleDesignValue(design.x(), fx);
    const int width = ScaleDesignValue(design.width(), fx);
    const int top = ScaleDesignValue(design.y(), fy);
    const int height = ScaleDesignValue(design.height(), fy);

    const unsigned extras = ExtrasOf(c);
    if (extras & kCursor) w->setCursor(SharedCursorShape());
    if (extras & kColour) SetSkinBackground(w, background);
    if (extras & kFont) SetArial(w);
    switch (c) {
    case ControlClass::Image: {
        auto* image = static_cast<TImage*>(w);
        image->SetAutoSize(false);
        image->SetStretch(true);
        w->setGeometry(left, top, width, height);
        break;
    }
    case ControlClass::Label:
        w->setAttribute(Qt::WA_TranslucentBackground);
        // A caption's text is scaled with the page, so its box is too (a box
        // kept at its design height would move the text off its place).
        if (w->property("autoSize").toBool())
            w->move(left, top);
        else
            w->setGeometry(left, top, width, height);
        break;
    case ControlClass::StaticText:
        w->move(left, top);
        break;
    case ControlClass::CheckBox:
    case ControlClass::RadioButton: {
        // The box a finger ticks stands out white on the skin's deep
        // surface, its mark black; the caption is the surface's text.
        QPalette p = w->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        w->setPalette(p);
        w->setGeometry(left, top, width, height);
        break;
    }
    case ControlClass::TabSheet:
        break; // the page control places its pages
    case ControlClass::StringGrid: {
        w->setGeometry(left, top, width, height);
        // Rows as high as the design's, scaled like the text in them; rows
        // with ticks no lower than the whole mark (scaled as every control).
        auto* grid = static_cast<QTableWidget*>(w);
        QHeaderView* rows = grid->verticalHeader();
        if (!w->property(kDesignRowHeight).isValid())
            w->setProperty(kDesignRowHeight, rows->defaultSectionSize());
        int height = std::max(1, ScaleDesignValue(w->property(kDesignRowHeight).toInt(), fy));
        if (GridHasTicks(grid)) height = std::max(height, GridTickRowHeight(grid));
        rows->setDefaultSectionSize(height);
        break;
    }
    default:
        w->setGeometry(left, top, width, height);
        break;
    }
}

// The controls the layout places: named, and not Qt's own inner widgets (the
// scroll bars of a list, the edit of a spin box).
bool IsDesignControl(const QWidget* w) {
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// The tab widget whose tab sheet w is, or null.
QTabWidget* TabWidgetOfSheet(const QWidget* w) {
    return w && IsTabPage(w) ? static_cast<QTabWidget*>(w->parentWidget()->parentWidget()) : nullptr;
}

// The height of a tab widget's sheets when the widget is size large: its
// tab row (at the row's height now) and its frame off.
int SheetHeight(const QTabWidget* tabs, const QSize& size) {
    struct Access : QTabWidget {
        using QTabWidget::initStyleOption;
    };
    QStyleOptionTabWidgetFrame option;
    (tabs->*(&Access::initStyleOption))(&option);
    option.rect = QRect(QPoint(0, 0), size);
    return tabs->style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, tabs).height();
}

struct Placement {
    QWidget* w;
    ControlClass c;
    QRect design;
};

// The vertical factors of the controls on tab sheets. A tab row is a
// finger's height on every screen, taller than the rows the designs left
// room for, so the controls of a tab widget's sheets are scaled to the
// height its sheets have on this screen when their design would pass it (by
// one factor for all its sheets, so that every tab shows its controls
// alike). Everywhere else a control takes the form's factor.
class SheetFactors {
  public:
    SheetFactors(const std::vector<Placement>& placed, float fx, float fy) : fx_(fx), fy_(fy) {
        for (const Placement& p : placed) {
            designs_[p.w] = p.design;
            if (const QTabWidget* tabs = TabWidgetOfSheet(p.w->parentWidget()))
                need_[tabs] = std::max(need_[tabs], p.design.y() + p.design.height());
        }
    }
    // The factor w's place is scaled by vertically.
    float Of(const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
            if (const QTabWidget* tabs = TabWidgetOfSheet(p)) return OfTabs(tabs);
        return fy_;
    }

  private:
    float OfTabs(const QTabWidget* tabs) {
        if (const auto known = factors_.find(tabs); known != factors_.end()) return known->second;
        const float outer = Of(tabs);
        float factor = outer;
        const auto design = designs_.find(tabs);
        const int need = need_[tabs];
        if (design != designs_.end() && need > 0) {
            const QSize size(ScaleDesignValue(design->second.width(), fx_),
                             ScaleDesignValue(design->second.height(), outer));
            const int room = SheetHeight(tabs, size);
            if (room > 0 && ScaleDesignValue(need, outer) > room) factor = float(room) / float(need);
        }
        factors_[tabs] = factor;
        return factor;
    }

    const float fx_, fy_;
    std::map<const QWidget*, QRect> designs_;
    std::map<const QTabWidget*, int> need_;
    std::map<const QTabWidget*, float> factors_;
};

// Lays a form out: from its design-position file when ini is given, else
// from the places its controls were built at.
void LayOut(QWidget* form, const IniFile* ini, const QString& fileName) {
    const QSize screen = ScreenSize();
    const float fx = float(screen.width()) / 1024.0f;
    const float fy = float(screen.height()) / 768.0f;
    form->setCursor(SharedCursorShape());
    form->setProperty(kDesignScale, QSizeF(fx, fy));
    if (form->isWindow()) {
        if (form->property(kFullScreenPage).toBool()) {
            // A full-screen page is as large as the screen its places are
            // scaled to (without a window manager nothing else would resize it).
            // Maximized it would take the real screen's size instead, which
            // differs when another size is chosen (--screen, tests): its
            // controls would lie outside it or leave a blank margin.
            const QScreen* real = QGuiApplication::primaryScreen();
            if (!real || real->size() != screen)
                form->setWindowState(form->windowState() & ~Qt::WindowMaximized);
            form->resize(screen);
        } else {
            // A dialog is scaled with its controls.
            if (!form->property(kDesignSize).isValid()) form->setProperty(kDesignSize, form->size());
            const QSize design = form->property(kDesignSize).toSize();
            const QSize scaled(ScaleDesignValue(design.width(), fx), ScaleDesignValue(design.height(), fy));
            if (form->minimumSize() == form->maximumSize())
                form->setFixedSize(scaled);
            else
                form->resize(scaled);
        }
    }
    // The skin's colour behind everything (where no background picture is).
    // (The form's fields keep their own colour: only the window's is set.)
    const QColor background = SkinBackgroundColor();
    SetSkinBackground(form, background, false);

    const auto children = form->findChildren<QWidget*>();
    // Fonts first: a bad value of the file below ends only the placing.
    ScaleFonts(form, children, std::min(fx, fy));
    GrowTouchAreas(form);
    ShowKeyboardOnTouch(form);

    std::vector<Placement> placed;
    for (QWidget* w : children) {
        if (!IsDesignControl(w)) continue;
        // A dialog the form has open is a window of its own, placed by its own
        // design: its controls must not take this form's places.
        if (w->window() != form->window()) continue;
        const ControlClass c = ControlClassOf(w);
        QRect design;
        if (ini && ini->SectionExists(w->objectName())) {
            const QString name = w->objectName();
            int left = 0, top = 0, width = 0, height = 0;
            if (!ReadDesignInt(*ini, name, "left", &left) || !ReadDesignInt(*ini, name, "top", &top) ||
                !ReadDesignInt(*ini, name, "width", &width) ||
                !ReadDesignInt(*ini, name, "height", &height)) {
                qCDebug(lcUi) << "bad design position for" << name << "in" << fileName;
                break;
            }
            design = QRect(left, top, width, height);
            w->setProperty(kDesignRect, design);
        } else {
            // Without a file, or a control the file does not know (one added
            // after the file was written): the place it was built at.
            if (c == ControlClass::None) continue;
            if (!w->property(kDesignRect).isValid()) w->setProperty(kDesignRect, w->geometry());
            design = w->property(kDesignRect).toRect();
        }
        if (c == ControlClass::None) continue;
        placed.push_back({w, c, design});
    }
    SheetFactors sheets(placed, fx, fy);
    for (const Placement& p : placed)
        PlaceControl(p.w, p.c, p.design, fx, sheets.Of(p.w), background);
    // Every drop-down's list draws its rows the kit's way, whatever look the
    // page gave the drop-down (named by the design or not).
    for (QWidget* w : children)
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->window() == form->window())
            UseDropDownRows(combo);
}

} // namespace

void ApplyFormDesignPosition(QWidget* form) {
    if (!form) return;
    const auto file = data::SafeJoin(data::RootPath("FormsDesignPosition"), form->objectName() + ".ini");
    if (file && QFileInfo(*file).isFile())
        ApplyFormDesignPositionFile(form, *file);
    else
        LayOut(form, nullptr, {});
}

void ApplyFormDesignPositionFile(QWidget* form, const QString& fileName) {
    if (!form) return;
    if (!QFileInfo(fileName).isFile()) return LayOut(form, nullptr, {});
    const IniFile ini(fileName);
    LayOut(form, &ini, fileName);
}

bool SaveFormDesignPosition(QWidget* form, const QString& folder, QString* error) {
    if (!form) return false;
    const auto file = data::SafeJoin(folder, form->objectName() + ".ini");
    if (!file) {
        if (error) *error = "bad form name: " + form->objectName();
        return false;
    }
    QString text = "FormName=" + form->objectName() + "\r\n";
    const auto children = form->findChildren<QWidget*>();
    for (QWidget* w : children) {
        const ControlClass c = ControlClassOf(w);
        if (c == ControlClass::None || w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
            continue;
        if (c == ControlClass::Image) {
            static_cast<TImage*>(w)->SetAutoSize(false);
            static_cast<TImage*>(w)->SetStretch(true);
        }
        if (c == ControlClass::StringGrid) SetBackground(w, SkinBackgroundColor());
        // A control laid out already is written at its design place, so that
        // the files do not depend on the screen they are written on.
        const QVariant design = w->property(kDesignRect);
        const QRect g = design.isValid() ? design.toRect() : w->geometry();
        text += QStringLiteral("[%1]\r\nleft=%2\r\ntop=%3\r\nwidth=%4\r\nheight=%5\r\nclassname=%6\r\n\r\n")
                    .arg(w->objectName())
                    .arg(g.x())
                    .arg(g.y())
                    .arg(g.width())
                    .arg(g.height())
                    .arg(ControlClassName(c));
    }
    QDir().mkpath(folder);
    return data::SaveFile(*file, text.toUtf8(), error);
}

bool SaveFormsDesignPosition(const QString& folder) {
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* form : windows) {
        if (form->objectName().isEmpty() || form->objectName().startsWith(QLatin1String("qt_"))) continue;
        QString error;
        if (!SaveFormDesignPosition(form, folder, &error)) {
            ShowError(error);
            return false;
        }
    }
    return true;
}

void SetupFullScreenForm(QWidget* form) {
    if (!form) return;
    form->setProperty(kFullScreenPage, true);
    form->setWindowFlags(form->windowFlags() | Qt::FramelessWindowHint);
    form->setWindowFlag(Qt::WindowSystemMenuHint, false);
    form->setWindowState(Qt::WindowMaximized);
    form->setCursor(SharedCursorShape());
    QFont f("Arial");
    f.setPointSize(10);
    form->setFont(f);
}

void SetupDialogForm(QWidget* dialog) {
    if (!dialog) return;
    if (QWidget* owner = dialog->parentWidget()) {
        dialog->setFont(owner->font());
        dialog->move(owner->geometry().center() - dialog->rect().center());
    }
    QFont f("Arial");
    f.setPointSize(8);
    dialog->setFont(f);
    dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint);
    dialog->setWindowFlag(Qt::WindowSystemMenuHint, false);
    dialog->setWindowState(Qt::WindowMaximized);
}

void DrawTabCaption(QPainter& painter, const QRect& rect, bool active) {
    QFont f = painter.font();
    // The active tab: deep red on yellow; the others: white on the skin's
    // surface. Both read at 4.5:1 or more.
    if (active) {
        painter.fillRect(rect, QColor(255, 255, 0));
        painter.setPen(QColor(0xB0, 0x10, 0x10));
        f.setBold(true);
        f.setItalic(true);
    } else {
        painter.fillRect(rect, SkinBackgroundColor());
        painter.setPen(SurfaceTextColour());
        f.setBold(false);
        f.setItalic(false);
    }
    painter.setFont(f);
}

void DrawTabText(QPainter& painter, const QRect& rect, const QString& caption) {
    painter.drawText(rect.topLeft() + QPoint(1, 1 + painter.fontMetrics().ascent()),
                     QLatin1Char(' ') + caption);
}

} // namespace ui
