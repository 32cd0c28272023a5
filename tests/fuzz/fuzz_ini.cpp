// Fuzz target: the ini reader and writer. The input is the file as it lies
// on disk, in any encoding or none. It is read, every section and key is read
// back, one value is written, and the file is read again from disk by the
// same object: every key that was there reads exactly as before (the file
// keeps the encoding it was read with) and the written value reads back.
// Then the first key is deleted and the file read again: the other keys
// still read as before (removing a file's only byte that UTF-8 refuses must
// not change what the others mean). Last, the start of the input is written
// as a value: it is stored exactly when WhyNotStored finds nothing against it.
#include "core/ui/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

struct Entry {
    QString section, key, value;
};

// At most this many sections and keys are compared, so that one input stays
// cheap whatever its size.
constexpr int kMaxEntries = 200;

std::vector<Entry> Entries(const ui::IniFile& ini) {
    std::vector<Entry> out;
    for (const QString& section : ini.ReadSections()) {
        for (const QString& key : ini.ReadSection(section)) {
            if (key.isEmpty()) continue; // "=value" is a line no key finds
            if (!ini.ValueExists(section, key)) __builtin_trap();
            out.push_back({section, key, ini.ReadString(section, key)});
            if (int(out.size()) >= kMaxEntries) return out;
        }
    }
    return out;
}

bool Same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Every entry but the skipped one reads as it did.
void CheckUnchanged(const ui::IniFile& ini, const std::vector<Entry>& before, const Entry* skip = nullptr) {
    for (const Entry& e : before) {
        if (skip && Same(e.section, skip->section) && Same(e.key, skip->key)) continue;
        if (ini.ReadString(e.section, e.key) != e.value) __builtin_trap();
    }
}

// Every write syncs the file to disk: in memory (/dev/shm) where there is
// one, a thousand inputs take a second instead of ten.
const QString& FilePath() {
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/fuzz_ini-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/fuzz_ini-XXXXXX"));
    static const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    if (!dir.isValid()) std::abort();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString& path = FilePath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    ui::IniFile ini(path);
    const std::vector<Entry> before = Entries(ini);

    // A value every encoding holds, in a section of its own or one already there.
    if (!ini.WriteString(QStringLiteral("FuzzWritten"), QStringLiteral("key"), QStringLiteral("value")))
        __builtin_trap();
    const Entry written{QStringLiteral("FuzzWritten"), QStringLiteral("key"), {}};
    CheckUnchanged(ini, before, &written);
    ini.Reload();
    CheckUnchanged(ini, before, &written);
    if (ini.ReadString(QStringLiteral("FuzzWritten"), QStringLiteral("key")) != QStringLiteral("value"))
        __builtin_trap();

    // The first key goes; the others read as before.
    if (!before.empty()) {
        const std::vector<Entry> now = Entries(ini);
        const Entry& gone = before.front();
        if (!ini.DeleteKey(gone.section, gone.key)) __builtin_trap();
        ini.Reload();
        CheckUnchanged(ini, now, &gone);
    }

    // A value from the input itself, as a name typed or received: written
    // exactly when it can be stored, and then read back; otherwise refused
    // with a reason, and nothing changes.
    const QString typed =
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(std::min<size_t>(size, 64)));
    const QString why = ini.WhyNotStored(QStringLiteral("FuzzTyped"), QStringLiteral("key"), typed);
    const std::vector<Entry> beforeTyped = Entries(ini);
    const bool stored = ini.WriteString(QStringLiteral("FuzzTyped"), QStringLiteral("key"), typed);
    if (stored != why.isEmpty()) __builtin_trap();
    ini.Reload();
    if (stored && ini.ReadString(QStringLiteral("FuzzTyped"), QStringLiteral("key")) != typed.trimmed())
        __builtin_trap();
    if (!stored) CheckUnchanged(ini, beforeTyped);
    return 0;
}
