// busdev: simulated bus devices on a loopback address.
//
//   busdev --ip 127.0.0.10 [--port 6000] [--broadcast ADDR] [--journal]
//          --device dimmer:1:12:4 [--device ...]
//
// busdev --help lists the device models with their arguments.
//
// Runs until interrupted. With --journal every received frame is printed as
// one line: "RX <sender ip> <subnet>/<device> op=<hex> -> <subnet>/<device> <payload hex>".
#include "busdev.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_signalPipe[2];
void OnSignal(int) {
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_signalPipe[1], &c, 1);
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Simulated bus devices on a loopback address; runs until "
                       "interrupted.\nExit status: 0 after an interrupt, 1 the port cannot be bound, 2 a "
                       "wrong option or argument.\n\nDevice models (--device):\n  ") +
        busdev::ModelUsages().join(QStringLiteral("\n  ")));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("ip"), QStringLiteral("Own loopback address (default 127.0.0.10)."),
                      QStringLiteral("ip"), QStringLiteral("127.0.0.10")});
    parser.addOption({QStringLiteral("port"), QStringLiteral("Bus port (default 6000)."),
                      QStringLiteral("port"), QStringLiteral("6000")});
    parser.addOption({QStringLiteral("broadcast"), QStringLiteral("Broadcast address."), QStringLiteral("addr")});
    parser.addOption({QStringLiteral("device"),
                      QStringLiteral("A simulated device: MODEL:SUBNET:DEVICE[:ARGUMENT] (models above)."),
                      QStringLiteral("model")});
    parser.addOption({QStringLiteral("journal"), QStringLiteral("Print every received frame.")});
    // A wrong option is a usage error (status 2), and the usage names the
    // program, not the path it was started by.
    if (!parser.parse(app.arguments())) {
        std::fprintf(stderr, "busdev: %s (see busdev --help)\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        QString usage = parser.helpText();
        usage.replace(0, usage.indexOf(QLatin1String(" [options]")), QStringLiteral("Usage: busdev"));
        std::fputs(qPrintable(usage), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "busdev: unexpected argument %s (see busdev --help)\n",
                     qPrintable(parser.positionalArguments().first()));
        return 2;
    }
    bool portOk = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&portOk);
    if (!portOk || port == 0 || port > 65535) {
        std::fprintf(stderr, "busdev: bad port %s\n", qPrintable(parser.value(QStringLiteral("port"))));
        return 2;
    }

    busdev::Simulator sim(parser.value(QStringLiteral("ip")), uint16_t(port),
                          parser.value(QStringLiteral("broadcast")));
    for (const QString& model : parser.values(QStringLiteral("device"))) {
        auto device = busdev::MakeDevice(model);
        if (!device) {
            std::fprintf(stderr, "busdev: unknown device model %s (see busdev --help)\n", qPrintable(model));
            return 2;
        }
        sim.AddDevice(std::move(device));
    }
    if (parser.isSet(QStringLiteral("journal"))) {
        sim.onReceive = [](const busdev::Received& r) {
            QByteArray hex = QByteArray(reinterpret_cast<const char*>(r.payload.data()), qsizetype(r.payload.size())).toHex();
            std::printf("RX %s %u/%u op=%04X -> %u/%u %s\n", qPrintable(bus::FormatIpv4(r.sender)), r.senderSubnet,
                        r.senderDevice, r.op, r.targetSubnet, r.targetDevice, hex.constData());
            std::fflush(stdout);
        };
    }
    // TERM and INT are caught before READY: whoever starts busdev may end it
    // as soon as it has read that line, and the signal then waits in the
    // pipe until the loop runs.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) return 1;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    QSocketNotifier quitNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&quitNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    if (!sim.Start()) {
        std::fprintf(stderr, "busdev: cannot bind port %s\n", qPrintable(parser.value(QStringLiteral("port"))));
        return 1;
    }
    std::printf("READY\n");
    std::fflush(stdout);
    const int rc = app.exec();
    sim.Stop();
    return rc;
}
