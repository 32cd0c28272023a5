// The skinned message dialog: the kit's question (Yes/No/Cancel, with a
// title line) and message box (OK), touch-sized like every dialog of the
// panel, in place of the desktop's message boxes.
#pragma once

#include <QDialog>

class QFontMetrics;
class QFrame;
class QLabel;
class QScrollArea;

namespace ui {

class TImage;

class TfrmMsgDlg : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmMsgDlg(QWidget* parent = nullptr);
    // The message, its lines broken at spaces only (BreakAtSpaces), so that
    // a command or a path in it stays whole. A word wider than the message's
    // place makes the box wider and a long message makes it taller, each up
    // to the screen's size (a message taller than the screen takes its
    // width); what is larger still scrolls (scrMsg), by a finger's drag too.
    void SetMessage(const QString& text);
    // The line over the message (a question's caption, a message's title);
    // empty hides it.
    void SetTitle(const QString& text);
    // One OK button in place of Yes, No and Cancel; it answers Yes.
    void ShowOkOnly();

    QFrame* panMain;
    TImage* imgBG;
    QLabel* lblMsg;
    TImage* imgYES;
    TImage* imgNO;
    TImage* imgCancel;
    QLabel* lblYes;
    QLabel* lblNo;
    QLabel* lblCancel;
    QLabel* lblTitle;

    void imgYESClick();
    void imgNOClick();
    void imgCancelClick();

  private:
    void Answer(int code);
    void Widen(int by);
    void Heighten(int by);
};

// text with its lines broken at spaces only, each no wider than width in
// metrics where its words allow: a word wider than that (a long path) has a
// line of its own, whole. A line break of text stays; the space a line is
// broken at goes.
QString BreakAtSpaces(const QString& text, const QFontMetrics& metrics, int width);
// The width of text's widest word in metrics (its parts between spaces and
// line breaks).
int WidestWord(const QString& text, const QFontMetrics& metrics);

// The desktop's error box for a program without the panel's skin (Vidalko):
// the style's error icon beside the text, and OK. Its lines break at spaces
// only, as the skinned box's do (a line as wide as the desktop's boxes make
// it, or as the widest word); a text larger than the screen scrolls.
class PlainErrorBox : public QDialog {
    Q_OBJECT
  public:
    explicit PlainErrorBox(const QString& text, QWidget* parent = nullptr);
    QLabel* lblMsg;
    QScrollArea* scrMsg = nullptr; // only when the text is larger than the screen
};

// Shows the dialog modally: 6 Yes, 7 No, 2 Cancel, -1 otherwise.
int RunMsgDlg(const QString& text);
// The question of a page: Yes, No and Cancel under its caption, centred on
// owner's window (else the screen): 6, 7 or 2 (closed otherwise: 2).
int RunQuestion(QWidget* owner, const QString& question, const QString& caption);
// A message with an OK button, centred on the active window.
void RunMessage(const QString& text, const QString& title);
// The plain error box, over the active window.
void RunPlainError(const QString& text);

} // namespace ui
