// Typing and ticking by touch: the on-screen keyboard's signs layer and its
// Shift captions, where it shows beside the field, the touch on a text field
// that shows it (and the fields that take none), the check boxes and radio
// buttons a touch anywhere on their row ticks, and tabs a finger hits.
#include "tests/support/touch.h"

#include "core/ui/controls.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/form_layout.h"
#include "core/ui/keyboard.h"
#include "core/ui/touch_check.h"
#include "core/ui/touch_tabs.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using support::TouchCentre;
using support::TypeOnKeyboard;

// A page-sized window with a field, active and laid out by the kit.
struct Window {
    // Every case builds its own Window, so the constructor resets the keyboard program and unsets
    // TESSARO_KEYBOARD first; no setting left by an earlier case or by the environment then
    // decides which keyboard a touch shows.
    explicit Window(QSize size = QSize(1024, 768)) {
        ui::SetKeyboardProgram({});
        qunsetenv("TESSARO_KEYBOARD");
        widget.setObjectName("frmTouchInput");
        widget.resize(size);
    }
    // The kit places the form before it is shown. The EXPECT records a failure when activation
    // never comes, but lets the test go on.
    void Show() {
        ui::ApplyFormDesignPosition(&widget);
        widget.show();
        QApplication::setActiveWindow(&widget);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&widget));
    }
    // Closes the keyboard with its window, so a keyboard shown in one loop case never outlives
    // that case into the next.
    ~Window() { ui::CloseOnScreenKeyboard(); }
    QWidget widget;
};

// Every field gets the same object name; where a test makes two fields it tells them apart by
// pointer only.
QLineEdit* Field(QWidget* parent, const QRect& place) {
    auto* field = new QLineEdit(parent);
    field->setObjectName("editName");
    field->setGeometry(place);
    return field;
}

// Looks a key up by object name among the buttons of the shown keyboard. Gives nullptr when no
// keyboard is shown or no key has that name, which is why callers assert before touching one.
QPushButton* Key(const QString& name) {
    QWidget* keyboard = ui::ShownTouchKeyboard();
    return keyboard ? keyboard->findChild<QPushButton*>(name) : nullptr;
}

// A key is named after the decimal code of the character it types, so 'q' gives "key_113"; the
// backslash key further down is found the same way.
QString LetterKey(char c) {
    return QStringLiteral("key_%1").arg(int(c));
}

TEST(TouchKeyboard, TypesPathsAddressesAndFileNamesFromItsSignsLayer) {
    Window window;
    QLineEdit* field = Field(&window.widget, {10, 10, 600, 40});
    window.Show();
    TouchCentre(field);
    ASSERT_NE(ui::ShownTouchKeyboard(), nullptr) << "a touch on the field shows the keyboard";
    const QString texts[] = {
        QStringLiteral("\\\\computer\\share"),
        QStringLiteral("http://media.local:8080/Film_2?id=7&size=50%#top"),
        QStringLiteral("installer@example.org"),
        QStringLiteral("Backup (2024) [v2]; a+b=c"),
        QStringLiteral("~/x|<y>^`{z}\"!*$"),
        QStringLiteral("Living room's lights, 3-4."),
    };
    // The field is cleared before each text, so every text is compared alone rather than appended
    // to the one before.
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        field->clear();
        // The ASSERT stops the loop at the first text the keyboard could not type, before the
        // field's contents are compared.
        ASSERT_TRUE(TypeOnKeyboard(text));
        EXPECT_EQ(field->text(), text);
        EXPECT_TRUE(field->hasFocus()) << "the keys never take the focus";
    }
}

