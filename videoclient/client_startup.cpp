// The video client's start-up steps, settings and shut-down.
#include "video_client.h"

#include "client_log.h"
#include "core/bus/socket.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/database_check.h"
#include "core/data/failure_note.h"
#include "core/data/file_save.h"
#include "core/data/files_with_rows.h"
#include "core/ui/notifier.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <initializer_list>

namespace videoclient {

namespace {

const QString kIP = QStringLiteral("ip");

// A whole number; "-1" counts as none, as the client's input check has it.
std::optional<int> IntegerText(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v == -1) return std::nullopt;
    return v;
}

// A value of System.ini.
struct Setting {
    QString section, key, value;
};

// Writes the values that change, in one save of the file (each write of an
// ini file is a whole-file save to disk): all of them or none. True when the
// file holds every value afterwards.
bool Store(ui::IniFile& ini, std::initializer_list<Setting> settings) {
    auto holds = [&ini](const Setting& s) {
        return ini.ValueExists(s.section, s.key) && ini.ReadString(s.section, s.key) == s.value;
    };
    if (std::all_of(settings.begin(), settings.end(), holds)) return true;
    ui::IniBatch batch(ini);
    for (const Setting& s : settings)
        if (!holds(s) && !ini.WriteString(s.section, s.key, s.value)) return false;
    return batch.commit();
}

QString PlayModeText(int mode) {
    switch (mode) {
    case 0:
        return QStringLiteral("Repeat off");
    case 1:
        return QStringLiteral("Repeat one ");
    case 2:
        return QStringLiteral("Repeat list");
    default:
        return {};
    }
}

} // namespace

VideoClient::VideoClient(MediaPlayer* player, QObject* parent) : QObject(parent), player_(player) {
    fullscreen_.setInterval(3000);
    connect(&fullscreen_, &QTimer::timeout, this, &VideoClient::FullscreenTimerTimer);
    commandTimer_.setSingleShot(true);
    connect(&commandTimer_, &QTimer::timeout, this, &VideoClient::SendNextCommand);
    connect(player_, &MediaPlayer::StateChanged, this, &VideoClient::OnPlayerState);
    connect(player_, &MediaPlayer::EndOfFile, this, &VideoClient::OnEndOfFile);
    connect(player_, &MediaPlayer::CannotPlay, this, &VideoClient::OnCannotPlay);
}

VideoClient::~VideoClient() {
    bus_.Close();
    db_ = QSqlDatabase();
    if (QSqlDatabase::contains(kConnection)) QSqlDatabase::database(kConnection, false).close();
}

bool VideoClient::OpenDatabase() {
    const QString path = data::RootPath(QStringLiteral("config/DB.db"));
    const QString connection = QString::fromLatin1(kConnection);
    // Checked as the panel checks its own: a missing, damaged, empty or
    // foreign file is refused before anything is written into it, with the
    // command that makes it (anew, the old file kept aside).
    const data::StartupOpen opened = data::OpenAtStart(
        path, data::SchemaKind::VideoClient,
        [&](data::OpenFailure* failure) {
            return data::OpenConnection(connection, path, data::OpenCheck::Probe, failure);
        },
        [&connection] { QSqlDatabase::database(connection, false).close(); });
    if (opened.outcome != data::StartupOpen::Opened) {
        ui::ShowStartupRefusal(
            data::WithRemedy(opened.message + QStringLiteral("(TfrmMain.OpenCnn)"), opened.remedy, path));
        return false;
    }
    db_ = QSqlDatabase::database(kConnection, false);
    return true;
}

void VideoClient::FinishCutOffSaves() {
    const data::UnwatchedStep startUp; // a record that cannot be finished is said here
    const data::CutOffFiles found = data::FinishCutOffFiles(db_, {data::RootPath(QStringLiteral("Config"))});
    if (!found.problems.isEmpty()) ui::ShowError(data::CutOffSavesMessage(found));
}

