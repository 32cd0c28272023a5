// Picture decoding and the shared decoded-picture cache. JPEG files are
// decoded with libjpeg-turbo, at a reduced scale when the target is much
// smaller than the picture; other formats through Qt.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace ui {

// The size of a JPEG (or other picture) from its header, without decoding;
// nullopt when the file cannot be read.
std::optional<QSize> GetJpegSize(const QString& fileName);

// Decodes JPEG data. With a valid target, the smallest libjpeg-turbo scale
// (1/1 down to 1/8) whose result still covers the target is used. A damaged
// or truncated file gives a null image.
QImage DecodeJpeg(QByteArrayView data, QSize target = {});

// Loads a picture through the cache: a file is decoded once per scale and
// kept until its size or modification time changes. A null image when the
// file is missing or cannot be decoded. Paths are used as given (the program
// builds them under the data root, so one picture has one spelling).
QImage LoadPicture(const QString& fileName, QSize target = {});

// How long a cached file is trusted before it is looked at again (default
// 1000 ms; tests set 0 to see a changed file at once).
void SetPictureRevalidateInterval(qint64 ms);

// Cache statistics and control (tests, benchmarks).
qint64 PictureDecodeCount();
void ClearPictureCache();
void SetPictureCacheLimit(qint64 bytes);

} // namespace ui
