// The feed download in Qt Network (see feed_download.h), built as a module of
// its own.
#include "feed_download.h"
#include "info_log.h"
#include "link_rules.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace info {

namespace {

// Runs one reply at a time. reply_, done_, body_ and the two flags describe that reply, and both
// Finished and End reset them.
class NetDownloader : public QObject, public Downloader {
  public:
    NetDownloader() {
        // Redirects that would lower security are refused here, and the redirected handler below
        // narrows them further to web links.
        manager_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this] {
            if (!reply_) return;
            // The flag is set before abort, so Finished reports the time-out instead of the abort
            // error.
            timedOut_ = true;
            reply_->abort();
        });
    }
    ~NetDownloader() override { End(); }

    void Get(const QUrl& url, const DownloadLimits& limits,
             std::function<void(const Download&)> done) override {
        // Any running download is dropped first, without calling its done.
        End();
        if (!IsWebLink(url)) {
            // A rejected address calls done at once, before Get returns.
            done({false, {}, QStringLiteral("not a web address")});
            return;
        }
        QNetworkRequest request(url);
        request.setTransferTimeout(limits.idleMs);
        request.setMaximumRedirectsAllowed(5);
        QNetworkReply* reply = manager_.get(request);
        reply_ = reply;
        done_ = std::move(done);
        max_ = limits.maxBytes;
        totalMs_ = limits.totalMs;
        body_.clear();
        // The transfer time-out starts again with every byte; this one does not.
        deadline_.start(limits.totalMs);
        // The lambda's context is reply, so the connection goes away with the reply.
        connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& to) {
            if (IsWebLink(to))
                emit reply->redirectAllowed();
            else
                reply->abort();
        });
        connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
            body_ += reply->readAll();
            // The size is checked after each chunk; tooLarge_ makes Finished report the size
            // rather than the abort.
            if (body_.size() > max_) {
                tooLarge_ = true;
                reply->abort();
            }
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] { Finished(reply); });
    }

  private:
    void Finished(QNetworkReply* reply) {
        // A finish from a reply that is no longer current is ignored.
        if (reply != reply_) return;
        if (reply->isOpen()) body_ += reply->readAll();
        deadline_.stop();
        Download result;
        // When several causes apply, they are reported in this order: size, then time-out, then
        // network error.
        if (tooLarge_ || body_.size() > max_)
            result.error = QStringLiteral("larger than %1 bytes").arg(max_);
        else if (timedOut_)
            result.error = QStringLiteral("not complete after %1 ms").arg(totalMs_);
        else if (reply->error() != QNetworkReply::NoError)
            result.error = reply->errorString();
        else
            result = {true, body_, {}};
        // All state is cleared before done runs, so done may start a new Get.
        auto done = std::move(done_);
        reply_ = nullptr;
        body_.clear();
        tooLarge_ = false;
        timedOut_ = false;
        reply->deleteLater();
        if (!result.ok) qCInfo(lcInfoNet) << "feed not fetched:" << result.error;
        if (done) done(result);
    }
    // Ends a running download without calling its done.
    void End() {
        deadline_.stop();
        timedOut_ = false;
        if (!reply_) return;
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        done_ = nullptr;
        // Disconnecting first keeps the abort from reaching Finished and calling done.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        body_.clear();
        tooLarge_ = false;
    }

    QNetworkAccessManager manager_;
    // A QPointer becomes null if the reply is deleted elsewhere.
    QPointer<QNetworkReply> reply_;
    std::function<void(const Download&)> done_;
    QByteArray body_;
    qint64 max_ = 0;
    int totalMs_ = 0;
    QTimer deadline_; // the whole download's
    bool tooLarge_ = false;
    bool timedOut_ = false;
};

} // namespace

} // namespace info

// Exported under an unmangled name that matches kDownloaderEntry; the caller owns the object it
// returns.
extern "C" Q_DECL_EXPORT info::Downloader* TessaroMakeInfoDownloader() {
    return new info::NetDownloader;
}