void VideoClient::OpenIniFiles() {
    const data::UnwatchedStep startUp; // a file that cannot be made is said here
    auto open = [](const char* relative, bool create) {
        const QString path = data::RootPath(QString::fromLatin1(relative));
        QString error;
        if (create && !QFile::exists(path) && !data::SaveFile(path, {}, &error))
            ui::ShowError(QStringLiteral("The empty list file could not be made: %1").arg(error));
        return ui::IniFile(path);
    };
    systemIni_ = open("Config/System.ini", false);
    videoIni_ = open("Config/Videolist.ini", false);
    onlineTVIni_ = open("Config/OnlineTVList.ini", true);
    musicIni_ = open("Config/MusicList.ini", true);
    videos_.Attach(db_, &videoIni_);
    onlineTV_.Attach(db_, &onlineTVIni_);
}

void VideoClient::CreateOnlineTVTable() {
    // Made only where the database says it has none: one that cannot be read
    // now is left as it is.
    QString why;
    const std::optional<bool> present = data::FindTable(db_, QStringLiteral("OnlineTVListNeeded"), &why);
    if (!present) qCWarning(lcClient).noquote() << "OnlineTVListNeeded cannot be looked for:" << why;
    if (!present || *present) return;
    const data::UnwatchedStep startUp; // a start-up step; a failure is logged
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral(
            "create table OnlineTVListNeeded(ID Integer ,Status byte default 0 not null,primary key(ID))")))
        qCWarning(lcClient) << "OnlineTVListNeeded:" << q.lastError().text();
}

void VideoClient::LoadLists() {
    videos_.Load();
    onlineTV_.Load();
    emit ListChanged(ListKind::Video);
    emit ListChanged(ListKind::OnlineTV);
}

bool VideoClient::LoadAddressSettings() {
    ui::IniFile& ini = systemIni_;
    auto byteOf = [&ini](const QString& section) {
        const auto v = IntegerText(ini.ReadString(section, section, QStringLiteral("0")));
        if (!v) qCWarning(lcClient) << "System.ini:" << section << "is not a number; using 0";
        return uint8_t(v.value_or(0) & 0xFF);
    };
    bus_.subnet = byteOf(QStringLiteral("SubnetID"));
    bus_.device = byteOf(QStringLiteral("DeviceID"));
    const QString configured = ini.ReadString(kIP, kIP);

    const bool mute =
        ini.ReadString(QStringLiteral("IP"), QStringLiteral("MUTE"), QStringLiteral("0")).trimmed() ==
        QLatin1String("1");
    const int volume = std::clamp(
        IntegerText(ini.ReadString(QStringLiteral("IP"), QStringLiteral("VOL"), QStringLiteral("20")))
            .value_or(20),
        0, 100);
    if (mute) {
        player_->SetVolume(volume);
        player_->SetMute(true);
    } else {
        player_->SetMute(false);
        player_->SetVolume(volume);
    }

    auto mode = IntegerText(ini.ReadString(kIP, QStringLiteral("RepeateVideo"), QStringLiteral("2")));
    if (!mode) Store(ini, {{kIP, QStringLiteral("repeate"), QStringLiteral("2")}});
    SetVideoRepeatMode(mode.value_or(2));
    auto music = IntegerText(ini.ReadString(kIP, QStringLiteral("RepeateMusic"), QStringLiteral("2")));
    if (!music) Store(ini, {{kIP, QStringLiteral("RepeateMusic"), QStringLiteral("2")}});
    SetMusicRepeatMode(music.value_or(2));

    // Shares: "\\server\share=/mounted/folder", one per key.
    state_.Mounts.clear();
    for (const QString& share : ini.ReadSection(QStringLiteral("SharedFolders")))
        state_.Mounts.push_back({share, ini.ReadString(QStringLiteral("SharedFolders"), share)});

    const QStringList addresses = bus::LocalAddressList().mid(0, 5);
    QString local;
    for (const QString& a : addresses)
        if (!a.trimmed().isEmpty() && a.trimmed() == configured) local = a.trimmed();
    if (local.isEmpty() && !addresses.isEmpty()) {
        local = addresses.first().trimmed();
        Store(ini, {{kIP, kIP, local}});
    }
    const auto ip = bus::ParseIpv4(local);
    if (!ip) return false;
    state_.LocalIPText = local;
    bus_.SetLocalAddress(*ip);
    ShowStatus(kAddress, QStringLiteral("Subnet ID:%1 Device ID:%2").arg(bus_.subnet).arg(bus_.device));
    ShowStatus(kLocalAddress, QStringLiteral("IP:") + local);
    return true;
}

