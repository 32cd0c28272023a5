#include "keyboard.h"

#include "core/ui/ui_log.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>

namespace ui {

namespace {
KeyboardProgram g_keyboard;
QProcess* g_process = nullptr;

QString ConfiguredProgram() {
    if (!g_keyboard.program.isEmpty()) return g_keyboard.program;
    return qEnvironmentVariable("TESSARO_KEYBOARD");
}

// The panel's own keyboard: a panel of keys over the bottom of a window. Its
// keys never take the focus, so what they type goes to the field that has it.
class TouchKeyboard : public QWidget {
  public:
    explicit TouchKeyboard(QWidget* window) : QWidget(window) {
        setObjectName("TouchKeyboard");
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        setPalette(p);
        auto* grid = new QGridLayout(this);
        grid->setSpacing(4);
        grid->setContentsMargins(6, 6, 6, 6);
        const QStringList rows = {"1234567890", "qwertyuiop", "asdfghjkl'", "zxcvbnm,.-"};
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c) {
                const QChar ch = rows[r][c];
                AddKey(grid, QString(ch), QStringLiteral("key_%1").arg(ch.unicode()), r, c, 1,
                       [this, ch] { Type(shift_ ? ch.toUpper() : ch); });
            }
        const int last = int(rows.size());
        shiftKey_ =
            AddKey(grid, QStringLiteral("Shift"), "keyShift", last, 0, 2, [this] { SetShift(!shift_); });
        AddKey(grid, QStringLiteral("Space"), "keySpace", last, 2, 4, [this] { Type(QChar(' ')); });
        AddKey(grid, QStringLiteral("\u2190"), "keyBackspace", last, 6, 2,
               [this] { Send(Qt::Key_Backspace, {}); });
        AddKey(grid, QStringLiteral("Done"), "keyDone", last, 8, 2, [this] { hide(); });
    }

    // Covers the bottom of its window.
    void Place() {
        const QWidget* window = parentWidget();
        const int h = std::max(220, window->height() * 2 / 5);
        setGeometry(0, window->height() - h, window->width(), h);
        raise();
        show();
    }

  private:
    template <class F>
    QPushButton* AddKey(QGridLayout* grid, const QString& caption, const QString& name, int row, int column,
                        int span, F action) {
        auto* key = new QPushButton(caption, this);
        key->setObjectName(name);
        key->setFocusPolicy(Qt::NoFocus);
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        QFont font("Arial");
        font.setPixelSize(22);
        font.setBold(true);
        key->setFont(font);
        connect(key, &QPushButton::clicked, this, action);
        grid->addWidget(key, row, column, 1, span);
        return key;
    }
    void SetShift(bool on) {
        shift_ = on;
        shiftKey_->setDown(on);
    }
    void Type(QChar ch) {
        Send(Qt::Key_unknown, QString(ch));
        if (shift_) SetShift(false);
    }
    void Send(int key, const QString& text) {
        QWidget* target = QApplication::focusWidget();
        if (!target || isAncestorOf(target)) return;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &release);
    }

    QPushButton* shiftKey_ = nullptr;
    bool shift_ = false;
};

QPointer<TouchKeyboard> g_shown;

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
        QWidget* window = focus ? focus->window() : (over ? over->window() : nullptr);
        if (!window) return false;
        if (!g_shown || g_shown->parentWidget() != window) {
            delete g_shown.data();
            g_shown = new TouchKeyboard(window);
        }
        g_shown->Place();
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

} // namespace ui
