// A zone page against simulated devices: a temporary data root with a fresh
// panel database, language and names files and two light pictures; the bus
// socket on loopback with a free port and a simulator answering as dimmers.
#pragma once

#include "core/bus/receive.h"
#include "core/bus/requests.h"
#include "core/bus/shared_state.h"
#include "core/bus/socket.h"
#include "core/bus/wait.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/ui/language_files.h"
#include "core/ui/widgets.h"
#include "pages/zone/zone_control.h"
#include "tools/busdev/busdev.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace zonetest {

constexpr uint8_t kSubnet = 1;

// A light row of Address_Light_Of_Room.
struct Light {
    int room = 1, id = 1;
    int subnet = kSubnet, device = 12, channel = 1;
    int level = 100, runOn = 0, runOff = 0;
    bool dim = true;
    int order = 0;
};

// Writes a small file tree under the data root.
inline void WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

inline void WritePicture(const QString& path, const QColor& colour) {
    QDir().mkpath(QFileInfo(path).path());
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "JPG"));
}

// True when a picture is mostly the given colour (JPEG is lossy).
inline bool Looks(const QImage& picture, const QColor& colour) {
    if (picture.isNull()) return false;
    const QColor c = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    return std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
           std::abs(c.blue() - colour.blue()) < 40;
}

const QColor kOnColour(250, 220, 40);
const QColor kOffColour(60, 60, 70);

