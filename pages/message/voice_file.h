// The wave files of the voice messages: their names from the time they were
// recorded, and the 44-byte header of 8-bit mono PCM at 11025 samples a
// second. A recording's file is written whole, with its row, when it is
// saved: nothing of it is in the message folder before.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

namespace data {
class FileSet;
}

namespace message {

// "2012-3-5 9.7.3.wav" for 9:07:03 on 5 March 2012: each number without
// leading zeros.
QString RecordingFileName(const QDateTime& when);
// The same name, or when taken(name) says it is in use "2012-3-5 9.7.3 (2).wav",
// " (3)" ...: two recordings in one second never share a file.
QString UniqueRecordingFileName(const QDateTime& when, const std::function<bool(const QString&)>& taken);

// Makes the folder of the messages (and the folders above it) when it is not
// there yet; false when it cannot, a FailureWatch that lives told why
// ("cannot make the folder Message: No space left on device").
bool MakeMessageFolder(const QString& folder);

// The header of a PCM wave file whose data part holds dataBytes bytes.
QByteArray WaveHeader(int channels, int sampleRate, int bitsPerSample, quint32 dataBytes);
// Whether the file of a new recording can be begun at path: the header of
// an empty recording is written beside it (never in its place) and dropped.
// False when it cannot (a full disk, a folder that cannot be written), a
// FailureWatch that lives told why.
bool CanBeginWaveFile(const QString& path);
// Adds to files the whole file of a recording at path: the header with its
// sizes, the samples and the pad byte an odd data part needs, written
// beside it and put in place in one step when the set is written (with the
// message's row). False when a file is at path already: a recording never
// replaces another file (a FailureWatch that lives is told why).
bool FinishWaveFile(data::FileSet& files, const QString& path, const QByteArray& samples);

} // namespace message
