// A small PCM wave file for sound tests: mono, 16 bit, 8 kHz, a 440 Hz tone.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <cmath>

namespace testwav {

inline QByteArray Wave(int milliseconds) {
    const int rate = 8000, samples = rate * milliseconds / 1000;
    QByteArray pcm(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(8000 * std::sin(2 * M_PI * 440 * i / rate)), pcm.data() + 2 * i);
    QByteArray out("RIFF");
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    u32(36 + pcm.size());
    out += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2); // bytes per second
    u16(2);        // bytes per frame
    u16(16);       // bits
    out += "data";
    u32(pcm.size());
    return out + pcm;
}

inline bool WriteWave(const QString& path, int milliseconds) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(Wave(milliseconds)) > 0;
}

} // namespace testwav
