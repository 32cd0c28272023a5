// The RS232 gateway's backup file: its reader and writer, and the backup and
// restore runs over the gateway requests.
#include "rs232_backup.h"

#include "bus_state.h"
#include "rs232_gateway.h"

#include "core/data/file_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>

namespace bus {

namespace {

QByteArray Lower(const QByteArray& text) {
    // Section and key names are compared after this step, so " Mode " and "mode" find the same
    // entry.
    return text.trimmed().toLower();
}

// The sections a restore reads, lower-case: "mode", "serialport" and, per
// switch k = 1..99, "k-remark", "k-config" and "k-t-target" (t = 1..20).
const QSet<QByteArray>& RestoreSections() {
    // Built once on first use, then shared by every parse.
    static const QSet<QByteArray> names = [] {
        QSet<QByteArray> out{"mode", "serialport"};
        for (int k = 1; k <= kRS232Switches; ++k) {
            const QByteArray sw = QByteArray::number(k);
            out << sw + "-remark" << sw + "-config";
            for (int t = 1; t <= kRS232Targets; ++t)
                out << sw + "-" + QByteArray::number(t) + "-target";
        }
        return out;
    }();
    return names;
}

// The longest of them ("99-20-target").
constexpr qsizetype kLongestSectionName = 12;

// The keys a restore reads, lower-case.
const QSet<QByteArray>& RestoreKeys() {
    static const QSet<QByteArray> keys{"mode",  "bandrate", "stopbit",  "remark",  "type",   "para1",
                                       "para2", "timeid",   "chartype", "content", "reallen"};
    return keys;
}

} // namespace

// Keeps only the sections and keys that a restore reads, each under its lower-case name. The first
// occurrence of a section or key wins, and later repeats are ignored.
GatewayIni GatewayIni::FromBytes(const QByteArray& bytes) {
    GatewayIni ini;
    // A UTF-8 byte-order mark (an editor's) is no part of the first line.
    QByteArrayView text(bytes);
    if (text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
    // Lines are looked at in place: only what is kept is copied.
    QHash<QByteArray, QByteArray>* section = nullptr;
    // Using <= also visits the text after the last newline, so a final line without '\n' is read.
    // A trailing newline adds one empty line, which is skipped.
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype end = text.indexOf('\n', from);
        if (end < 0) end = text.size();
        QByteArrayView line = text.sliced(from, end - from);
        from = end + 1;
        // Lines ending in CRLF, as the writer's own files do, lose the '\r' before they are looked
        // at.
        if (line.endsWith('\r')) line.chop(1);
        const QByteArrayView trimmed = line.trimmed();
        if (trimmed.startsWith('[')) {
            // Any header ends the current section first, so the keys under an unknown or repeated
            // header are dropped.
            section = nullptr;
            const qsizetype close = trimmed.indexOf(']');
            // A name longer than any a restore reads is not looked at.
            if (close < 0 || close > kLongestSectionName + 1) continue;
            // Only the text between the brackets is used; anything after ']' is ignored.
            const QByteArray name = Lower(trimmed.sliced(1, close - 1).toByteArray());
            // A repeated section adds nothing: the first one is the one read.
            // One a restore never reads is not kept.
            if (RestoreSections().contains(name) && !ini.sections_.contains(name))
                section = &ini.sections_[name];
            continue;
        }
        // Lines before the first kept section and lines starting with ';' are skipped.
        if (!section || trimmed.startsWith(';')) continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) continue;
        // The key is trimmed and lower-cased, but the value keeps everything after the first '=',
        // spaces included. A value may contain further '=' signs.
        const QByteArray key = Lower(line.first(eq).toByteArray());
        if (!RestoreKeys().contains(key) || section->contains(key)) continue;
        section->insert(key, line.sliced(eq + 1).toByteArray());
    }
    return ini;
}

