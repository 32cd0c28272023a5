// One copy of Vidalko per data root. The copy that holds the instance lock
// listens on a local socket named after its data root; a copy started later
// for the same root asks it to bring its window to the front, then ends.
//
// The socket is an abstract Unix socket (nothing in the file system, gone with
// the process). Only the same user is heard, a connection carries one short
// line, and a connection that says nothing is closed after a few seconds.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <map>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace videoclient {

// The socket's name for a data root.
QByteArray InstanceSocketName(const QString& dataRoot);

class InstanceListener : public QObject {
    Q_OBJECT
  public:
    explicit InstanceListener(QObject* parent = nullptr);
    ~InstanceListener() override;

    // Listens for later copies; false when the name is taken or no socket
    // can be made.
    bool Listen(const QString& dataRoot);

  signals:
    // A later copy asks for the window (answered at once).
    void ShowRequested();

  private:
    struct Client;
    void Accept();
    void Read(int fd);
    void Drop(int fd);

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<int, std::unique_ptr<Client>> clients_;
};

// Asks the copy that runs for the data root to bring its window to the front;
// true once it has said so, false when none answers within timeoutMs.
bool AskRunningCopyToShow(const QString& dataRoot, int timeoutMs);

} // namespace videoclient
