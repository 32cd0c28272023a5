/*
 * Builds the names and bytes of the voice message wave files. RecordingFileName turns a time into
 * a name, and UniqueRecordingFileName adds a counter until the caller's taken check passes.
 * WaveHeader lays out the 44-byte RIFF header. CanBeginWaveFile tries writing an empty recording's
 * header before recording starts. FinishWaveFile queues the finished header and samples into a
 * data::FileSet, which writes them later.
 */
#include "voice_file.h"

#include "core/data/data_root.h"
#include "core/data/failure_note.h"
#include "core/data/file_save.h"
#include "core/ui/sound.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <filesystem>
#include <system_error>

namespace message {

namespace {

// RIFF numbers are little-endian, whatever the host's byte order.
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
    // chopped(4) drops the four characters of ".wav", so the counter goes before the extension;
    // the loop ends only when taken answers false.
    const QString stem = name.chopped(4); // without ".wav"
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2).wav").arg(stem).arg(n);
        if (!taken(candidate)) return candidate;
    }
}

bool MakeMessageFolder(const QString& folder) {
    // An existing folder returns at once, without touching the disk.
    if (QFileInfo(folder).isDir()) return true;
    std::error_code error;
    // The error_code overload reports failure instead of throwing. The folder is checked again
    // afterwards, since a file of that name is no folder even when no error was reported.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()),
                                        error);
    if (!error && QFileInfo(folder).isDir()) return true;
    const QString reason =
        error ? QString::fromLocal8Bit(error.message()) : QStringLiteral("it is no folder");
    data::NoteFailure(QStringLiteral("cannot make the folder %1: %2").arg(data::ShownPath(folder), reason));
    return false;
}

QByteArray WaveHeader(int channels, int sampleRate, int bitsPerSample, quint32 dataBytes) {
    // The RIFF size counts the pad byte and the data size does not: 1001 sample bytes give a data
    // size of 1001 and a RIFF size of 36 + 1002 = 1038, where 36 is the rest of the header after
    // its first eight bytes.
    const quint32 padded = dataBytes + (dataBytes & 1u);
    QByteArray h;
    h.reserve(44);
    h += "RIFF";
    Append32(h, 36 + padded);
    h += "WAVE";
    h += "fmt ";
    Append32(h, 16);
    Append16(h, 1); // PCM
    Append16(h, quint16(channels));
    Append32(h, quint32(sampleRate));
    // With one channel, 11025 samples a second and 8 bits, this gives 11025 bytes per second and a
    // block align of 1.
    Append32(h, quint32(channels * sampleRate * bitsPerSample / 8)); // bytes per second
    Append16(h, quint16(channels * bitsPerSample / 8));              // block align
    Append16(h, quint16(bitsPerSample));
    h += "data";
    Append32(h, dataBytes);
    return h;
}

bool CanBeginWaveFile(const QString& path) {
    const QByteArray header = WaveHeader(ui::VoiceRecorder::kChannels, ui::VoiceRecorder::kSampleRate,
                                         ui::VoiceRecorder::kBitsPerSample, 0);
    // The writer drops what it wrote when it goes: a kill meanwhile leaves
    // nothing either (a file without a name, or one a start removes).
    data::FileWriter begun(path);
    return begun.Open() && begun.Write(header);
}

bool FinishWaveFile(data::FileSet& files, const QString& path, const QByteArray& samples) {
    // QFileInfo::exists follows a link, so a link whose target is missing is caught only by
    // isSymLink.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        data::NoteFailure(QStringLiteral("cannot write %1: a file of that name is there already")
                              .arg(data::ShownPath(path)));
        return false;
    }
    QByteArray body = WaveHeader(ui::VoiceRecorder::kChannels, ui::VoiceRecorder::kSampleRate,
                                 ui::VoiceRecorder::kBitsPerSample, quint32(samples.size())) +
                      samples;
    if (samples.size() % 2) body.append('\0'); // the data part ends on an even byte
    // The whole file goes in place in one step: a disk that fills up leaves
    // nothing of it, and the writer says why.
    files.Add(path, body);
    return true;
}

} // namespace message