TEST(TouchKeyboard, ShiftShowsTheCapitalsItTypesAndTheSignsLayerHasNoShift) {
    Window window;
    QLineEdit* field = Field(&window.widget, {10, 10, 600, 40});
    window.Show();
    TouchCentre(field);
    ASSERT_NE(ui::ShownTouchKeyboard(), nullptr);
    // The keys are looked up once and reused; the later checks then show that switching layers
    // hides and relabels these same buttons rather than making new ones.
    QPushButton* q = Key(LetterKey('q'));
    QPushButton* shift = Key("keyShift");
    QPushButton* layer = Key("keySymbols");
    ASSERT_TRUE(q && shift && layer);
    EXPECT_EQ(q->text(), "q");
    TouchCentre(shift);
    EXPECT_EQ(q->text(), "Q") << "Shift shows what the key types";
    EXPECT_EQ(Key(LetterKey('m'))->text(), "M");
    EXPECT_TRUE(shift->isChecked());
    TouchCentre(q);
    EXPECT_EQ(field->text(), "Q");
    EXPECT_EQ(q->text(), "q") << "one capital, then small letters again";
    EXPECT_FALSE(shift->isChecked());

    // Shift is checked before the signs layer is chosen, so the checks below prove that the layer
    // switch clears and disables it.
    TouchCentre(shift);
    TouchCentre(layer);
    EXPECT_FALSE(q->isVisible()) << "the signs take the letters' places";
    EXPECT_TRUE(Key(QStringLiteral("key_%1").arg(int('\\')))->isVisible());
    EXPECT_EQ(layer->text(), "abc");
    EXPECT_FALSE(shift->isEnabled());
    EXPECT_FALSE(shift->isChecked()) << "the signs layer has no capitals";
    // Back on the letters, the keys show small letters: the Shift pressed before the switch does
    // not come back.
    TouchCentre(layer);
    EXPECT_TRUE(q->isVisible());
    EXPECT_EQ(q->text(), "q");
    EXPECT_EQ(layer->text(), "#+=");
}

TEST(TouchKeyboard, LeavesTheTouchedFieldInSight) {
    Window window;
    QLineEdit* top = Field(&window.widget, {10, 10, 300, 40});
    QLineEdit* bottom = Field(&window.widget, {10, 700, 300, 40});
    window.Show();
    TouchCentre(top);
    QWidget* keyboard = ui::ShownTouchKeyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->window(), &window.widget) << "drawn over the page";
    // QRect::bottom() is top plus height minus one, so this holds when the keyboard's lower edge
    // lies on the page's last row of pixels.
    EXPECT_EQ(keyboard->geometry().bottom(), window.widget.height() - 1);
    // Done, then the field the keyboard covered.
    TouchCentre(Key("keyDone"));
    // The same keyboard object comes back for the second field. It now sits at the page's top
    // because the bottom field, at y 700, would be covered at the bottom.
    TouchCentre(bottom);
    ASSERT_EQ(ui::ShownTouchKeyboard(), keyboard);
    EXPECT_EQ(keyboard->geometry().top(), 0) << "over the top of the page, the field below it in sight";
    EXPECT_FALSE(keyboard->geometry().intersects(bottom->geometry()));
    ASSERT_TRUE(TypeOnKeyboard("ok"));
    EXPECT_EQ(bottom->text(), "ok");
}

TEST(TouchKeyboard, ASmallDialogGetsTheKeyboardInAWindowBesideIt) {
    Window dialog(QSize(440, 250));
    QLineEdit* field = Field(&dialog.widget, {140, 88, 220, 34});
    dialog.Show();
    TouchCentre(field);
    QWidget* keyboard = ui::ShownTouchKeyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(keyboard->isWindow()) << "the dialog could not hold it beside its field";
    // The keyboard is a window of its own, so its frame is in screen coordinates; the field's
    // place is mapped to the screen before the two are compared.
    const QRect fieldOnScreen(field->mapToGlobal(QPoint(0, 0)), field->size());
    EXPECT_FALSE(keyboard->frameGeometry().intersects(fieldOnScreen));
    EXPECT_GE(keyboard->height(), 220);
    ASSERT_TRUE(TypeOnKeyboard("Mood 2"));
    EXPECT_EQ(field->text(), "Mood 2");
    EXPECT_TRUE(field->hasFocus());
    // Typing through a separate window must not move the activation away from the dialog.
    EXPECT_EQ(QApplication::activeWindow(), &dialog.widget) << "the keyboard never takes the dialog's place";
    // Hiding the dialog alone is enough for the keyboard to go; no Done key is touched.
    dialog.widget.hide();
    EXPECT_EQ(ui::ShownTouchKeyboard(), nullptr) << "it goes with its dialog";
}

