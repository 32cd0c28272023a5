/*
 * Splits and cuts delimited fields, copies between byte buffers and text one Latin-1 byte per
 * character, fills placeholder characters in one pass and tests start letters; each function
 * stands alone and keeps no state.
 */
#include "text_helpers.h"

#include <algorithm>

namespace ui {

QString GetDelimitedField(const QString& text, int n, const QString& separator, bool rest) {
    if (n < 1 || separator.isEmpty()) return {};
    QString remainder = text.trimmed();
    for (int i = 1; i <= n; ++i) {
        const qsizetype pos = remainder.indexOf(separator);
        // No separator left: the remaining text is field n only when the loop has reached n; e.g.
        // "a;b" with n 2 gives "b", with n 3 gives empty.
        if (pos < 0) return i == n ? remainder.trimmed() : QString();
        // Only field 3 honours rest: it returns the whole remainder, later separators included.
        if (i == n) return (rest && n == 3) ? remainder : remainder.left(pos).trimmed();
        remainder = remainder.mid(pos + separator.size()).trimmed();
    }
    return {};
}

QString CutDelimitedField(QString& text, int n, QChar separator) {
    QString field;
    int fieldNo = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == separator) {
            if (fieldNo == n) {
                // Cuts the field and its separator off the front; e.g. "a,b,c" with n 2 returns
                // "b" and leaves "c".
                text.remove(0, i + 1);
                return field;
            }
            ++fieldNo;
            field.clear();
        } else {
            field += text[i];
        }
    }
    // Fewer than n separators: the last field is returned, whatever its number, and text is
    // emptied.
    text.clear();
    return field;
}

QString BytesToString(QByteArrayView buffer, int start, int count) {
    if (start < 0 || count <= 0 || start >= buffer.size()) return {};
    // Clamped to the buffer's end, so start 3 and count 10 on 5 bytes give 2 characters.
    const qsizetype n = std::min<qsizetype>(count, buffer.size() - start);
    return QString::fromLatin1(buffer.data() + start, n);
}

void StringToBytes(const QString& text, std::span<uint8_t> buffer, int count, int start) {
    if (buffer.empty() || start < 0 || count <= 0 || size_t(start) >= buffer.size()) return;
    const QByteArray bytes = text.toLatin1();
    const size_t n = std::min({size_t(count), size_t(bytes.size()), buffer.size() - size_t(start)});
    for (size_t i = 0; i < n; ++i)
        buffer[start + i] = uint8_t(bytes[qsizetype(i)]);
}

QString FillPlaceholders(const QString& text, std::initializer_list<std::pair<QChar, QString>> values) {
    QString filled;
    filled.reserve(text.size());
    for (const QChar c : text) {
        const auto* value =
            std::find_if(values.begin(), values.end(), [c](const auto& v) { return v.first == c; });
        if (value == values.end())
            filled += c;
        else
            filled += value->second;
    }
    return filled;
}

QString GetStartLetter(const QString& name) {
    if (name.isEmpty()) return {};
    const QChar c = name[0].toUpper();
    return (c >= 'A' && c <= 'Z') ? QString(c) : QString();
}

bool IsCapitalLetter(const QString& text) {
    const QString up = text.toUpper();
    return up.size() == 1 && up[0] >= 'A' && up[0] <= 'Z';
}

} // namespace ui
