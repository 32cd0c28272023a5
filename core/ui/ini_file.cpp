#include "ini_file.h"

#include "ui_log.h"

#include "core/data/data_root.h"
#include "core/data/failure_note.h"
#include "core/data/file_save.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace ui {

namespace {
// The decoders keep marks at the start as characters; Reload takes them all
// away itself, so that a write (one mark, where the file had one) reads back
// as the same text.
constexpr auto kDecoderFlags = QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
} // namespace

IniFile::IniFile(const QString& path) : path_(path) {
    Reload();
}

void IniFile::Reload() {
    lines_.clear();
    crlf_ = false;
    QFile file(path_);
    if (path_.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    QString text;
    // Files written by older tools are in a one-byte code page. Once a file
    // has read so, it stays so, whatever its bytes look like later: a write
    // that happens to leave only bytes that are valid UTF-8 (or that starts
    // the file with "\xFF\xFE") must not change what the others mean.
    const bool latin1 = encodingKnown_ && encoding_ == Encoding::Latin1;
    if (!latin1 && (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))) {
        encoding_ = bytes.startsWith("\xFF\xFE") ? Encoding::Utf16LE : Encoding::Utf16BE;
        QStringDecoder utf16(encoding_ == Encoding::Utf16LE ? QStringDecoder::Utf16LE
                                                            : QStringDecoder::Utf16BE,
                             kDecoderFlags);
        text = utf16(bytes.mid(2));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, kDecoderFlags);
        text = utf8(bytes);
        if (latin1 || utf8.hasError()) {
            text = QString::fromLatin1(bytes);
            encoding_ = Encoding::Latin1;
        } else if (bytes.startsWith("\xEF\xBB\xBF")) {
            encoding_ = Encoding::Utf8Bom;
        } else {
            encoding_ = Encoding::Utf8;
        }
    }
    encodingKnown_ = true;
    while (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    crlf_ = text.contains(QStringLiteral("\r\n"));
    // Only line ends go: a carriage return of its own is text and is written
    // back as it was.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines_ = text.split('\n');
    if (!lines_.isEmpty() && lines_.last().isEmpty()) lines_.removeLast();
}

bool IniFile::IsSectionHeader(const QString& line, QString* name) {
    const QString t = line.trimmed();
    if (!t.startsWith('[')) return false;
    const int close = t.indexOf(']');
    if (close < 0) return false;
    *name = t.mid(1, close - 1).trimmed();
    return true;
}

bool IniFile::SplitKey(const QString& line, QString* key, QString* value) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';')) return false;
    const int eq = t.indexOf('=');
    if (eq < 0) return false;
    *key = t.left(eq).trimmed();
    if (value) *value = t.mid(eq + 1).trimmed();
    return true;
}

IniFile::Found IniFile::Find(const QString& section, const QString& key) const {
    Found f;
    bool inSection = section.isEmpty(); // lines before the first header
    f.sectionFound = inSection;
    for (int i = 0; i < lines_.size(); ++i) {
        QString name;
        if (IsSectionHeader(lines_[i], &name)) {
            if (inSection) {
                f.sectionEnd = i;
                return f;
            }
            if (!f.sectionFound && name.compare(section, Qt::CaseInsensitive) == 0) {
                inSection = true;
                f.sectionFound = true;
                f.sectionLine = i;
            }
            continue;
        }
        if (!inSection || key.isEmpty() || f.keyLine >= 0) continue;
        QString k;
        if (SplitKey(lines_[i], &k, nullptr) && k.compare(key, Qt::CaseInsensitive) == 0) f.keyLine = i;
    }
    if (inSection) f.sectionEnd = int(lines_.size());
    return f;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    const Found f = Find(section, key);
    if (f.keyLine < 0) return defaultValue;
    QString k, v;
    SplitKey(lines_[f.keyLine], &k, &v);
    return v;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    bool ok = false;
    const int v = ReadString(section, key).toInt(&ok);
    return ok ? v : defaultValue;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
    return Find(section, key).keyLine >= 0;
}

bool IniFile::SectionExists(const QString& section) const {
    return Find(section, {}).sectionFound;
}

QStringList IniFile::ReadSections() const {
    QStringList out;
    for (const QString& line : lines_) {
        QString name;
        if (IsSectionHeader(line, &name)) out << name;
    }
    return out;
}

QStringList IniFile::ReadSection(const QString& section) const {
    QStringList out;
    const Found f = Find(section, {});
    if (!f.sectionFound) return out;
    for (int i = f.sectionLine + 1; i < f.sectionEnd; ++i) {
        QString k;
        if (SplitKey(lines_[i], &k, nullptr)) out << k;
    }
    return out;
}