bool VideoClient::OpenBus() {
    if (!bus_.Open([this](const bus::FrameView& v) { HandleReceivedFrame(v); })) return false;
    // From here on the main thread answers the panel. A statement that finds
    // the database locked by another program fails at once (a send-out is
    // answered 0xF5) instead of waiting for the lock up to the busy timeout,
    // longer than the panel waits for an answer, with reception held up.
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("PRAGMA busy_timeout = 0")))
        qCWarning(lcClient) << "config/DB.db:" << q.lastError().text();
    return true;
}

void VideoClient::StartTimers() {
    ShowStatus(kStateText, QStringLiteral("Normal"));
    EnableFullscreenTimer(true);
}

bool VideoClient::SaveVolumeSettings() {
    const QString ip = QStringLiteral("IP");
    return Store(systemIni_,
                 {{ip, QStringLiteral("MUTE"), player_->Muted() ? QStringLiteral("1") : QStringLiteral("0")},
                  {ip, QStringLiteral("VOL"), QString::number(VolumeByte())}});
}

bool VideoClient::SetClientAddress(uint8_t subnet, uint8_t device) {
    const QString subnetKey = QStringLiteral("SubnetID"), deviceKey = QStringLiteral("DeviceID");
    if (!Store(systemIni_, {{subnetKey, subnetKey, QString::number(subnet)},
                            {deviceKey, deviceKey, QString::number(device)}}))
        return false;
    bus_.subnet = subnet;
    bus_.device = device;
    ShowStatus(kAddress, QStringLiteral("Subnet ID:%1 Device ID:%2").arg(subnet).arg(device));
    return true;
}

bool VideoClient::SetVideoRepeatMode(int mode) {
    state_.VideoRepeatMode = mode;
    // One mode in memory, written to both keys.
    const bool stored = Store(systemIni_, {{kIP, QStringLiteral("RepeateVideo"), QString::number(mode)},
                                           {kIP, QStringLiteral("repeate"), QString::number(mode)}});
    ShowPlayMode();
    emit VideoRepeatModeChanged(mode);
    return stored;
}

bool VideoClient::SetMusicRepeatMode(int mode) {
    state_.MusicRepeatMode = mode;
    const bool stored = Store(systemIni_, {{kIP, QStringLiteral("RepeateMusic"), QString::number(mode)}});
    emit MusicRepeatModeChanged(mode);
    return stored;
}

void VideoClient::EnableFullscreenTimer(bool on) {
    if (on)
        fullscreen_.start();
    else
        fullscreen_.stop();
}

void VideoClient::ShowStatus(int panel, const QString& text) {
    status_[size_t(panel)] = text;
    emit StatusChanged(panel);
    if (panel != kPlayMode) ShowPlayMode();
}

void VideoClient::ShowCurrentItem(uint8_t kind, const QString& name) {
    state_.CurrentKind = kind == bus::sendout::kOnlineTV ? kind : bus::sendout::kVideo;
    ShowStatus(kCurrentItem, QStringLiteral("Current Name:") + name);
}

void VideoClient::ShowPlayMode() {
    status_[kPlayMode] = QStringLiteral("Play mode:") + PlayModeText(state_.VideoRepeatMode);
    emit StatusChanged(kPlayMode);
}

} // namespace videoclient
