#include "pictures.h"

#include "core/ui/ui_log.h"

#include <QCache>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QSet>
#include <QWaitCondition>
#include <algorithm>
#include <atomic>
#include <turbojpeg.h>
#include <vector>

namespace ui {

namespace {

bool LooksLikeJpeg(QByteArrayView data) {
    return data.size() > 3 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8 && uchar(data[2]) == 0xFF;
}

struct TjHandle {
    tjhandle h = tjInitDecompress();
    ~TjHandle() {
        if (h) tjDestroy(h);
    }
};

// One decompressor per thread (the audio workers may load pictures).
tjhandle Decompressor() {
    thread_local TjHandle handle;
    return handle.h;
}

bool JpegHeader(QByteArrayView data, int* width, int* height, int* colorspaceOut = nullptr) {
    tjhandle h = Decompressor();
    int subsamp = 0, colorspace = 0;
    if (!h || tjDecompressHeader3(h, reinterpret_cast<const unsigned char*>(data.data()),
                                  static_cast<unsigned long>(data.size()), width, height, &subsamp,
                                  &colorspace) != 0)
        return false;
    if (colorspaceOut) *colorspaceOut = colorspace;
    return true;
}

// The library's scales that do not enlarge, smallest first.
const std::vector<tjscalingfactor>& ShrinkingScales() {
    static const std::vector<tjscalingfactor> scales = [] {
        int n = 0;
        const tjscalingfactor* all = tjGetScalingFactors(&n);
        std::vector<tjscalingfactor> v;
        for (int i = 0; all && i < n; ++i)
            if (all[i].num > 0 && all[i].num <= all[i].denom) v.push_back(all[i]);
        std::sort(v.begin(), v.end(), [](const tjscalingfactor& a, const tjscalingfactor& b) {
            return a.num * b.denom < b.num * a.denom;
        });
        return v;
    }();
    return scales;
}

std::atomic<qint64> g_decodes{0};
QMutex g_cacheMutex; // the audio workers may load pictures too

// A decoded picture (at a scale) or one scaled to the size it is shown at.
struct CacheKey {
    QString path;
    JpegScale scale;
    QSize shown; // valid: the picture scaled to exactly this size
    bool operator==(const CacheKey&) const = default;
};
size_t qHash(const CacheKey& k, size_t seed = 0) {
    return qHash(k.path, seed) ^ size_t(k.scale.num << 8 | k.scale.denom) ^
           (size_t(k.shown.width()) << 20 ^ size_t(k.shown.height()) << 40);
}

// The pictures being scaled to a size right now: a second thread asking for
// one waits for it rather than doing the same work again.
QSet<CacheKey>& ShownInFlight() {
    static QSet<CacheKey> keys;
    return keys;
}
QWaitCondition g_shownDone;

struct CacheEntry {
    QImage image;
    QDateTime modified;
    qint64 size;
    qint64 checkedAt; // monotonic ms of the last look at the file
};

// A file is looked at again (one stat) at most this often; a tile used many
// times while a page is built costs no system call.
qint64 g_revalidateMs = 1000;

qint64 NowMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

QCache<CacheKey, CacheEntry>& Cache() {
    static QCache<CacheKey, CacheEntry> cache(128 * 1024); // cost in KiB
    return cache;
}

QImage DecodeFile(const QString& path, QSize target) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    ++g_decodes; // atomic: decodes run side by side
    if (LooksLikeJpeg(data)) return DecodeJpeg(data, target);
    QImage image;
    image.loadFromData(data);
    return image;
}

} // namespace

JpegScale JpegScaleFor(QSize full, QSize target) {
    if (!target.isValid() || target.isEmpty() || full.isEmpty()) return {};
    for (const tjscalingfactor& f : ShrinkingScales())
        if (TJSCALED(full.width(), f) >= target.width() && TJSCALED(full.height(), f) >= target.height())
            return {f.num, f.denom};
    return {};
}

std::optional<QSize> GetJpegSize(const QString& fileName) {
    const std::optional<PictureHeader> header = ReadPictureHeader(fileName);
    if (!header) return std::nullopt;
    return header->size;
}

std::optional<PictureHeader> ReadPictureHeader(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // The frame header is near the start; read more only when it is not.
    QByteArray head = file.read(64 * 1024);
    int w = 0, h = 0;
    if (LooksLikeJpeg(head)) {
        if (JpegHeader(head, &w, &h) || (head += file.readAll(), JpegHeader(head, &w, &h)))
            return PictureHeader{QSize(w, h), true};
        return std::nullopt;
    }
    QImageReader reader(fileName);
    const QSize size = reader.size();
    if (!size.isValid()) return std::nullopt;
    return PictureHeader{size, false};
}