TEST(TouchTyping, ATouchOnAnyTextFieldShowsTheKeyboardAndTheKeysLandThere) {
    struct Case {
        const char* name;
        // The text getter is only called for cases that show a keyboard, so the read-only memo
        // case can leave it empty.
        std::function<QWidget*(QWidget*)> make;
        bool keyboard;
        std::function<QString(QWidget*)> text;
    };
    // Only fit for cases whose make function builds a QLineEdit; the cast is not checked.
    const auto lineText = [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); };
    const Case cases[] = {
        {"line edit", [](QWidget* p) { return new QLineEdit(p); }, true, lineText},
        {"spin box",
         [](QWidget* p) {
             auto* spin = new QSpinBox(p);
             spin->setRange(0, 999);
             return spin;
         },
         true, [](QWidget* w) { return QString::number(static_cast<QSpinBox*>(w)->value()); }},
        {"editable combo box",
         [](QWidget* p) {
             auto* combo = new QComboBox(p);
             combo->setEditable(true);
             return combo;
         },
         true, [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }},
        {"text edit", [](QWidget* p) { return new QPlainTextEdit(p); }, true,
         [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); }},
        {"read-only field",
         [](QWidget* p) {
             auto* e = new QLineEdit(p);
             e->setReadOnly(true);
             return e;
         },
         false, lineText},
        {"the memo box",
         [](QWidget* p) {
             auto* memo = new QPlainTextEdit(p);
             memo->setReadOnly(true);
             return memo;
         },
         false,
         {}},
        {"a field its page's keypad types into",
         [](QWidget* p) {
             auto* e = new QLineEdit(p);
             ui::SetTypedByKeypad(e);
             return e;
         },
         false, lineText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        QWidget* field = c.make(&window.widget);
        field->setObjectName("field");
        field->setGeometry(100, 100, 300, 60);
        window.Show();
        TouchCentre(field);
        EXPECT_EQ(ui::ShownTouchKeyboard() != nullptr, c.keyboard);
        // Fields that show no keyboard end their case here, before any typing.
        if (!c.keyboard) continue;
        ASSERT_TRUE(TypeOnKeyboard("12"));
        EXPECT_EQ(c.text(field), "12");
    }
}

TEST(TouchChecks, ATouchAnywhereOnTheRowTicksAndTheMarkIsFingerSized) {
    Window window;
    auto* box = new ui::TouchCheckBox("On", &window.widget);
    box->setGeometry(10, 10, 500, 44);
    auto* first = new ui::TouchRadioButton("A", &window.widget);
    first->setGeometry(10, 80, 500, 44);
    auto* second = new ui::TouchRadioButton("B", &window.widget);
    second->setGeometry(10, 140, 500, 44);
    first->setChecked(true);
    window.Show();
    // The free end of the row, far from the mark and the short caption.
    support::TouchAt(&window.widget, box->geometry().center() + QPoint(200, 0));
    EXPECT_TRUE(box->isChecked());
    // At (15, 32), near the left end and in the middle of the 44-pixel row: the mark itself. The
    // second touch unticks the box.
    support::TouchAt(&window.widget, box->geometry().topLeft() + QPoint(5, 22));
    EXPECT_FALSE(box->isChecked());
    // Both radio buttons share a parent, so ticking the second unticks the first.
    support::TouchAt(&window.widget, second->geometry().center() + QPoint(200, 0));
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(first->isChecked());
    // The row must be at least as high as the mark scaled by the box's font scale, rounded to
    // whole pixels.
    EXPECT_GE(box->sizeHint().height(), std::lround(ui::kTouchMarkSize * ui::FontScaleOf(box)));
    // Drawn: the mark fills most of the row's height.
    const QImage picture = box->grab().toImage();
    // grab() is in the box's own coordinates. The pixel at the mark's middle, on the row's middle
    // line, must differ from the background at the row's free end, x 499.
    EXPECT_NE(picture.pixelColor(3 + ui::kTouchMarkSize / 2, 22), picture.pixelColor(499, 22));
}

