// Delimited fields, bus frame texts (one character per byte, Latin-1) and
// start letters of names.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

namespace ui {

// Field n (from 1) of text, trimmed; empty when the text has fewer fields.
// With rest set and n == 3, field 3 comes with everything after it.
QString GetDelimitedField(const QString& text, int n, const QString& separator, bool rest = false);
// Returns field n and removes everything up to and including its separator
// from the front of text; with fewer separators returns the last field and
// empties text.
QString CutDelimitedField(QString& text, int n, QChar separator);

// count characters, one per byte, from start; bytes outside the buffer are
// not read (the text is shorter then).
QString BytesToString(QByteArrayView buffer, int start, int count);
// Copies at most count characters of text, one byte each (Latin-1), into
// buffer from start; never writes outside the buffer; bytes beyond the text
// are left untouched.
void StringToBytes(const QString& text, std::span<uint8_t> buffer, int count, int start);

// The text with each of its placeholder characters replaced by that
// character's value, all in one pass: a value keeps its own characters, a
// placeholder character among them too ("% plays on @" with '%' "Live @ Park"
// and '@' "Alpha" reads "Live @ Park plays on Alpha"), as it would not if the
// placeholders were replaced one after another.
QString FillPlaceholders(const QString& text, std::initializer_list<std::pair<QChar, QString>> values);

// The name's first character upper-cased when it is a letter A..Z, else "".
QString GetStartLetter(const QString& name);
// True when text, upper-cased, is exactly one letter A..Z.
bool IsCapitalLetter(const QString& text);

} // namespace ui