QString IniFile::WhyNotStored(const QString& section, const QString& key, const QString& value) const {
    auto hasBreak = [](const QString& t) { return t.contains('\n') || t.contains('\r'); };
    if (hasBreak(value)) return QStringLiteral("\"%1\" holds a line break").arg(value.simplified());
    // A header is read up to its first ']' and trimmed.
    if (hasBreak(section) || section.contains(']') || section != section.trimmed())
        return QStringLiteral("the section name \"%1\" would not read back").arg(section.simplified());
    // A key line is split at its first '=' and trimmed; ';' starts a comment
    // and '[' a header.
    if (hasBreak(key) || key.isEmpty() || key.contains('=') || key != key.trimmed() || key.startsWith(';') ||
        key.startsWith('['))
        return QStringLiteral("the key name \"%1\" would not read back").arg(key.simplified());
    if (encoding_ == Encoding::Latin1) {
        for (const QString* t : {&value, &key, &section})
            for (const QChar c : *t)
                if (c.unicode() > 0xFF)
                    return QStringLiteral("\"%1\" has characters outside Latin-1, the file's encoding")
                        .arg(*t);
    }
    return {};
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    if (const QString why = WhyNotStored(section, key, value); !why.isEmpty()) {
        qCWarning(lcUi) << "refused a write that would not read back:" << path_ << section << key;
        data::NoteFailure(QStringLiteral("cannot write %1: %2").arg(data::ShownPath(path_), why));
        return false;
    }
    const QStringList before = lines_;
    const Found f = Find(section, key);
    const QString line = key + '=' + value;
    if (f.keyLine >= 0) {
        lines_[f.keyLine] = line;
    } else if (f.sectionFound) {
        // After the section's last non-blank line.
        int at = f.sectionEnd;
        while (at - 1 > f.sectionLine && lines_[at - 1].trimmed().isEmpty())
            --at;
        lines_.insert(at, line);
    } else {
        lines_ << '[' + section + ']' << line;
    }
    return SaveChange(before);
}

bool IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

bool IniFile::DeleteKey(const QString& section, const QString& key) {
    const Found f = Find(section, key);
    if (f.keyLine < 0) return true;
    const QStringList before = lines_;
    lines_.removeAt(f.keyLine);
    return SaveChange(before);
}

bool IniFile::EraseSection(const QString& section) {
    const Found f = Find(section, {});
    if (!f.sectionFound) return true;
    const int from = f.sectionLine < 0 ? 0 : f.sectionLine;
    const QStringList before = lines_;
    lines_.erase(lines_.begin() + from, lines_.begin() + f.sectionEnd);
    return SaveChange(before);
}

void IniFile::BeginBatch() {
    beforeBatch_ = lines_;
    batch_ = true;
}

bool IniFile::CommitBatch(data::Unplaced unplaced) {
    if (!batch_) return false;
    const std::shared_ptr<data::FileWriter> prepared = std::exchange(prepared_, nullptr);
    batch_ = false;
    if (prepared ? prepared->Commit(unplaced) : Save()) {
        if (prepared) encodingKnown_ = true;
        beforeBatch_.clear();
        return true;
    }
    if (prepared) qCWarning(lcUi).noquote() << prepared->ErrorString();
    if (prepared && unplaced == data::Unplaced::KeptForStart) {
        // The text is what the next start puts in place: it is read (and
        // saved with the next change) as the batch left it.
        beforeBatch_.clear();
        return false;
    }
    UndoBatch();
    return false;
}

void IniFile::RollbackBatch() {
    if (!batch_) return;
    prepared_.reset(); // its text is dropped; the file stays
    batch_ = false;
    UndoBatch();
}

void IniFile::UndoBatch() {
    lines_ = std::move(beforeBatch_);
    beforeBatch_.clear();
}

bool IniFile::PrepareBatch() {
    if (!batch_ || path_.isEmpty()) return false;
    auto writer = std::make_shared<data::FileWriter>(path_);
    if (writer->Open() && writer->Write(Bytes()) && writer->Flush()) {
        prepared_ = std::move(writer);
        return true;
    }
    qCWarning(lcUi).noquote() << writer->ErrorString(); // the writer told a failure watch
    batch_ = false;
    UndoBatch();
    return false;
}

bool IniFile::SaveChange(QStringList before) {
    if (Save()) return true;
    // What is read stays what the file holds.
    lines_ = std::move(before);
    return false;
}

bool IniFile::Save() {
    if (batch_) return true; // saved once by CommitBatch
    if (path_.isEmpty()) return false;
    QString error;
    if (!data::SaveFile(path_, Bytes(), &error)) {
        qCWarning(lcUi).noquote() << error; // the writer told a failure watch
        return false;
    }
    encodingKnown_ = true;
    return true;
}

QByteArray IniFile::Bytes() const {
    const QString eol = crlf_ ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString& l : std::as_const(lines_))
        text += l + eol;
    QByteArray bytes;
    switch (encoding_) {
    case Encoding::Utf8:
        bytes = text.toUtf8();
        break;
    case Encoding::Utf8Bom:
        bytes = "\xEF\xBB\xBF" + text.toUtf8();
        break;
    case Encoding::Latin1:
        bytes = text.toLatin1();
        break;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        QStringEncoder utf16(encoding_ == Encoding::Utf16LE ? QStringEncoder::Utf16LE
                                                            : QStringEncoder::Utf16BE,
                             QStringEncoder::Flag::WriteBom);
        bytes = utf16(text);
        break;
    }
    }
    return bytes;
}

} // namespace ui