bool GatewayIni::Load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // Checked before reading so an oversized file is never loaded into memory.
    if (file.size() > kMaxFileBytes) {
        if (error) *error = QStringLiteral("%1 is too large for a gateway backup").arg(path);
        return false;
    }
    // One byte over the limit is enough to see a file that grew after the size check.
    const QByteArray text = file.read(kMaxFileBytes + 1);
    if (text.size() > kMaxFileBytes) {
        if (error) *error = QStringLiteral("%1 is too large for a gateway backup").arg(path);
        return false;
    }
    *this = FromBytes(text);
    return true;
}

bool GatewayIni::SectionExists(const QByteArray& section) const {
    return sections_.contains(Lower(section));
}

std::optional<QByteArray> GatewayIni::Value(const QByteArray& section, const QByteArray& key) const {
    const auto s = sections_.constFind(Lower(section));
    if (s == sections_.constEnd()) return std::nullopt;
    const auto v = s->constFind(Lower(key));
    // A missing key gives nullopt, while a present but empty value gives an empty QByteArray, so
    // callers can tell the two apart.
    if (v == s->constEnd()) return std::nullopt;
    return *v;
}

std::optional<uint8_t> GatewayNumber(const QByteArray& value) {
    bool ok = false;
    // Base 10 after trimming: " 7 " gives 7, while "" and "7a" give nullopt.
    const int number = value.trimmed().toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return uint8_t(number);
}

std::array<uint8_t, 24> GatewayContent(const QByteArray& value) {
    std::array<uint8_t, 24> content;
    // Every byte starts as 32. Missing fields, fields that are not numbers and fields outside
    // 0..255 keep it. "65, x,300" gives 65, then 32 for the rest.
    content.fill(32);
    const QList<QByteArray> fields = value.split(',');
    for (qsizetype i = 0; i < qsizetype(content.size()) && i < fields.size(); ++i) {
        bool ok = false;
        const int number = fields[i].trimmed().toInt(&ok, 10);
        if (ok && number >= 0 && number <= 255) content[size_t(i)] = uint8_t(number);
    }
    return content;
}

QByteArray GatewayRemarkText(const uint8_t* bytes, size_t count) {
    QByteArray text;
    for (size_t i = 0; i < count && bytes[i] != 0; ++i)
        text.append(bytes[i] < 32 || bytes[i] == 127 ? '?' : char(bytes[i]));
    return text;
}

namespace {

constexpr const char* kEol = "\r\n";

QByteArray Num(int value) {
    return QByteArray::number(value);
}

// One block: the header, its lines, two empty lines.
QByteArray Block(const QByteArray& header, std::initializer_list<std::pair<const char*, QByteArray>> lines) {
    // Block("Mode", {{"Mode", "2"}}) gives "[Mode]\r\nMode=2\r\n\r\n\r\n". Headers are written in
    // mixed case and read back case-insensitively.
    QByteArray out = "[" + header + "]" + kEol;
    for (const auto& [key, value] : lines)
        out += QByteArray(key) + "=" + value + kEol;
    out += QByteArray(kEol) + kEol;
    return out;
}

// The reverse of GatewayContent: 24 decimals separated by commas, with no spaces.
QByteArray ContentText(const std::array<uint8_t, 24>& content) {
    QByteArray out;
    for (size_t i = 0; i < content.size(); ++i) {
        if (i) out += ',';
        out += Num(content[i]);
    }
    return out;
}

bool Stopped(const GatewayStop& stop) {
    // AppClosing stops a run even when the caller gave no stop callback.
    return BusCloseFlags.AppClosing || (stop && stop());
}

// The run's counter and its report.
struct Counter {
    // Holds a reference, so the callback must outlive the Counter; both runs keep it on their own
    // stack.
    const GatewayProgress& progress;
    int total;
    int done = 0;
    void Add(int steps) {
        done += steps;
        // Add(0) reports the starting point (0 of total) before any request.
        if (progress) progress(done, total);
    }
};

// Holds the gateway's reply state for one run; taken() is false when another
// run holds it already.
class RunHold {
  public:
    // taken_ is true only when no run was active. The destructor clears the flag only in that
    // case, so a refused run never frees the hold of the run already under way.
    RunHold() : taken_(!GatewayState.RunActive) { GatewayState.RunActive = true; }
    ~RunHold() {
        if (taken_) GatewayState.RunActive = false;
    }
    RunHold(const RunHold&) = delete;
    RunHold& operator=(const RunHold&) = delete;
    bool taken() const { return taken_; }

