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

// What a picture's header says, without decoding: its size, and whether it
// is a JPEG, which is decoded at a reduced scale for a smaller target (any
// other format is decoded whole). Nullopt when the header cannot be read.
struct PictureHeader {
    QSize size;
    bool jpeg = false;
};
std::optional<PictureHeader> ReadPictureHeader(const QString& fileName);

// A libjpeg-turbo decoding scale, num/denom of the full size.
struct JpegScale {
    int num = 1, denom = 1;
    bool operator==(const JpegScale&) const = default;
};

// The scale a picture of size full is decoded at to be shown at target: the
// smallest of the library's scales up to 1/1 (1/8, 1/4, 3/8, 1/2 ... 7/8)
// whose result, rounded up, still covers the target in both directions;
// 1/1 for no target or a target the picture does not cover. Decoding at
// 3/8 for a 4000x3000 photo shown at 1024x768 (1500x1125) rather than 1/2
// saves the work of the pixels the smooth scaling would throw away.
JpegScale JpegScaleFor(QSize full, QSize target);

// Decodes JPEG data, at JpegScaleFor(its size, target). A damaged or
// truncated file gives a null image.
QImage DecodeJpeg(QByteArrayView data, QSize target = {});

// Loads a picture through the cache: a file is decoded once per scale and
// kept until its size or modification time changes. A null image when the
// file is missing or cannot be decoded. Paths are used as given (the program
// builds them under the data root, so one picture has one spelling).
QImage LoadPicture(const QString& fileName, QSize target = {});

// A picture as it is shown at a size: decoded through the cache (at the
// smallest scale that covers shown) and smooth-scaled to exactly shown, so
// that drawing it scales nothing. An invalid size gives the whole picture.
QImage LoadPictureShownAt(const QString& fileName, QSize shown);

// How long a cached file is trusted before it is looked at again (default
// 1000 ms; tests set 0 to see a changed file at once).
void SetPictureRevalidateInterval(qint64 ms);

// Cache statistics and control (tests, benchmarks).
qint64 PictureDecodeCount();
void ClearPictureCache();
void SetPictureCacheLimit(qint64 bytes);

} // namespace ui
