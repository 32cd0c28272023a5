#include "keyboard.h"

#include "core/ui/ui_log.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <algorithm>
#include <vector>

namespace ui {

namespace {
KeyboardProgram g_keyboard;
QProcess* g_process = nullptr;

constexpr char kKeypadField[] = "tessaroKeypadField";
constexpr char kTouchTyping[] = "tessaroTouchTyping";

QString ConfiguredProgram() {
    if (!g_keyboard.program.isEmpty()) return g_keyboard.program;
    return qEnvironmentVariable("TESSARO_KEYBOARD");
}

// The lowest keyboard that still has keys a finger hits, and the share of
// the screen it takes.
constexpr int kMinHeight = 220;
int KeyboardHeight(int available) {
    return std::min(available, std::max(kMinHeight, available * 2 / 5));
}

// The rows of letters (Shift types them as capitals) and of signs; the
// digits above both. The layers hold every printable ASCII character.
const QStringList kLetterRows = {QStringLiteral("qwertyuiop"), QStringLiteral("asdfghjkl'"),
                                 QStringLiteral("zxcvbnm,.-")};
const QStringList kSignRows = {QStringLiteral("\\/:_@?=&%#"), QStringLiteral("!\"()[]{};+"),
                               QStringLiteral("*<>|~$^`")};

// The panel's own keyboard: a panel of keys over the page, or a window of
// its own beside a small dialog. Its keys never take the focus, so what
// they type goes to the field that has it; while no field of its window has
// the focus (the window is not the active one: a dialog closed and nothing
// gave the activation back), to the field it was shown for.
class TouchKeyboard : public QWidget {
  public:
    TouchKeyboard(QWidget* window, bool ownWindow) : QWidget(window), ownWindow_(ownWindow) {
        setObjectName("TouchKeyboard");
        if (ownWindow_) {
            // Never the active window: the dialog's field keeps the focus.
            setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::WindowStaysOnTopHint);
            setAttribute(Qt::WA_ShowWithoutActivating);
            window->installEventFilter(this);
        }
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        setPalette(p);
        setStyleSheet(QStringLiteral("QPushButton { background: #4a4a4a; color: white; border: 1px solid "
                                     "#707070; border-radius: 6px; }"
                                     "QPushButton:pressed, QPushButton:checked { background: #8a8a8a; }"
                                     "QPushButton:disabled { color: #808080; }"));
        auto* grid = new QGridLayout(this);
        grid->setSpacing(4);
        grid->setContentsMargins(6, 6, 6, 6);
        const QString digits = QStringLiteral("1234567890");
        for (int c = 0; c < digits.size(); ++c)
            AddCharKey(grid, digits[c], 0, c, nullptr);
        for (int r = 0; r < kLetterRows.size(); ++r)
            for (int c = 0; c < kLetterRows[r].size(); ++c)
                AddCharKey(grid, kLetterRows[r][c], r + 1, c, &letters_);
        for (int r = 0; r < kSignRows.size(); ++r) {
            // A shorter row is centred.
            const int first = int(10 - kSignRows[r].size()) / 2;
            for (int c = 0; c < kSignRows[r].size(); ++c)
                AddCharKey(grid, kSignRows[r][c], r + 1, first + c, &signs_);
        }
        const int last = int(kLetterRows.size()) + 1;
        shiftKey_ =
            AddKey(grid, QStringLiteral("Shift"), "keyShift", last, 0, 2, [this] { SetShift(!shift_); });
        shiftKey_->setCheckable(true);
        layerKey_ = AddKey(grid, QString(), "keySymbols", last, 2, 2, [this] { SetSigns(!signsShown_); });
        AddKey(grid, QStringLiteral("Space"), "keySpace", last, 4, 3, [this] { Type(QChar(' ')); });
        AddKey(grid, QStringLiteral("\u2190"), "keyBackspace", last, 7, 1,
               [this] { Send(Qt::Key_Backspace, {}); });
        AddKey(grid, QStringLiteral("Done"), "keyDone", last, 8, 2, [this] { hide(); });
        SetSigns(false);
    }

