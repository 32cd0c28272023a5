// The weather page's feed download: an http or https address fetched into
// memory (never into a file), with time limits and a size cap. Its Qt Network
// side is a module of its own (feed_download_module.cpp, built as
// libtessaro_info_net.so beside the program) loaded at the first download,
// so the panel starts without Qt Network.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QObject;

namespace info {

// What a download may take.
struct DownloadLimits {
    int idleMs = 15000;  // failed after this long without data
    int totalMs = 30000; // failed after this long in all, however the data comes
    qint64 maxBytes = 1024 * 1024;
};

struct Download {
    bool ok = false;
    QByteArray body;
    QString error; // why it failed (for the log)
};

class Downloader {
  public:
    virtual ~Downloader() = default;
    // Fetches url (http or https only; redirects to those only) and calls
    // done once, on the main thread: failed after limits.idleMs without
    // data, once limits.totalMs have passed since the start (a server that
    // trickles its answer), or when the body grows past limits.maxBytes. One
    // download at a time: a new Get ends the one running (its done is not
    // called).
    virtual void Get(const QUrl& url, const DownloadLimits& limits,
                     std::function<void(const Download&)> done) = 0;
};

// The module's entry: extern "C" info::Downloader* TessaroMakeInfoDownloader();
inline constexpr char kDownloaderEntry[] = "TessaroMakeInfoDownloader";

// Made from the module (loaded on first use); null, logged, when it is missing.
std::unique_ptr<Downloader> MakeDownloader();

} // namespace info