  private:
    bool taken_;
};

const QString kBusy = QStringLiteral("another gateway run is on");

} // namespace

QString GatewayPartialPath(const QString& path) {
    // "backup.ini" becomes "backup.partial.ini", "a.b.ini" becomes "a.b.partial.ini", and "backup"
    // becomes "backup.partial", all in the target's folder.
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString name = suffix.isEmpty() ? info.fileName() + QStringLiteral(".partial")
                                          : info.completeBaseName() + QStringLiteral(".partial.") + suffix;
    return info.dir().filePath(name);
}

// Reads the mode, the serial port, then for each switch its remark, its configuration and its
// targets, one request each. Each reply is read from GatewayState right after its request, before
// the next request overwrites it.
bool BackupRS232ToIni(int subnetID, int deviceID, const QString& path, bool fast,
                      const GatewayProgress& progress, const GatewayStop& stop, QString* error,
                      QString* partialPath) {
    // Cleared first so a caller never sees a path left from an earlier run.
    if (partialPath) partialPath->clear();
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!IsGatewayAddress(subnetID, deviceID))
        return fail(QStringLiteral("%1/%2 is not the address of one gateway").arg(subnetID).arg(deviceID));
    // Taken before the file is opened, so a refused run touches neither the gateway nor the file
    // system.
    const RunHold hold;
    if (!hold.taken()) return fail(kBusy);
    // The new content goes to a file without a name beside the target until
    // it is complete (a killed run leaves nothing). Opened now, a folder that
    // cannot be written, or a database the program has open, fails before the
    // first request.
    data::FileWriter file(path);
    if (!file.Open()) return fail(file.ErrorString());
    const auto s = uint8_t(subnetID), d = uint8_t(deviceID);
    Counter counter{progress, kGatewaySteps};
    counter.Add(0);

    QByteArray text;
    // A run that ends early keeps what it read under a name of its own.
    auto end = [&](const QString& why) {
        // The unfinished file is dropped first. An end before the first answer leaves no partial
        // file, because text is still empty.
        file.Cancel();
        if (text.isEmpty()) return fail(why);
        const QString partial = GatewayPartialPath(path);
        if (!data::SaveFile(partial, text))
            return fail(why + QStringLiteral("; the part read could not be kept in %1").arg(partial));
        if (partialPath) *partialPath = partial;
        return fail(why + QStringLiteral("; the part read is kept in %1").arg(partial));
    };
    const QString noAnswer = QStringLiteral("the gateway did not answer");
    const QString stopped = QStringLiteral("stopped");
    // A failed request during a stop is reported as stopped and not as a missing answer.
    auto unanswered = [&] { return end(Stopped(stop) ? stopped : noAnswer); };

    if (Stopped(stop)) return end(stopped);
    if (!ReadRS232Mode(s, d)) return unanswered();
    counter.Add(1);
    text += Block("Mode", {{"Mode", Num(GatewayState.Mode)}});

    if (Stopped(stop)) return end(stopped);
    if (!ReadRS232SerialPort(s, d)) return unanswered();
    counter.Add(1);
    text += Block("SerialPort",
                  {{"BandRate", Num(GatewayState.BandRate)}, {"StopBit", Num(GatewayState.StopBit)}});

    for (int i = 1; i <= kRS232Switches; ++i) {
        const QByteArray sw = Num(i);
        if (Stopped(stop)) return end(stopped);
        if (!ReadRS232Remark(s, d, uint8_t(i))) return unanswered();
        counter.Add(1);
        const auto& remark = GatewayState.RemarkBytes;
        text += Block(sw + "-Remark", {{"Remark", GatewayRemarkText(remark.data(), remark.size())}});

        if (Stopped(stop)) return end(stopped);
        if (!ReadRS232Config(s, d, uint8_t(i))) return unanswered();
        counter.Add(1);
        const TGatewayState& g = GatewayState;
        text +=
            Block(sw + "-Config", {{"Type", Num(g.Type)}, {"Para1", Num(g.Para1)}, {"Para2", Num(g.Para2)}});

        for (int t = 1; t <= kRS232Targets; ++t) {
            if (Stopped(stop)) return end(stopped);
            if (!ReadRS232Target(s, d, uint8_t(i), uint8_t(t))) return unanswered();
            // A target with TimeID 0 writes no block. Fast mode also skips the switch's later
            // targets, which the reader treats as missing sections.
            if (g.TimeID == 0) {
                if (fast) {
                    // The rest of this switch counts as read.
                    counter.Add(kRS232Targets + 1 - t);
                    break;
                }
                counter.Add(1);
                continue;
            }
            text += Block(sw + "-" + Num(t) + "-Target", {{"TimeID", Num(g.TimeID)},
                                                          {"CharType", Num(g.CharType)},
                                                          {"Content", ContentText(g.Content)},
                                                          {"RealLEN", Num(g.RealLEN)}});
            counter.Add(1);
        }
    }
    // Checked write by write and flushed to the disk before it replaces the
    // old file: a full disk fails the run and leaves the old file whole.
    if (!file.Write(text) || !file.Commit()) return end(QString(file.ErrorString()));
    return true;
}

