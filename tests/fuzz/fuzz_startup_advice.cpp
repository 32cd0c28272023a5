// Fuzz target: the texts of a start-up refusal built from outside input.
// The input is read as the report of SQLite's check of a damaged file (what
// a file from outside makes it say) and as a data root (typed by the user):
// the summary of the report is one line of bounded length, the data root
// quoted for a shell reads back, word for word, as itself, and so does the
// root in the remedy's command line, after the tool as one word.
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/database_check.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

// The words a POSIX shell reads from text that holds only plain characters,
// single-quoted parts and \' between them, up to the first space outside
// quotes; nothing when the text holds anything else there.
std::optional<QString> ReadWord(const QString& text, qsizetype* end) {
    static const QString kPlain = QStringLiteral("_@%+=:,./-");
    QString word;
    qsizetype i = 0;
    while (i < text.size() && text[i] != QLatin1Char(' ')) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'')) {
            const qsizetype close = text.indexOf(QLatin1Char('\''), i + 1);
            if (close < 0) return std::nullopt;
            word += text.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == QLatin1Char('\\') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\'')) {
            word += QLatin1Char('\'');
            i += 2;
        } else if (c.unicode() < 128 && (c.isLetterOrNumber() || kPlain.contains(c))) {
            word += c;
            ++i;
        } else {
            return std::nullopt;
        }
    }
    if (end) *end = i;
    return word;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const QString summary = data::ProblemsSummary(text);
    // Three problems of at most 160 characters, their separators and the
    // count of the rest.
    if (summary.isEmpty() || summary.contains(QLatin1Char('\n')) || summary.size() > 3 * 160 + 2 * 2 + 40)
        __builtin_trap();

    const QString quoted = data::ShellQuoted(text);
    qsizetype end = 0;
    const auto word = ReadWord(quoted, &end);
    if (!word || *word != text || end != quoted.size()) __builtin_trap();

    // The same as the data root of the remedy's command line.
    if (!text.contains(QChar(0))) {
        data::SetDataRoot(QStringLiteral("/") + text);
        const QString line =
            data::RemedyLine(data::Remedy::Replace, data::DataRoot() + QStringLiteral("/Database/DB.db"));
        // "... with: " the tool (its name or its path, one word), then the root.
        const QString lead = QStringLiteral(" with: ");
        const qsizetype at = line.indexOf(lead);
        if (at < 0) __builtin_trap();
        QString rest = line.mid(at + lead.size());
        const auto tool = ReadWord(rest, &end);
        if (!tool || !tool->endsWith(QStringLiteral("tessaro-mkdb"))) __builtin_trap();
        rest = rest.mid(end);
        const QString option = QStringLiteral(" --root ");
        if (!rest.startsWith(option)) __builtin_trap();
        rest = rest.mid(option.size());
        const auto root = ReadWord(rest, &end);
        if (!root || *root != data::DataRoot() || !rest.mid(end).startsWith(QStringLiteral(" --replace ")))
            __builtin_trap();
    }
    return 0;
}
