/*
 * Builds a self-contained panel environment for each test and takes it down again. SetUp creates a
 * new panel database under a temporary data root, upgrades it for electricity, binds the bus
 * socket on one loopback address and puts the device simulator on another at the same free UDP
 * port. It then fills the home environment with a manual clock, map-backed text and name lookups,
 * a memo recorder and a recording sound player. TearDown stops the simulator, receiver and socket
 * before closing the database. The helpers run SQL, read rows back as strings, start the simulator
 * after devices are added, and filter what the devices received.
 */
#include "home_fixture.h"

#include "core/bus/receive.h"
#include "core/bus/requests.h"
#include "core/bus/shared_state.h"
#include "core/bus/socket.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/data/upgrade.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace hometest {

void HomeFixture::SetUp() {
    // Shared state is also reset in TearDown, so nothing left by an earlier test carries into this
    // one.
    ResetSharedState();
    ASSERT_TRUE(root.isValid());
    data::SetDataRoot(root.path());
    const QString dbPath = root.filePath(QStringLiteral("Database/DB.db"));
    QString error;
    ASSERT_TRUE(data::CreateDatabaseFile(dbPath, data::SchemaKind::Panel, &error)) << error.toStdString();
    ASSERT_TRUE(data::OpenDatabase(dbPath));
    ASSERT_TRUE(data::UpgradeElectricity()); // the daily totals table and the meter interval

    // A returned port of 0 means no free port was found, and the assertion stops the setup there.
    port = busdev::FreeUdpPort();
    ASSERT_NE(port, 0);
    bus::Settings().Port = port;
    bus::Settings().BroadcastOverride.clear();
    bus::Timing().ReplyTimeoutMs = 150; // loopback replies take a few ms
    PanelNetwork.PanelSubnet = 1;
    // The panel socket and the simulator use different loopback addresses on the same port, so
    // frames pass between them.
    ASSERT_TRUE(OpenBusSocket(QStringLiteral("127.0.0.2")));
    StartReceiver();
    sim = std::make_unique<busdev::Simulator>(QStringLiteral("127.0.0.11"), port);

    // A fixed date and time makes date-dependent results repeat from run to run.
    clock.Set(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    env.clock = &clock;
    env.database = [] { return data::SharedDatabase.PanelConnection(); };
    // Keys are "section/key"; a pair missing from the map gives an empty QString.
    env.text = [this](const QString& s, const QString& k) {
        auto it = texts.find(s + QLatin1Char('/') + k);
        return it == texts.end() ? QString() : it->second;
    };
    env.name = [this](const QString& s, const QString& k) {
        auto it = names.find(s + QLatin1Char('/') + k);
        return it == names.end() ? QString() : it->second;
    };
    env.addMemoLine = [this](const QString& line) { memo << line; };
    env.sound = &sound;
}

void HomeFixture::TearDown() {
    // sim is null when SetUp stopped at an assertion before creating it.
    if (sim) sim->Stop();
    sim.reset();
    StopReceiver();
    bus::CloseBusSocket();
    PanelNetwork = {};
    // This resets the timing to its defaults, so the shortened reply timeout does not carry into
    // later tests.
    bus::Timing() = {};
    data::CloseDatabase();
    ResetSharedState();
}

// ASSERT_TRUE inside this void helper only returns from the helper; the calling test keeps running
// after a failed statement.
void HomeFixture::Exec(const QString& sql, const QVariantList& values) {
    QSqlQuery q(data::SharedDatabase.PanelConnection());
    ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString() << " in " << sql.toStdString();
    for (const QVariant& v : values)
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << " in " << sql.toStdString();
}

// The table, columns and order are pasted into the SQL text, not bound. Each value goes through
// toString, so a row with 1 and 0 in two columns reads "1|0".
QStringList HomeFixture::Rows(const QString& table, const QString& columns, const QString& orderBy) {
    QSqlQuery q(data::SharedDatabase.PanelConnection());
    QString sql = QStringLiteral("select %1 from %2").arg(columns, table);
    if (!orderBy.isEmpty()) sql += QStringLiteral(" order by ") + orderBy;
    QStringList rows;
    // A failed query is a non-fatal failure and yields an empty list.
    if (!q.exec(sql)) {
        ADD_FAILURE() << q.lastError().text().toStdString();
        return rows;
    }
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
            fields << q.value(i).toString();
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

void HomeFixture::StartDevices() {
    ASSERT_TRUE(sim->Start());
}

std::vector<busdev::Received> HomeFixture::Sent(uint16_t op) const {
    std::vector<busdev::Received> out;
    for (const auto& f : sim->Journal())
        if (f.op == op) out.push_back(f);
    return out;
}

// Parent folders are created first. The four bytes "RIFF" are written so the file exists and is
// not empty.
void HomeFixture::Touch(const QString& relativePath) {
    const QString path = root.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF");
}

} // namespace hometest