// Reads and checks every value before any request, so a bad number fails the restore before the
// gateway is touched.
std::optional<GatewayRestorePlan> PlanGatewayRestore(const GatewayIni& ini, bool skipMissingTargets,
                                                     QString* error) {
    bool ok = true;
    // A number of the file, or its default when the key is missing; a value
    // that is not a whole number fails the plan.
    auto number = [&](const QByteArray& section, const QByteArray& key, const char* defaultValue) -> uint8_t {
        // After the first bad value, every later call returns 0 and keeps that first error
        // message.
        if (!ok) return 0;
        const auto value = GatewayNumber(ini.Read(section, key, defaultValue));
        if (value) return *value;
        ok = false;
        if (error)
            *error = QStringLiteral("[%1] %2 is not a whole number")
                         .arg(QString::fromLatin1(section), QString::fromLatin1(key));
        return 0;
    };

    GatewayRestorePlan plan;
    plan.mode = number("Mode", "Mode", "2");
    plan.bandRate = number("SerialPort", "BandRate", "7");
    plan.stopBit = number("SerialPort", "StopBit", "1");
    for (int k = 1; k <= kRS232Switches && ok; ++k) {
        const QByteArray sw = QByteArray::number(k);
        const QByteArray remarkSection = sw + "-Remark";
        // Switches are numbered without gaps: with remark sections 1..5 and no 6, the plan holds 5
        // switches, and any section 7 and above is ignored.
        if (!ini.SectionExists(remarkSection)) break; // the file ends here
        GatewaySwitchWrite& write = plan.switches.emplace_back();
        write.remark = ini.Read(remarkSection, "Remark", {});
        const QByteArray config = sw + "-Config";
        write.type = number(config, "Type", "0");
        write.para1 = number(config, "Para1", "0");
        write.para2 = number(config, "Para2", "0");
        for (int t = 1; t <= kRS232Targets; ++t) {
            const QByteArray section = sw + "-" + QByteArray::number(t) + "-Target";
            GatewayTargetWrite& target = write.targets[size_t(t - 1)];
            if (!ini.SectionExists(section)) {
                // When not skipped, a missing target is written with the fields as
                // GatewayTargetWrite starts them.
                target.skip = skipMissingTargets;
                continue;
            }
            target.timeID = number(section, "TimeID", "0");
            // A TimeID of 0 leaves the target's other fields as they start; they are not read from
            // the file.
            if (target.timeID == 0) continue;
            target.charType = number(section, "CharType", "0");
            target.realLen = number(section, "RealLEN", "0");
            target.content = GatewayContent(ini.Read(section, "Content", {}));
        }
    }
    if (!ok) return std::nullopt;
    return plan;
}

} // namespace bus

