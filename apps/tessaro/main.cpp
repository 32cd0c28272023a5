// The panel program. Until the home page lands this opens the bus on the
// panel's address and shows the frames it receives.
#include "core/bus/receive.h"
#include "core/bus/shared_state.h"
#include "core/bus/socket.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QListWidget>
#include <QTimer>
#include <clocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Tessaro"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("root"), QStringLiteral("Data root."), QStringLiteral("dir"),
                      QCoreApplication::applicationDirPath()});
    parser.addOption({QStringLiteral("ip"), QStringLiteral("Panel address."), QStringLiteral("ip")});
    parser.addOption({QStringLiteral("port"), QStringLiteral("Bus port."), QStringLiteral("port"),
                      QStringLiteral("6000")});
    parser.addOption({QStringLiteral("broadcast"), QStringLiteral("Broadcast address."), QStringLiteral("addr")});
    parser.addOption({QStringLiteral("quit-after-startup"), QStringLiteral("Exit once start-up is complete.")});
    parser.process(app);

    bus::Settings().Port = uint16_t(parser.value(QStringLiteral("port")).toUInt());
    bus::Settings().BroadcastOverride = parser.value(QStringLiteral("broadcast"));
    const QString root = QDir(parser.value(QStringLiteral("root"))).absolutePath();
    QDir().mkpath(root);
    if (!bus::AcquireInstanceLock(root + QStringLiteral("/.tessaro.lock"))) {
        qCritical("Another copy of the panel runs on %s", qPrintable(root));
        return 1;
    }
    QString ip = parser.value(QStringLiteral("ip"));
    if (ip.isEmpty()) ip = GetLocalIP(GetComputerNameText());
    if (ip.isEmpty() || !OpenBusSocket(ip)) return 1;
    PanelNetwork.PanelSubnet = 1;

    QListWidget monitor;
    monitor.setWindowTitle(QStringLiteral("Tessaro bus monitor - %1").arg(ip));
    BusReceiver receiver(nullptr, [&monitor](const bus::FrameView& v) {
        const QByteArray hex = QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size())).toHex(' ');
        monitor.insertItem(0, QStringLiteral("%1/%2 op %3: %4")
                                  .arg(v[1]).arg(v[2])
                                  .arg(bus::ViewOperation(v), 4, 16, QLatin1Char('0'))
                                  .arg(QString::fromLatin1(hex)));
    });
    monitor.resize(800, 600);
    monitor.show();
    if (parser.isSet(QStringLiteral("quit-after-startup"))) QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