    // Shows the keyboard where it leaves field in sight: over the bottom of
    // its page (or the top, when the field lies in the bottom part), or, in
    // a window of its own, at the bottom (or top) of the screen.
    void Place(QWidget* field) {
        field_ = TypedField(field);
        if (ownWindow_) {
            const QWidget* window = parentWidget();
            const QScreen* screen = window->screen();
            const QRect area = screen ? screen->geometry() : QRect(QPoint(0, 0), window->size());
            const int h = KeyboardHeight(area.height());
            QRect place(area.left(), area.bottom() + 1 - h, area.width(), h);
            if (field && place.contains(field->mapToGlobal(field->rect().center())))
                place.moveTop(area.top());
            setGeometry(place);
        } else {
            const QWidget* window = parentWidget();
            const int h = KeyboardHeight(window->height());
            QRect place(0, window->height() - h, window->width(), h);
            if (field && window->isAncestorOf(field) &&
                place.contains(field->mapTo(window, field->rect().center())))
                place.moveTop(0);
            setGeometry(place);
        }
        show();
        raise();
    }

    bool OwnWindow() const { return ownWindow_; }

  protected:
    // A window of its own goes with its dialog.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Hide) hide();
        return QWidget::eventFilter(watched, event);
    }

  private:
    struct CharKey {
        QPushButton* key;
        QChar ch;
    };

    template <class F>
    QPushButton* AddKey(QGridLayout* grid, const QString& caption, const QString& name, int row, int column,
                        int span, F action) {
        auto* key = new QPushButton(caption, this);
        key->setObjectName(name);
        key->setFocusPolicy(Qt::NoFocus);
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        key->setMinimumSize(1, 1);
        QFont font("Arial");
        font.setPixelSize(22);
        font.setBold(true);
        key->setFont(font);
        connect(key, &QPushButton::clicked, this, action);
        grid->addWidget(key, row, column, 1, span);
        return key;
    }
    void AddCharKey(QGridLayout* grid, QChar ch, int row, int column, std::vector<CharKey>* layer) {
        // (A button shows "&&" as "&": a single one would mark a shortcut.)
        const QString caption = ch == QLatin1Char('&') ? QStringLiteral("&&") : QString(ch);
        QPushButton* key = AddKey(grid, caption, QStringLiteral("key_%1").arg(ch.unicode()), row, column, 1,
                                  [this, ch] { Type(shift_ && !signsShown_ ? ch.toUpper() : ch); });
        if (layer) layer->push_back({key, ch});
    }
    // The letter keys show what they type.
    void ShowCaptions() {
        for (const CharKey& k : letters_)
            k.key->setText(QString(shift_ ? k.ch.toUpper() : k.ch));
        shiftKey_->setChecked(shift_);
    }
    void SetShift(bool on) {
        shift_ = on;
        ShowCaptions();
    }
    void SetSigns(bool on) {
        signsShown_ = on;
        for (const CharKey& k : letters_)
            k.key->setVisible(!on);
        for (const CharKey& k : signs_)
            k.key->setVisible(on);
        layerKey_->setText(on ? QStringLiteral("abc") : QStringLiteral("#+="));
        if (on) SetShift(false);
        shiftKey_->setEnabled(!on);
    }
    void Type(QChar ch) {
        Send(Qt::Key_unknown, QString(ch));
        if (shift_) SetShift(false);
    }
    void Send(int key, const QString& text) {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != parentWidget()->window()) target = field_;
        if (!target || target == this || isAncestorOf(target)) return;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &release);
    }

    const bool ownWindow_;
    QPointer<QWidget> field_;
    std::vector<CharKey> letters_, signs_;
    QPushButton* shiftKey_ = nullptr;
    QPushButton* layerKey_ = nullptr;
    bool shift_ = false;
    bool signsShown_ = false;
};

QPointer<TouchKeyboard> g_shown;

// A window too low to hold the keyboard beside its field (a small dialog)
// gets it in a window of its own.
bool NeedsOwnWindow(const QWidget* window) {
    return window->height() < 2 * KeyboardHeight(window->height());
}

