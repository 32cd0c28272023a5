#include "ini_file.h"

#include "ui_log.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace ui {

IniFile::IniFile(const QString& path) : m_path(path) {
    Reload();
}

void IniFile::Reload() {
    m_lines.clear();
    m_crlf = false;
    m_latin1 = false;
    QFile file(m_path);
    if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    m_crlf = bytes.contains("\r\n");
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        // Files written by older tools are in a one-byte code page.
        text = QString::fromLatin1(bytes);
        m_latin1 = true;
    }
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.remove('\r');
    m_lines = text.split('\n');
    if (!m_lines.isEmpty() && m_lines.last().isEmpty()) m_lines.removeLast();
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
    for (int i = 0; i < m_lines.size(); ++i) {
        QString name;
        if (IsSectionHeader(m_lines[i], &name)) {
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
        if (SplitKey(m_lines[i], &k, nullptr) && k.compare(key, Qt::CaseInsensitive) == 0) f.keyLine = i;
    }
    if (inSection) f.sectionEnd = int(m_lines.size());
    return f;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    const Found f = Find(section, key);
    if (f.keyLine < 0) return defaultValue;
    QString k, v;
    SplitKey(m_lines[f.keyLine], &k, &v);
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
    for (const QString& line : m_lines) {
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
        if (SplitKey(m_lines[i], &k, nullptr)) out << k;
    }
    return out;
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    if (key.isEmpty() || key.contains('=') || key.contains('\n') || value.contains('\n')) return false;
    const Found f = Find(section, key);
    const QString line = key + '=' + value;
    if (f.keyLine >= 0) {
        m_lines[f.keyLine] = line;
    } else if (f.sectionFound) {
        // After the section's last non-blank line.
        int at = f.sectionEnd;
        while (at - 1 > f.sectionLine && m_lines[at - 1].trimmed().isEmpty())
            --at;
        m_lines.insert(at, line);
    } else {
        m_lines << '[' + section + ']' << line;
    }
    return Save();
}

bool IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

bool IniFile::DeleteKey(const QString& section, const QString& key) {
    const Found f = Find(section, key);
    if (f.keyLine < 0) return true;
    m_lines.removeAt(f.keyLine);
    return Save();
}

bool IniFile::EraseSection(const QString& section) {
    const Found f = Find(section, {});
    if (!f.sectionFound) return true;
    const int from = f.sectionLine < 0 ? 0 : f.sectionLine;
    m_lines.erase(m_lines.begin() + from, m_lines.begin() + f.sectionEnd);
    return Save();
}

bool IniFile::Save() {
    if (m_path.isEmpty()) return false;
    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString& l : std::as_const(m_lines))
        text += l + eol;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcUi) << "cannot write" << m_path;
        return false;
    }
    file.write(m_latin1 ? text.toLatin1() : text.toUtf8());
    if (!file.commit()) {
        qCWarning(lcUi) << "cannot write" << m_path;
        return false;
    }
    return true;
}

} // namespace ui
