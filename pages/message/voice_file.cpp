#include "voice_file.h"

#include "core/ui/sound.h"

#include <QFile>
#include <QtEndian>

namespace message {

namespace {

constexpr qint64 kHeaderBytes = 44;
constexpr qint64 kRiffSizeAt = 4;
constexpr qint64 kDataSizeAt = 40;

void Append32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void Append16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

bool WriteAt(QFile& file, qint64 at, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    return file.seek(at) && file.write(bytes, 4) == 4;
}

} // namespace

QString RecordingFileName(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    QString name = QStringLiteral("%1-%2-%3 %4.%5.%6.wav")
                       .arg(d.year())
                       .arg(d.month())
                       .arg(d.day())
                       .arg(t.hour())
                       .arg(t.minute())
                       .arg(t.second());
    return name.replace(QLatin1Char(':'), QLatin1Char('.'));
}

QString UniqueRecordingFileName(const QDateTime& when, const std::function<bool(const QString&)>& taken) {
    const QString name = RecordingFileName(when);
    if (!taken(name)) return name;
    const QString stem = name.chopped(4); // without ".wav"
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2).wav").arg(stem).arg(n);
        if (!taken(candidate)) return candidate;
    }
}

QByteArray WaveHeader(int channels, int sampleRate, int bitsPerSample, quint32 dataBytes) {
    const quint32 padded = dataBytes + (dataBytes & 1u);
    QByteArray h;
    h.reserve(int(kHeaderBytes));
    h += "RIFF";
    Append32(h, 36 + padded);
    h += "WAVE";
    h += "fmt ";
    Append32(h, 16);
    Append16(h, 1); // PCM
    Append16(h, quint16(channels));
    Append32(h, quint32(sampleRate));
    Append32(h, quint32(channels * sampleRate * bitsPerSample / 8)); // bytes per second
    Append16(h, quint16(channels * bitsPerSample / 8));              // block align
    Append16(h, quint16(bitsPerSample));
    h += "data";
    Append32(h, dataBytes);
    return h;
}

bool CreateWaveFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray header = WaveHeader(ui::VoiceRecorder::kChannels, ui::VoiceRecorder::kSampleRate,
                                         ui::VoiceRecorder::kBitsPerSample, 0);
    return file.write(header) == header.size() && file.flush();
}

bool FinishWaveFile(const QString& path, const QByteArray& samples) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.size() != kHeaderBytes) return false;
    QByteArray data = samples;
    if (data.size() % 2) data.append('\0'); // the data part ends on an even byte
    const auto dataBytes = quint32(samples.size());
    return file.seek(kHeaderBytes) && file.write(data) == data.size() &&
           WriteAt(file, kRiffSizeAt, quint32(36 + data.size())) && WriteAt(file, kDataSizeAt, dataBytes) &&
           file.flush();
}

} // namespace message