// Loads and plans the whole file, then writes the mode, the serial port and each planned switch's
// remark, configuration and targets, stopping at the first write the gateway refuses.
bool RestoreRS232FromIni(int subnetID, int deviceID, const QString& iniPath, bool nuvoDefaults,
                         bool skipMissingTargets, int total,
                         const std::function<void(int done, int total)>& progress, QString* error,
                         const std::function<bool()>& stop) {
    using namespace bus;
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!IsGatewayAddress(subnetID, deviceID))
        return fail(QStringLiteral("%1/%2 is not the address of one gateway").arg(subnetID).arg(deviceID));
    GatewayIni ini;
    if (!ini.Load(iniPath, error)) return false;
    const std::optional<GatewayRestorePlan> plan =
        PlanGatewayRestore(ini, nuvoDefaults && skipMissingTargets, error);
    if (!plan) return false;
    const RunHold hold;
    // The hold is taken after planning, so an unreadable or bad file fails without blocking
    // another run.
    if (!hold.taken()) return fail(kBusy);
    const auto s = uint8_t(subnetID), d = uint8_t(deviceID);
    // The caller supplies the total, because the number of switches depends on the file.
    Counter counter{progress, total};
    counter.Add(0);

    const QString stopped = QStringLiteral("stopped");
    auto refused = [&](const QByteArray& what) {
        return fail(Stopped(stop)
                        ? stopped
                        : QStringLiteral("the gateway did not take %1").arg(QString::fromLatin1(what)));
    };

    if (Stopped(stop)) return fail(stopped);
    if (!WriteRS232Mode(s, d, plan->mode)) return refused("the working mode");
    counter.Add(1);

    if (Stopped(stop)) return fail(stopped);
    if (!WriteRS232SerialPort(s, d, plan->bandRate, plan->stopBit)) return refused("the serial port");
    counter.Add(1);

    for (size_t i = 0; i < plan->switches.size(); ++i) {
        const GatewaySwitchWrite& write = plan->switches[i];
        // Switch numbers are the plan's positions plus one, matching the sections 1..n the plan
        // read.
        const auto k = uint8_t(i + 1);
        const QByteArray sw = QByteArray::number(k);
        if (Stopped(stop)) return fail(stopped);
        if (!WriteRS232Remark(s, d, k, write.remark)) return refused("the remark of switch " + sw);
        counter.Add(1);

        if (Stopped(stop)) return fail(stopped);
        if (!WriteRS232Config(s, d, k, write.type, write.para1, write.para2))
            return refused("the configuration of switch " + sw);
        counter.Add(1);

        for (size_t t = 0; t < write.targets.size(); ++t) {
            const GatewayTargetWrite& target = write.targets[t];
            if (!target.skip) {
                if (Stopped(stop)) return fail(stopped);
                if (!WriteRS232Target(s, d, k, uint8_t(t + 1), target.timeID, target.charType, target.content,
                                      target.realLen))
                    return refused("target " + QByteArray::number(qulonglong(t + 1)) + " of switch " + sw);
            }
            // Skipped targets still advance the counter, so progress reaches the same count
            // whether or not targets are skipped.
            counter.Add(1);
        }
    }
    return true;
}