class ZonePage : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetSharedState();
        SkinState.DimmerStep = 10;
        savedTiming_ = bus::Timing();
        ASSERT_TRUE(dir_.isValid());
        savedRoot_ = data::DataRoot();
        data::SetDataRoot(dir_.path());
        data::SetErrorNotifier([this](const QString& text) { dbErrors << text; });
        QString error;
        const QString db = dir_.filePath("Database/DB.db");
        ASSERT_TRUE(data::CreateDatabaseFile(db, data::SchemaKind::Panel, &error)) << error.toStdString();
        ASSERT_TRUE(data::OpenDatabase(db));

        WriteFile(dir_.filePath("Language/English.ini"),
                  "[ZoneControl]\n00000=--\n[MSG_New]\n00136=No address for this light\n"
                  "[LightingTitle]\n00001=Channel\n00002=Scene\n[New20090211]\n00000=Dimming\n"
                  "[Public]\n00002=Back\n[DBSystem]\n00001=Lighting\n00002=TV\n00003=DVD\n00004=Curtain\n"
                  "00005=Fan\n00006=Socket\n00007=Music\n");
        WriteFile(dir_.filePath("Database/Config/English.ini"),
                  "[DBRoom]\n00001=Living room\n00002=Kitchen\n[LightRemark]\n1-1=Ceiling\n1-2=Wall lamp\n");
        ASSERT_TRUE(ui::OpenLanguageFilesByName("English.ini"));
        WritePicture(dir_.filePath("ScreenPic0/ByZone/Lighting/Light/Light on.jpg"), kOnColour);
        WritePicture(dir_.filePath("ScreenPic0/ByZone/Lighting/Light/Light off.jpg"), kOffColour);

        port_ = busdev::FreeUdpPort();
        ASSERT_NE(port_, 0);
        bus::Settings().Port = port_;
        bus::Settings().BroadcastOverride.clear();
        PanelNetwork.PanelSubnet = 1;
        ASSERT_TRUE(OpenBusSocket(QStringLiteral("127.0.0.2")));
        StartReceiver();
        sim = std::make_unique<busdev::Simulator>(QStringLiteral("127.0.0.11"), port_);
    }

    void TearDown() override {
        page.reset();
        other.reset();
        if (sim) sim->Stop();
        sim.reset();
        StopReceiver();
        bus::CloseBusSocket();
        PanelNetwork = {};
        ui::CloseLanguageFiles();
        data::CloseDatabase();
        data::SetErrorNotifier(nullptr);
        data::SetDataRoot(savedRoot_);
        bus::Timing() = savedTiming_;
        ResetSharedState();
    }

    void Sql(const QString& statement, const QVariantList& values = {}) {
        QSqlQuery q(data::SharedDatabase.PanelConnection());
        ASSERT_TRUE(data::PrepareExec(q, statement, values)) << statement.toStdString();
    }
    void Room(int id, int order, const QString& pic = "Living room.jpg") {
        Sql("insert into Room (ID, PicName, OrderID) values (?, ?, ?)", {id, pic, order});
    }
    void Systems(int room, std::initializer_list<int> systems) {
        for (int s : systems)
            Sql("insert into System_Of_Room (RoomID, SystemID) values (?, ?)", {room, s});
    }
    void AddLight(const Light& l) {
        Sql("insert into Address_Light_Of_Room (RoomID, LightID, SubNetID, DeviceID, Channel, LightLevel,"
            " RunTimeOfON, RunTimeOfOff, IconID, OrderID, CanDimming) values (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, "
            "?)",
            {l.room, l.id, l.subnet, l.device, l.channel, l.level, l.runOn, l.runOff,
             l.order ? l.order : l.id, l.dim ? 1 : 0});
    }
    int StoredLevel(int room, int light) {
        QSqlQuery q(data::SharedDatabase.PanelConnection());
        if (!data::PrepareExec(q, "select LightLevel from Address_Light_Of_Room where RoomID=? and LightID=?",
                               {room, light}) ||
            !q.next())
            return -1;
        return q.value(0).toInt();
    }

    busdev::Dimmer& Dimmer(uint8_t device, int channels) {
        return sim->Add<busdev::Dimmer>(kSubnet, device, channels);
    }
    void StartDevices() { ASSERT_TRUE(sim->Start()); }

    // Creates the page for a room as the home page does, and shows it as the
    // active window (not modally: the test drives it).
    void Open(int roomID) {
        page = std::make_unique<TfrmZoneControl>();
        page->ShowRoom(roomID);
        page->setWindowState(Qt::WindowNoState);
        page->show();
        page->setGeometry(0, 0, 1024, 768);
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    }

    // The frames the panel sent with an operation code.
    std::vector<busdev::Received> Sent(uint16_t op) const {
        std::vector<busdev::Received> out;
        for (const auto& r : sim->Journal())
            if (r.op == op) out.push_back(r);
        return out;
    }
    // Returns once every frame the panel sent so far has reached the
    // simulator: frames of one socket arrive in order, so a marker frame sent
    // now arrives after them. Checks that something was not sent need no wait.
    void Flush() {
        constexpr uint16_t kMarker = 0x7FFE; // an operation no device answers
        const size_t before = Sent(kMarker).size();
        pblSendBUF(std::vector<uint8_t>{}, kMarker, 0xFE, 0xFE);
        ASSERT_TRUE(sim->WaitForJournal(
            [&](const auto& journal) {
                return size_t(std::count_if(journal.begin(), journal.end(), [](const busdev::Received& r) {
                           return r.op == kMarker;
                       })) > before;
            },
            5000));
    }
    // Processes events until the condition holds (replies are dispatched meanwhile).
    static bool Until(const std::function<bool()>& done, int ms = 3000) { return bus::WaitUntil(done, ms); }

    void Click(QWidget* w, QPoint at = {}) {
        ASSERT_FALSE(w->isHidden()) << w->objectName().toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
    }
    QString Level(int tile) const { return page->lblLevel[size_t(tile)]->text(); }
    bool IconOn(int tile) const { return Looks(page->imgLight[size_t(tile)]->Picture(), kOnColour); }
    bool IconOff(int tile) const { return Looks(page->imgLight[size_t(tile)]->Picture(), kOffColour); }

    QTemporaryDir dir_;
    QString savedRoot_;
    bus::RequestTiming savedTiming_;
    uint16_t port_ = 0;
    QStringList dbErrors;
    std::unique_ptr<busdev::Simulator> sim;
    std::unique_ptr<TfrmZoneControl> page;
    std::unique_ptr<QWidget> other;
};

} // namespace zonetest
