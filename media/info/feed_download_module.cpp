// The feed download in Qt Network (see feed_download.h), built as a module of
// its own.
#include "feed_download.h"
#include "info_log.h"
#include "link_rules.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace info {

namespace {

class NetDownloader : public QObject, public Downloader {
  public:
    NetDownloader() { manager_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy); }
    ~NetDownloader() override { End(); }

    void Get(const QUrl& url, int timeoutMs, qint64 maxBytes,
             std::function<void(const Download&)> done) override {
        End();
        if (!IsWebLink(url)) {
            done({false, {}, QStringLiteral("not a web address")});
            return;
        }
        QNetworkRequest request(url);
        request.setTransferTimeout(timeoutMs);
        request.setMaximumRedirectsAllowed(5);
        QNetworkReply* reply = manager_.get(request);
        reply_ = reply;
        done_ = std::move(done);
        max_ = maxBytes;
        body_.clear();
        connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& to) {
            if (IsWebLink(to))
                emit reply->redirectAllowed();
            else
                reply->abort();
        });
        connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
            body_ += reply->readAll();
            if (body_.size() > max_) {
                tooLarge_ = true;
                reply->abort();
            }
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] { Finished(reply); });
    }

  private:
    void Finished(QNetworkReply* reply) {
        if (reply != reply_) return;
        if (reply->isOpen()) body_ += reply->readAll();
        Download result;
        if (tooLarge_ || body_.size() > max_)
            result.error = QStringLiteral("larger than %1 bytes").arg(max_);
        else if (reply->error() != QNetworkReply::NoError)
            result.error = reply->errorString();
        else
            result = {true, body_, {}};
        auto done = std::move(done_);
        reply_ = nullptr;
        body_.clear();
        tooLarge_ = false;
        reply->deleteLater();
        if (!result.ok) qCInfo(lcInfoNet) << "feed not fetched:" << result.error;
        if (done) done(result);
    }
    // Ends a running download without calling its done.
    void End() {
        if (!reply_) return;
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        done_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        body_.clear();
        tooLarge_ = false;
    }

    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> reply_;
    std::function<void(const Download&)> done_;
    QByteArray body_;
    qint64 max_ = 0;
    bool tooLarge_ = false;
};

} // namespace

} // namespace info

extern "C" Q_DECL_EXPORT info::Downloader* TessaroMakeInfoDownloader() {
    return new info::NetDownloader;
}