// A list of ticked rows (the kinds to add to a room, the files to open): a
// touch on the mark, on the caption or on another column ticks the row once.
TEST(TouchChecks, ATouchAnywhereOnATickedListRowTicksItOnce) {
    Window window;
    auto* list = new QTreeWidget(&window.widget);
    list->setGeometry(10, 10, 600, 400);
    list->setColumnCount(2);
    // Without root decoration, column 0 starts at the viewport's left edge, so the offsets below
    // from the row's left reach the mark and the caption.
    list->setRootIsDecorated(false);
    // The style sheet makes each row 44 pixels high, so a finger-sized touch falls inside one row.
    list->setStyleSheet("QTreeWidget::item { height: 44px; }");
    for (const char* name : {"Lighting", "Curtains", "Sensors"}) {
        auto* item = new QTreeWidgetItem(list, {QString::fromLatin1(name), "1"});
        item->setCheckState(0, Qt::Unchecked);
    }
    ui::TickRowsOnTouch(list);
    int clicks = 0;
    QObject::connect(list, &QTreeWidget::itemClicked, [&] { ++clicks; });
    window.Show();
    struct Case {
        const char* where;
        int x;
    };
    QTreeWidgetItem* first = list->topLevelItem(0);
    // The row's rectangle is in viewport coordinates, so each touch point is mapped from the
    // viewport to the window.
    const QRect row = list->visualItemRect(first);
    const Case cases[] = {
        {"the mark", row.left() + 14}, {"the caption", row.left() + 120}, {"the other column", 450}};
    bool ticked = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        support::TouchAt(&window.widget,
                         list->viewport()->mapTo(&window.widget, QPoint(c.x, row.center().y())));
        // Each touch flips the expected state, so the three touches leave the row checked,
        // unchecked, then checked.
        ticked = !ticked;
        EXPECT_EQ(first->checkState(0), ticked ? Qt::Checked : Qt::Unchecked);
    }
    EXPECT_EQ(clicks, 3) << "the page still hears each touch";
    // The touches on the first row leave the second row's tick alone.
    EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
}

// A page whose dialog closed without handing the activation back (no window
// manager gives it back on the panel): a touch on its field still types there.
TEST(TouchTyping, TheKeysLandInTheTouchedFieldWhenItsWindowWasNotTheActiveOne) {
    Window window;
    QLineEdit* field = Field(&window.widget, {100, 100, 300, 60});
    window.Show();
    QWidget dialog;
    dialog.resize(300, 200);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.hide();
    // Waits until the page is no longer active; qWaitFor gives false on timeout, and the ASSERT
    // then stops the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.widget.isActiveWindow(); }));
    TouchCentre(field);
    ASSERT_NE(ui::ShownTouchKeyboard(), nullptr);
    ASSERT_TRUE(TypeOnKeyboard("12"));
    EXPECT_EQ(field->text(), "12");
}

