// The numbered message log that pages keep in a memo, newest line on top.
#pragma once

#include <QString>

class QPlainTextEdit;

namespace ui {

// Inserts "<lines before + 1>.<text>" as the first line.
void AddMemoLine(QPlainTextEdit* memo, const QString& text);
// The same with the text of [msg_active] 00001.
void AddActiveMsgLine(QPlainTextEdit* memo);

} // namespace ui
