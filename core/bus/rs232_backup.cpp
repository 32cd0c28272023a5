// The RS232 gateway's backup file: its reader and writer, and the backup and
// restore runs over the gateway requests.
#include "rs232_backup.h"

#include "bus_state.h"
#include "rs232_gateway.h"

#include <QFile>
#include <QList>

namespace bus {

namespace {

QByteArray Lower(const QByteArray& text) {
    return text.trimmed().toLower();
}

} // namespace

GatewayIni GatewayIni::FromBytes(const QByteArray& text) {
    GatewayIni ini;
    QHash<QByteArray, QByteArray>* section = nullptr;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[')) {
            const qsizetype close = trimmed.indexOf(']');
            if (close < 0) continue;
            const QByteArray name = Lower(trimmed.mid(1, close - 1));
            // A repeated section adds nothing: the first one is the one read.
            section = ini.sections_.contains(name) ? nullptr : &ini.sections_[name];
            continue;
        }
        if (!section || trimmed.startsWith(';')) continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) continue;
        const QByteArray key = Lower(line.left(eq));
        if (key.isEmpty() || section->contains(key)) continue;
        section->insert(key, line.mid(eq + 1));
    }
    return ini;
}

bool GatewayIni::Load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > kMaxFileBytes) {
        if (error) *error = QStringLiteral("%1 is too large for a gateway backup").arg(path);
        return false;
    }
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
    if (v == s->constEnd()) return std::nullopt;
    return *v;
}

std::optional<uint8_t> GatewayNumber(const QByteArray& value) {
    bool ok = false;
    const int number = value.trimmed().toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return uint8_t(number);
}

std::array<uint8_t, 24> GatewayContent(const QByteArray& value) {
    std::array<uint8_t, 24> content;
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
    QByteArray out = "[" + header + "]" + kEol;
    for (const auto& [key, value] : lines)
        out += QByteArray(key) + "=" + value + kEol;
    out += QByteArray(kEol) + kEol;
    return out;
}

QByteArray ContentText(const std::array<uint8_t, 24>& content) {
    QByteArray out;
    for (size_t i = 0; i < content.size(); ++i) {
        if (i) out += ',';
        out += Num(content[i]);
    }
    return out;
}

bool Stopped(const GatewayStop& stop) {
    return BusCloseFlags.AppClosing || (stop && stop());
}

// The run's counter and its report.
struct Counter {
    const GatewayProgress& progress;
    int total;
    int done = 0;
    void Add(int steps) {
        done += steps;
        if (progress) progress(done, total);
    }
};

} // namespace