TEST(TouchTabs, TabsAreAFingerHighOnEveryScreen) {
    for (const QSize screen : {QSize(1024, 768), QSize(800, 480)}) {
        SCOPED_TRACE(screen.width());
        // Each screen size is set as an override and cleared again at the end of its case, so the
        // next case and the tests after it see no override.
        ui::SetScreenSizeOverride(screen);
        QWidget form;
        form.setObjectName("frmTabs");
        form.resize(screen);
        auto* plain = new ui::TouchTabWidget(&form);
        plain->setObjectName("pagePlain");
        plain->setGeometry(0, 0, 500, 300);
        // The plain tabs ask for 24 pixels by style sheet, below the touch minimum, so the check
        // shows the widget raising that height.
        plain->setStyleSheet("QTabBar::tab { height: 24px; }");
        auto* drawn = new ui::DrawnTabWidget(&form);
        drawn->setObjectName("pageDrawn");
        drawn->setGeometry(500, 0, 500, 300);
        for (QTabWidget* tabs : {static_cast<QTabWidget*>(plain), static_cast<QTabWidget*>(drawn)}) {
            tabs->addTab(new QWidget, "One");
            tabs->addTab(new QWidget, "Two");
        }
        ui::ApplyFormDesignPosition(&form);
        form.show();
        // The minimum scales with the screen height against the 768-pixel design: on the 480-pixel
        // screen it is kMinTouchSize times 0.625, rounded.
        const int least = int(std::lround(ui::kMinTouchSize * screen.height() / 768.0));
        for (QTabWidget* tabs : {static_cast<QTabWidget*>(plain), static_cast<QTabWidget*>(drawn)}) {
            EXPECT_GE(tabs->tabBar()->tabRect(1).height(), least) << tabs->objectName().toStdString();
            // Tab 1 is touched while tab 0 is current, so the index check proves the touch chose
            // it.
            support::TouchAt(&form, tabs->tabBar()->mapTo(&form, tabs->tabBar()->tabRect(1).center()));
            EXPECT_EQ(tabs->currentIndex(), 1);
        }
        ui::SetScreenSizeOverride({});
    }
}

// More tabs than a row holds at their captions' width (a long language, a
// small screen): each tab gives up width down to a shortened caption, so
// every tab stays in the row and a touch at its centre chooses it; no scroll
// arrows a finger could not hit.
TEST(TouchTabs, EveryTabOfAFullRowIsInSightAndAnswersATouch) {
    ui::SetScreenSizeOverride(QSize(800, 480));
    QWidget form;
    form.setObjectName("frmTabs");
    // The form keeps the 1024 by 768 design size; applying the design position scales it down to
    // the 800 by 480 override.
    form.resize(1024, 768); // the design: scaled to the screen
    auto* plain = new ui::TouchTabWidget(&form);
    plain->setObjectName("pagePlain");
    plain->setGeometry(0, 0, 1000, 200);
    auto* drawn = new ui::DrawnTabWidget(&form);
    drawn->setObjectName("pageDrawn");
    drawn->setGeometry(0, 240, 1000, 200);
    for (QTabWidget* tabs : {static_cast<QTabWidget*>(plain), static_cast<QTabWidget*>(drawn)}) {
        ui::SetDesignFont(tabs->tabBar(), ui::DesignFont(18, true));
        // Eleven bold 18-point captions of about sixteen characters each are wider together than
        // the 1000-pixel bar, so the tabs must give up width.
        for (int i = 0; i < 11; ++i)
            tabs->addTab(new QWidget, QStringLiteral("Synchronisation %1").arg(i + 1));
    }
    ui::ApplyFormDesignPosition(&form);
    form.show();
    for (QTabWidget* tabs : {static_cast<QTabWidget*>(plain), static_cast<QTabWidget*>(drawn)}) {
        SCOPED_TRACE(tabs->objectName().toStdString());
        QTabBar* bar = tabs->tabBar();
        // A QTabBar's scroll arrows are QToolButton children, so finding none visible means the
        // row never scrolls.
        for (QToolButton* arrow : bar->findChildren<QToolButton*>())
            EXPECT_FALSE(arrow->isVisible());
        // Counts down from the last tab: tab 0 is current at the start, so a first touch on it
        // would prove nothing.
        for (int i = tabs->count() - 1; i >= 0; --i) {
            const QRect tab = bar->tabRect(i);
            // Each tab lies wholly inside the bar, with no part cut off at the edge.
            EXPECT_TRUE(bar->rect().contains(tab)) << i;
            support::TouchAt(&form, bar->mapTo(&form, tab.center()));
            EXPECT_EQ(tabs->currentIndex(), i);
        }
    }
    ui::SetScreenSizeOverride({});
}

} // namespace