// Shows the keyboard when a text field of its form is touched (as an
// application filter: a touch goes to the field, never through its page).
class TouchTypingFilter : public QObject {
  public:
    explicit TouchTypingFilter(QWidget* form) : QObject(form), form_(form) {
        setObjectName(QString::fromLatin1(kTouchTyping));
        QCoreApplication::instance()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || (w != form_ && !form_->isAncestorOf(w)) || w->window() != form_->window()) return false;
        QWidget* field = TypedField(w);
        if (!field || !field->isVisible()) return false;
        // A touch on a window nothing activated (a dialog of it closed) makes
        // it the active one, so that the focus goes with the touch. The press
        // gave the field the focus; a field that takes none (a page's own
        // choice) is given it.
        if (!field->isActiveWindow()) field->activateWindow();
        if (!field->hasFocus() && !field->isAncestorOf(QApplication::focusWidget()))
            field->setFocus(Qt::MouseFocusReason);
        if (!ConfiguredProgram().isEmpty() && g_process && g_process->state() != QProcess::NotRunning)
            return false;
        if (!ShowOnScreenKeyboard(field))
            qCWarning(lcUi) << "no on-screen keyboard for" << field->objectName();
        return false;
    }

  private:
    QWidget* form_;
};

} // namespace

void SetKeyboardProgram(const KeyboardProgram& keyboard) {
    g_keyboard = keyboard;
}

QProcess* KeyboardProcess() {
    return g_process;
}

QWidget* ShownTouchKeyboard() {
    return g_shown && g_shown->isVisible() ? g_shown.data() : nullptr;
}

void CloseOnScreenKeyboard() {
    if (g_shown) g_shown->hide();
    if (!g_process) return;
    if (g_process->state() != QProcess::NotRunning) {
        // Only our own keyboard; a short wait, then it is killed outright.
        g_process->terminate();
        if (!g_process->waitForFinished(500)) {
            g_process->kill();
            g_process->waitForFinished(500);
        }
    }
}

bool ShowOnScreenKeyboard(QWidget* over) {
    const QString program = ConfiguredProgram();
    if (program.isEmpty()) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && g_shown && (focus == g_shown || g_shown->isAncestorOf(focus))) focus = nullptr;
        // The field touched is in another window than the focus (not yet
        // the active one): the keyboard goes to the field's.
        if (focus && over && focus->window() != over->window()) focus = nullptr;
        QWidget* window = focus ? focus->window() : (over ? over->window() : nullptr);
        if (!window) return false;
        const bool ownWindow = NeedsOwnWindow(window);
        if (!g_shown || g_shown->parentWidget() != window || g_shown->OwnWindow() != ownWindow) {
            delete g_shown.data();
            g_shown = new TouchKeyboard(window, ownWindow);
        }
        g_shown->Place(focus ? focus : over);
        return true;
    }
    CloseOnScreenKeyboard();
    if (!g_process) g_process = new QProcess(QCoreApplication::instance());
    g_process->setProgram(program);
    g_process->setArguments(g_keyboard.arguments);
    g_process->start();
    if (!g_process->waitForStarted(5000)) {
        qCWarning(lcUi) << "cannot start the on-screen keyboard" << g_process->program()
                        << g_process->errorString();
        return false;
    }
    return true;
}

QWidget* TypedField(QWidget* w) {
    for (QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        QWidget* field = nullptr;
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(p)) {
            if (!spin->isReadOnly()) field = spin;
        } else if (auto* combo = qobject_cast<QComboBox*>(p)) {
            if (combo->isEditable()) field = combo;
        } else if (auto* edit = qobject_cast<QLineEdit*>(p)) {
            // The edit inside a spin box or combo box is typed as its box.
            QWidget* box = edit->parentWidget();
            if (box && (qobject_cast<QAbstractSpinBox*>(box) || qobject_cast<QComboBox*>(box))) continue;
            if (!edit->isReadOnly()) field = edit;
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(p)) {
            if (!plain->isReadOnly()) field = plain;
        } else if (auto* rich = qobject_cast<QTextEdit*>(p)) {
            if (!rich->isReadOnly()) field = rich;
        } else {
            continue;
        }
        if (!field || !field->isEnabled() || TypedByKeypad(field)) return nullptr;
        return field;
    }
    return nullptr;
}

void SetTypedByKeypad(QWidget* field, bool on) {
    if (field) field->setProperty(kKeypadField, on);
}

bool TypedByKeypad(const QWidget* field) {
    return field && field->property(kKeypadField).toBool();
}

void ShowKeyboardOnTouch(QWidget* form) {
    if (!form || form->findChild<QObject*>(QString::fromLatin1(kTouchTyping), Qt::FindDirectChildrenOnly))
        return;
    new TouchTypingFilter(form);
}

} // namespace ui
