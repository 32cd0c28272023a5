// A gateway backup to be killed: reads a simulated gateway (its own, on a
// loopback port of its own) into the file named by the first argument, in
// full mode, and once the run is under way (step 100 of 2180) writes the line
// "midway" and waits there until its standard input ends. The test kills it
// at that line and looks at what the killed run left.
#include "core/bus/bus_state.h"
#include "core/bus/receive.h"
#include "core/bus/rs232_backup.h"
#include "core/bus/socket.h"
#include "tools/busdev/busdev.h"
#include "tools/busdev/rs232_model.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: rs232_backup_child <backup file>\n");
        return 2;
    }
    constexpr uint8_t kSubnet = 1, kDevice = 76;
    const uint16_t port = busdev::FreeUdpPort();
    bus::Settings().Port = port;
    PanelNetwork.PanelSubnet = kSubnet;
    if (port == 0 || !OpenBusSocket(QStringLiteral("127.0.0.2"))) return 3;
    StartReceiver();
    busdev::Simulator sim(QStringLiteral("127.0.0.11"), port);
    auto& gateway = sim.Add<busdev::Rs232Gateway>(kSubnet, kDevice);
    gateway.config = busdev::Rs232Config::DemoNuvo();
    if (!sim.Start()) return 4;

    bool said = false;
    const bool ok = bus::BackupRS232ToIni(kSubnet, kDevice, QString::fromLocal8Bit(argv[1]), false,
                                          [&said](int done, int) {
                                              if (said || done < 100) return;
                                              said = true;
                                              std::puts("midway");
                                              std::fflush(stdout);
                                              while (std::getchar() != EOF) {
                                              }
                                          });
    sim.Stop();
    return ok ? 0 : 1;
}