QImage DecodeJpeg(QByteArrayView data, QSize target) {
    int width = 0, height = 0, colorspace = 0;
    if (!JpegHeader(data, &width, &height, &colorspace)) {
        qCWarning(lcUi) << "not a readable JPEG:" << tjGetErrorStr2(Decompressor());
        return {};
    }
    if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK) {
        // TurboJPEG cannot turn CMYK into RGB; Qt's reader can (rare: print files).
        QImage image;
        image.loadFromData(data.toByteArray(), "JPG");
        return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
    }
    const JpegScale scale = JpegScaleFor(QSize(width, height), target);
    const tjscalingfactor factor{scale.num, scale.denom};
    const int w = TJSCALED(width, factor);
    const int h = TJSCALED(height, factor);
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull()) return {};
    const int rc =
        tjDecompress2(Decompressor(), reinterpret_cast<const unsigned char*>(data.data()),
                      static_cast<unsigned long>(data.size()), image.bits(), w, int(image.bytesPerLine()), h,
                      TJPF_BGRX, TJFLAG_FASTDCT | TJFLAG_STOPONWARNING);
    if (rc != 0) {
        // A truncated or damaged file: show nothing rather than a half picture.
        qCWarning(lcUi) << "JPEG decode failed:" << tjGetErrorStr2(Decompressor());
        return {};
    }
    return image;
}

QImage LoadPicture(const QString& fileName, QSize target) {
    QMutexLocker lock(&g_cacheMutex);
    const qint64 now = NowMs();
    const bool scaled = target.isValid() && !target.isEmpty();
    if (!scaled) {
        // The common case (full-size pictures): a recent hit needs no file access.
        if (CacheEntry* hit = Cache().object(CacheKey{fileName, {}, {}});
            hit && now - hit->checkedAt < g_revalidateMs)
            return hit->image;
    }
    const QFileInfo info(fileName);
    if (!info.isFile()) return {};
    JpegScale scale;
    if (scaled) {
        if (const auto size = GetJpegSize(fileName)) scale = JpegScaleFor(*size, target);
    }
    const CacheKey key{fileName, scale, {}};
    if (CacheEntry* hit = Cache().object(key)) {
        if (hit->modified == info.lastModified() && hit->size == info.size()) {
            hit->checkedAt = now;
            return hit->image;
        }
        Cache().remove(key);
    }
    // Decoding needs no lock: pictures loaded side by side decode side by
    // side (the same file decoded twice at once is only kept once).
    lock.unlock();
    QImage image = DecodeFile(fileName, target);
    if (image.isNull()) {
        qCWarning(lcUi) << "cannot load picture" << fileName;
        return {};
    }
    lock.relock();
    const qint64 cost = std::max<qint64>(1, image.sizeInBytes() / 1024);
    Cache().insert(key, new CacheEntry{image, info.lastModified(), info.size(), now}, cost);
    return image;
}

QImage LoadPictureShownAt(const QString& fileName, QSize shown) {
    if (!shown.isValid() || shown.isEmpty()) return LoadPicture(fileName);
    const CacheKey key{fileName, {}, shown};
    QMutexLocker lock(&g_cacheMutex);
    while (ShownInFlight().contains(key))
        g_shownDone.wait(&g_cacheMutex);
    const qint64 now = NowMs();
    if (CacheEntry* hit = Cache().object(key)) {
        if (now - hit->checkedAt < g_revalidateMs) return hit->image;
        const QFileInfo info(fileName);
        if (hit->modified == info.lastModified() && hit->size == info.size()) {
            hit->checkedAt = now;
            return hit->image;
        }
        Cache().remove(key);
    }
    ShownInFlight().insert(key);
    lock.unlock();
    const QFileInfo info(fileName);
    QImage image = LoadPicture(fileName, shown);
    if (!image.isNull() && image.size() != shown)
        image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    lock.relock();
    ShownInFlight().remove(key);
    g_shownDone.wakeAll();
    if (!image.isNull())
        Cache().insert(key, new CacheEntry{image, info.lastModified(), info.size(), now},
                       std::max<qint64>(1, image.sizeInBytes() / 1024));
    return image;
}

void SetPictureRevalidateInterval(qint64 ms) {
    const QMutexLocker lock(&g_cacheMutex);
    g_revalidateMs = ms;
}

qint64 PictureDecodeCount() {
    return g_decodes;
}

void ClearPictureCache() {
    const QMutexLocker lock(&g_cacheMutex);
    Cache().clear();
}

void SetPictureCacheLimit(qint64 bytes) {
    const QMutexLocker lock(&g_cacheMutex);
    Cache().setMaxCost(std::max<qint64>(1, bytes / 1024));
}

} // namespace ui
