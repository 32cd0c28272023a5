// A small web server on 127.0.0.1 for the cameras page's tests: camera pages
// of its own, one of them behind a password, and a record of every request.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

namespace cameratest {

class CameraServer : public QObject {
  public:
    struct Request {
        QByteArray path;
        QByteArray authorization;
    };
    // "/secure.html" answers only this user.
    static constexpr char kUser[] = "viewer";
    static constexpr char kPassword[] = "s3cret";

    bool Start() {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return server_.listen(QHostAddress::LocalHost, 0);
    }
    quint16 Port() const { return server_.serverPort(); }
    QString Url(const QString& path, const QString& credentials = {}) const {
        const QString user = credentials.isEmpty() ? QString() : credentials + '@';
        return "http://" + user + "127.0.0.1:" + QString::number(Port()) + path;
    }
    bool Asked(const QByteArray& path) const {
        for (const Request& r : requests)
            if (r.path == path) return true;
        return false;
    }

    QList<Request> requests;

  private:
    static QByteArray Page(const QByteArray& title, const QByteArray& colour) {
        return "<!doctype html><html><head><title>" + title +
               "</title></head><body style=\"margin:0;height:100vh;background:" + colour +
               ";font:bold 40px "
               "sans-serif;color:white;display:flex;align-items:center;justify-content:center\">"
               "<div>&#9673; " +
               title + "<br><span style=\"font-size:20px\">live view</span></div></body></html>";
    }

    void Serve(QTcpSocket* socket) {
        buffers_[socket] += socket->readAll();
        QByteArray& in = buffers_[socket];
        if (!in.contains("\r\n\r\n")) return;
        const QList<QByteArray> lines = in.left(in.indexOf("\r\n\r\n")).split('\n');
        in.clear();
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.path = first.value(1);
        for (const QByteArray& line : lines)
            if (line.toLower().startsWith("authorization:")) request.authorization = line.mid(14).trimmed();
        requests << request;

        QByteArray status = "200 OK", body, extra;
        if (request.path == "/cam1.html") {
            body = Page("Front door", "#2c7a4b");
        } else if (request.path == "/secure.html") {
            const QByteArray expected = "Basic " + (QByteArray(kUser) + ':' + kPassword).toBase64();
            if (request.authorization == expected) {
                body = Page("Secure camera", "#7a2c4b");
            } else {
                status = "401 Unauthorized";
                extra = "WWW-Authenticate: Basic realm=\"camera\"\r\n";
                body = "no";
            }
        } else {
            status = "404 Not Found";
            body = "none";
        }
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n" + extra + "Connection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};

} // namespace cameratest
