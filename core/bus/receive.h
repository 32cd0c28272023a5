// The receive step: runs on the main thread whenever the bus socket has
// datagrams waiting (a socket notifier, no polling thread), reads them one at
// a time, filters each and hands the accepted frame views to the dispatcher.
#pragma once

#include "frame.h"

#include <QObject>
#include <functional>

class QSocketNotifier;

class BusReceiver : public QObject {
    Q_OBJECT
public:
    using FrameHandler = std::function<void(const bus::FrameView&)>;

    // Watches PanelNetwork.BusSocket. Frames go to DispatchBusFrame unless a
    // handler is given (tests, tools).
    explicit BusReceiver(QObject* parent = nullptr, FrameHandler handler = {});
    ~BusReceiver() override;

    // Reads and handles every datagram waiting on the socket; returns how many
    // were dispatched.
    int ReceiveDatagram();

private:
    QSocketNotifier* notifier_ = nullptr;
    FrameHandler handler_;
};

// Starts (or restarts) the one receiver of the program; StopReceiver ends it.
void StartReceiver();
void StopReceiver();