bool BackupRS232ToIni(int subnetID, int deviceID, const QString& path, bool fast,
                      const GatewayProgress& progress, const GatewayStop& stop, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!IsGatewayAddress(subnetID, deviceID))
        return fail(QStringLiteral("%1/%2 is not the address of one gateway").arg(subnetID).arg(deviceID));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    const auto s = uint8_t(subnetID), d = uint8_t(deviceID);
    Counter counter{progress, kGatewaySteps};
    counter.Add(0);

    auto write = [&](const QByteArray& block) { return file.write(block) == block.size() && file.flush(); };
    const QString noAnswer = QStringLiteral("the gateway did not answer");
    const QString stopped = QStringLiteral("stopped");
    const QString writeFailed = QStringLiteral("cannot write %1").arg(path);

    if (Stopped(stop)) return fail(stopped);
    if (!ReadRS232Mode(s, d)) return fail(Stopped(stop) ? stopped : noAnswer);
    counter.Add(1);
    if (!write(Block("Mode", {{"Mode", Num(GatewayState.Mode)}}))) return fail(writeFailed);

    if (Stopped(stop)) return fail(stopped);
    if (!ReadRS232SerialPort(s, d)) return fail(Stopped(stop) ? stopped : noAnswer);
    counter.Add(1);
    if (!write(Block("SerialPort",
                     {{"BandRate", Num(GatewayState.BandRate)}, {"StopBit", Num(GatewayState.StopBit)}})))
        return fail(writeFailed);

    for (int i = 1; i <= kRS232Switches; ++i) {
        const QByteArray sw = Num(i);
        if (Stopped(stop)) return fail(stopped);
        if (!ReadRS232Remark(s, d, uint8_t(i))) return fail(Stopped(stop) ? stopped : noAnswer);
        counter.Add(1);
        const auto& remark = GatewayState.RemarkBytes;
        if (!write(Block(sw + "-Remark", {{"Remark", GatewayRemarkText(remark.data(), remark.size())}})))
            return fail(writeFailed);

        if (Stopped(stop)) return fail(stopped);
        if (!ReadRS232Config(s, d, uint8_t(i))) return fail(Stopped(stop) ? stopped : noAnswer);
        counter.Add(1);
        const TGatewayState& g = GatewayState;
        if (!write(Block(sw + "-Config",
                         {{"Type", Num(g.Type)}, {"Para1", Num(g.Para1)}, {"Para2", Num(g.Para2)}})))
            return fail(writeFailed);

        for (int t = 1; t <= kRS232Targets; ++t) {
            if (Stopped(stop)) return fail(stopped);
            if (!ReadRS232Target(s, d, uint8_t(i), uint8_t(t)))
                return fail(Stopped(stop) ? stopped : noAnswer);
            if (g.TimeID == 0) {
                if (fast) {
                    // The rest of this switch counts as read.
                    counter.Add(kRS232Targets + 1 - t);
                    break;
                }
                counter.Add(1);
                continue;
            }
            if (!write(Block(sw + "-" + Num(t) + "-Target", {{"TimeID", Num(g.TimeID)},
                                                             {"CharType", Num(g.CharType)},
                                                             {"Content", ContentText(g.Content)},
                                                             {"RealLEN", Num(g.RealLEN)}})))
                return fail(writeFailed);
            counter.Add(1);
        }
    }
    file.close();
    if (file.error() != QFileDevice::NoError) return fail(writeFailed);
    return true;
}

} // namespace bus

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
    const auto s = uint8_t(subnetID), d = uint8_t(deviceID);
    Counter counter{progress, total};
    counter.Add(0);

    const QString stopped = QStringLiteral("stopped");
    auto refused = [&](const QByteArray& what) {
        return fail(Stopped(stop)
                        ? stopped
                        : QStringLiteral("the gateway did not take %1").arg(QString::fromLatin1(what)));
    };
    auto notNumber = [&](const QByteArray& section, const QByteArray& key) {
        return fail(QStringLiteral("[%1] %2 is not a whole number")
                        .arg(QString::fromLatin1(section), QString::fromLatin1(key)));
    };
    // A number of the file, or its default when the key is missing.
    auto number = [&](const QByteArray& section, const QByteArray& key, const char* defaultValue) {
        return GatewayNumber(ini.Read(section, key, defaultValue));
    };

    if (Stopped(stop)) return fail(stopped);
    const auto mode = number("Mode", "Mode", "2");
    if (!mode) return notNumber("Mode", "Mode");
    if (!WriteRS232Mode(s, d, *mode)) return refused("the working mode");
    counter.Add(1);

    if (Stopped(stop)) return fail(stopped);
    const auto bandRate = number("SerialPort", "BandRate", "7");
    if (!bandRate) return notNumber("SerialPort", "BandRate");
    const auto stopBit = number("SerialPort", "StopBit", "1");
    if (!stopBit) return notNumber("SerialPort", "StopBit");
    if (!WriteRS232SerialPort(s, d, *bandRate, *stopBit)) return refused("the serial port");
    counter.Add(1);

    for (int k = 1; k <= kRS232Switches; ++k) {
        const QByteArray sw = QByteArray::number(k);
        const QByteArray remarkSection = sw + "-Remark";
        if (!ini.SectionExists(remarkSection)) return true; // the file ends here
        if (Stopped(stop)) return fail(stopped);
        if (!WriteRS232Remark(s, d, uint8_t(k), ini.Read(remarkSection, "Remark", {})))
            return refused("the remark of switch " + sw);
        counter.Add(1);

        if (Stopped(stop)) return fail(stopped);
        const QByteArray config = sw + "-Config";
        std::optional<uint8_t> values[3];
        const char* keys[3] = {"Type", "Para1", "Para2"};
        for (int i = 0; i < 3; ++i)
            if (!(values[i] = number(config, keys[i], "0"))) return notNumber(config, keys[i]);
        if (!WriteRS232Config(s, d, uint8_t(k), *values[0], *values[1], *values[2]))
            return refused("the configuration of switch " + sw);
        counter.Add(1);

        for (int t = 1; t <= kRS232Targets; ++t) {
            const QByteArray section = sw + "-" + QByteArray::number(t) + "-Target";
            const bool exists = ini.SectionExists(section);
            uint8_t timeID = 0, charType = 0, realLen = 0;
            std::array<uint8_t, 24> content{};
            if (exists) {
                const auto id = number(section, "TimeID", "0");
                if (!id) return notNumber(section, "TimeID");
                timeID = *id;
                if (timeID != 0) {
                    const auto ct = number(section, "CharType", "0");
                    if (!ct) return notNumber(section, "CharType");
                    const auto len = number(section, "RealLEN", "0");
                    if (!len) return notNumber(section, "RealLEN");
                    charType = *ct;
                    realLen = *len;
                    content = GatewayContent(ini.Read(section, "Content", {}));
                }
            }
            if (!(nuvoDefaults && skipMissingTargets && !exists)) {
                if (Stopped(stop)) return fail(stopped);
                if (!WriteRS232Target(s, d, uint8_t(k), uint8_t(t), timeID, charType, content, realLen))
                    return refused("target " + QByteArray::number(t) + " of switch " + sw);
            }
            counter.Add(1);
        }
    }
    return true;
}
