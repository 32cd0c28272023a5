/*
 * Keeps a numbered log in a plain text edit, inserting each new line at the top.
 */
#include "message_log.h"

#include "core/ui/language_files.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace ui {

void AddMemoLine(QPlainTextEdit* memo, const QString& text) {
    if (!memo) return;
    QTextDocument* doc = memo->document();
    const bool empty = doc->isEmpty();
    const int lines = empty ? 0 : doc->blockCount();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::Start);
    // The number is the line count before insertion, starting at 1; a newline is added only after
    // existing text, so no empty line trails.
    cursor.insertText(QString::number(lines + 1) + '.' + text + (empty ? QString() : QStringLiteral("\n")));
}

void AddActiveMsgLine(QPlainTextEdit* memo) {
    AddMemoLine(memo, LangText("msg_active", "00001"));
}

} // namespace ui
