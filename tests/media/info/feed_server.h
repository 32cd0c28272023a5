// A small web server on 127.0.0.1 for the info pages' tests: fixed answers
// by path, an answer that never comes, one that never ends (a byte now and
// then), and a record of the paths asked for.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace infotest {

class FeedServer : public QObject {
  public:
    struct Answer {
        QByteArray type = "application/rss+xml";
        QByteArray body;
    };
    // A path whose answer never comes (for the time-out).
    static constexpr char kSilent[] = "/silent";
    // A path whose answer trickles: a feed's start, then a byte every
    // trickleMs, never ending (for the total time).
    static constexpr char kTrickle[] = "/trickle";
    int trickleMs = 50;

    bool Start() {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return server_.listen(QHostAddress::LocalHost, 0);
    }
    QString Url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }

    QHash<QByteArray, Answer> answers;
    QList<QByteArray> asked;

  private:
    void Serve(QTcpSocket* socket) {
        QByteArray& in = buffers_[socket];
        in += socket->readAll();
        if (!in.contains("\r\n\r\n")) return;
        const QByteArray path = in.left(in.indexOf("\r\n")).split(' ').value(1);
        in.clear();
        asked << path;
        if (path == kSilent) return;
        if (path == kTrickle) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\n"
                          "Content-Length: 1000000\r\nConnection: close\r\n\r\n"
                          "<rss><channel><item><description>");
            auto* drip = new QTimer(socket);
            connect(drip, &QTimer::timeout, socket, [socket] { socket->write(" "); });
            drip->start(trickleMs);
            return;
        }
        const auto found = answers.constFind(path);
        const QByteArray status = found == answers.constEnd() ? "404 Not Found" : "200 OK";
        const Answer answer = found == answers.constEnd() ? Answer{"text/plain", "no"} : *found;
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + answer.type + "\r\nContent-Length: " +
                      QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};

} // namespace infotest
