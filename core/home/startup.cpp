#include "startup.h"

#include "core/bus/bus_state.h"
#include "core/bus/socket.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/database_check.h"
#include "core/data/failure_note.h"
#include "core/data/files_with_rows.h"
#include "core/data/records.h"
#include "core/data/root_lock.h"
#include "core/data/schema.h"
#include "core/home/home_log.h"
#include "core/home/startup_files.h"
#include "core/ui/language_files.h"
#include "core/ui/notifier.h"
#include "core/ui/pictures.h"
#include "core/ui/startup_trace.h"
#include "core/ui/ui_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace home {

namespace {

QSqlDatabase PanelDb() { return QSqlDatabase::database(QStringLiteral("PanelConnection"), false); }

// Runs a fixed statement on the panel database; the query is active on
// success, and a failure is logged.
QSqlQuery Select(const QString& sql) {
    QSqlQuery q(PanelDb());
    if (!q.exec(sql)) qCWarning(lcHome) << sql << q.lastError().text();
    return q;
}

std::optional<int> ToInt(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// The first column of the first row as trimmed text; empty when there is
// none, nullopt when it cannot be read (logged unless quiet).
std::optional<QString> ReadFirstValue(const QString& sql, bool quiet = false) {
    QSqlQuery q(PanelDb());
    if (!q.exec(sql)) {
        if (!quiet) qCWarning(lcHome) << sql << q.lastError().text();
        return std::nullopt;
    }
    if (q.next()) return q.value(0).toString().trimmed();
    if (q.lastError().isValid()) {
        if (!quiet) qCWarning(lcHome) << sql << q.lastError().text();
        return std::nullopt;
    }
    return QString();
}

// The same, a value that cannot be read being empty: for a setting read
// only, which then keeps its default.
QString FirstValue(const QString& sql) {
    return ReadFirstValue(sql).value_or(QString());
}

// The skin in use as stored: 0 to 9, 0 for anything else; nullopt when it
// cannot be read.
std::optional<int> StoredSkinNumber(bool quiet) {
    const std::optional<QString> text = ReadFirstValue(QStringLiteral("select SkinID from SkinUsing"), quiet);
    if (!text) return std::nullopt;
    const auto skin = ToInt(*text);
    // Skins are the folders ScreenPic0..ScreenPic9.
    return skin && *skin >= 0 && *skin <= 9 ? *skin : 0;
}

// Creates a missing start-up file and returns the file to read. One that
// cannot be written is logged and noted in unwritten (which file and why); it
// is read as the missing file it is, so every setting takes its default.
QString EnsureStartupFile(const char* relative, const QByteArray& content, QStringList* unwritten) {
    const QString wanted = data::RootPath(QString::fromLatin1(relative));
    QString error;
    const QString path = EnsureIniFile(wanted, content, &error);
    if (!path.isEmpty()) return path;
    qCWarning(lcHome).noquote() << "start-up:" << error;
    if (unwritten) *unwritten << error;
    return wanted;
}

}  // namespace

QString UnwrittenStartupFilesMessage(const QStringList& unwritten) {
    return QStringLiteral("The panel could not write its start-up files (is the disk full?) and goes on with "
                          "their default settings:\n") +
           unwritten.join(QLatin1Char('\n'));
}

void CreateIconFolders() {
    for (const char* folder : {"Database/My Icons", "Database/My Icons/Appliance", "Database/My Icons/Macro buttons",
                               "Database/My Icons/Rooms", "Database/My Icons/Security Alarm"}) {
        const QString path = data::RootPath(QString::fromLatin1(folder));
        if (!QDir(path).exists() && !QDir().mkpath(path)) qCWarning(lcHome) << "cannot create" << path;
    }
}

QString MissingDatabaseMessage(const QString& path, const QString& why, data::Remedy remedy) {
    // Where there is none, the command makes every database of the panel
    // that is missing; one that is there is replaced by name.
    return data::WithRemedy(QStringLiteral("No panel database at %1 (%2).").arg(data::ShownPath(path), why),
                            remedy, path, remedy != data::Remedy::Make);
}

QString PanelDatabasePath() {
    return data::RootPath(QStringLiteral("Database/DB.db"));
}

std::unique_ptr<data::DatabaseCheck> StartPanelDatabaseCheck() {
    const QString path = PanelDatabasePath();
    if (!QFileInfo(path).isFile()) return nullptr;
    return std::make_unique<data::DatabaseCheck>(path, data::SchemaKind::Panel);
}

DatabaseOpen OpenPanelDatabase(std::unique_ptr<data::DatabaseCheck> started,
                               const std::function<void()>& meanwhile) {
    const QString path = PanelDatabasePath();
    const data::StartupOpen opened = data::OpenAtStart(
        path, data::SchemaKind::Panel,
        [&path](data::OpenFailure* failure) {
            return data::OpenDatabase(path, data::OpenCheck::Probe, failure);
        },
        [] { data::CloseDatabase(); }, std::move(started), meanwhile);
    using Verdict = data::DatabaseCheck::Verdict;
    switch (opened.outcome) {
    case data::StartupOpen::Opened:
        return DatabaseOpen::Opened;
    case data::StartupOpen::Missing:
        ui::ShowStartupRefusal(
            MissingDatabaseMessage(path, QStringLiteral("the file does not exist"), opened.remedy));
        return DatabaseOpen::Refused;
    case data::StartupOpen::RootNotWritable:
        ui::ShowStartupRefusal(opened.message);
        return DatabaseOpen::RootNotWritable;
    case data::StartupOpen::Refused:
        break;
    }
    if (opened.verdict.problem != Verdict::MissingTables) {
        ui::ShowStartupRefusal(data::WithRemedy(opened.message, opened.remedy, path));
        return DatabaseOpen::Refused;
    }
    const QStringList& missing = opened.verdict.missing;
    const QString why =
        missing.size() == opened.verdict.baseTables
            ? QStringLiteral("the file holds none of the panel's tables")
        : missing.size() == 1
            ? QStringLiteral("the table %1 is missing").arg(missing.first())
            : QStringLiteral("the tables %1 are missing").arg(missing.join(QStringLiteral(", ")));
    ui::ShowStartupRefusal(MissingDatabaseMessage(path, why, opened.remedy));
    return DatabaseOpen::Refused;
}

DatabaseOpen OpenVideoDatabase() {
    const QString path = data::RootPath(QStringLiteral("Database/Video/Video.db"));
    const data::StartupOpen opened = data::OpenAtStart(
        path, data::SchemaKind::Media,
        [&path](data::OpenFailure* failure) {
            return data::OpenMediaDatabase(path, data::OpenCheck::Probe, failure);
        },
        [] { data::CloseMediaDatabase(); });
    if (opened.outcome == data::StartupOpen::Opened) return DatabaseOpen::Opened;
    if (opened.outcome == data::StartupOpen::RootNotWritable) {
        ui::ShowStartupRefusal(opened.message);
        return DatabaseOpen::RootNotWritable;
    }
    // The tool takes the panel's lock for this database too: it refuses
    // while the panel runs, which the box says before its command.
    ui::ShowStartupRefusal(data::WithRemedy(
        opened.message + QStringLiteral(" The panel goes on without its media library. To mend it, close the "
                                        "panel first (the command below refuses while the panel runs), run "
                                        "the command, then start the panel again."),
        opened.remedy, path));
    return DatabaseOpen::Refused;
}

std::vector<data::RecordedSaves> CutOffSaveFolders() {
    std::vector<data::SaveFolder> panel{{data::RootPath(QStringLiteral("Database/Config")), {}, {}}};
    // Uploaded pictures (every skin's and the installer's icons), alarm
    // sounds, voice messages (a delete removes one) and the playlist cache
    // (a zone's delete removes its files).
    for (int skin = 0; skin <= 9; ++skin)
        for (const char* icons :
             {"ByZone/Zone", "ByMacro/MacroButtons", "ByMacro/Security", "ByMacro/Appliance"})
            panel.push_back(
                {data::RootPath(QStringLiteral("ScreenPic%1/").arg(skin) + QLatin1String(icons)), {}, {}});
    for (const char* folder : {"Database/My Icons/Rooms", "Database/My Icons/Macro buttons",
                               "Database/My Icons/Security Alarm", "wav"})
        panel.push_back({data::RootPath(QLatin1String(folder)), {}, {}});
    panel.push_back({data::RootPath(QStringLiteral("Message")), QStringLiteral("*.wav"), {}});
    panel.push_back({data::RootPath(QStringLiteral("Melvane Cache")), QStringLiteral("*.txt"), {}});
    // The media library's pictures (Video/pic: thousands after an import),
    // where imports of earlier versions wrote each picture as
    // ".picture-XXXXXX" and renamed it: one cut off left it there.
    const std::vector<data::SaveFolder> media{
        {data::RootPath(QStringLiteral("Video/pic")), {}, QByteArrayLiteral(".picture-")}};
    return {{data::SharedDatabase.PanelConnection(), panel}, {data::SharedDatabase.MediaConnection(), media}};
}

data::CutOffFiles FinishCutOffSaves() {
    const data::UnwatchedStep startUp; // what cannot be finished is said here
    // Both databases' records are finished before the folders are cleaned
    // of what no record names: a picture a committed import prepared in
    // Video/pic is put in place from the media database's record, not
    // taken for a leftover; and a database that is not open leaves its
    // folders as they are.
    const data::CutOffFiles found = data::FinishCutOffFiles(CutOffSaveFolders());
    if (!found.placed.isEmpty()) {
        LanguageFiles.TextIni.Reload();
        LanguageFiles.NamesIni.Reload();
    }
    if (!found.problems.isEmpty()) ui::ShowError(data::CutOffSavesMessage(found));
    return found;
}

RootLock LockDataRoot(QString* problem) {
    const QString path = data::RootPath(QStringLiteral("tessaro.lock"));
    // A lock file that cannot be created is no lock held by anybody.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        if (problem)
            *problem = QStringLiteral("The data root %1 is not writable: cannot create %2 (%3).")
                           .arg(data::DataRoot(), data::ShownPath(path),
                                QString::fromLocal8Bit(std::strerror(error)));
        return RootLock::NotWritable;
    }
    ::close(fd);
    if (bus::AcquireInstanceLock(path)) return RootLock::Taken;
    const std::optional<data::LockHolder> holder = data::FindLockHolder(path);
    // Taken already by this process (a start run again on the same root).
    if (holder && holder->pid == QCoreApplication::applicationPid()) return RootLock::Taken;
    return holder && holder->program == QLatin1String(data::kMakeToolName) ? RootLock::HeldByMakeTool
                                                                           : RootLock::HeldByAnother;
}

QString RootLockRefusal(RootLock lock, const QString& problem) {
    const QString root = QDir::toNativeSeparators(data::DataRoot());
    switch (lock) {
    case RootLock::Taken:
        return {};
    case RootLock::HeldByAnother:
        return ui::LangText(QStringLiteral("MSG_New"), QStringLiteral("AnotherCopy"),
                            QStringLiteral("Another copy of the panel runs on this data root (%1)."))
            .arg(root);
    case RootLock::HeldByMakeTool:
        return ui::LangText(
                   QStringLiteral("MSG_New"), QStringLiteral("MakeToolRuns"),
                   QStringLiteral("tessaro-mkdb is making the databases of this data root (%1). Wait "
                                  "for it to end (or close it), then start the panel again."))
            .arg(root);
    case RootLock::NotWritable:
        return problem;
    }
    return problem;
}

void LoadCursorSetting(QStringList* unwritten) {
    const QString path = EnsureStartupFile(kCursorIni, DefaultCursorIni(), unwritten);
    const ui::IniFile ini(path);
    if (const auto v = ToInt(ini.ReadString(QStringLiteral("Cursor"), QStringLiteral("ShowCursor"), QStringLiteral("1"))))
        SkinState.CursorValue = *v == 0 ? -1 : 0;
}

void LoadIntercomSettings(QStringList* unwritten) {
    IntercomSettings = TIntercomSettings();
    const QString path = EnsureStartupFile(kIntercomIni, DefaultIntercomIni(), unwritten);
    LanguageFiles.IntercomIni = ui::IniFile(path);
    const ui::IniFile& ini = LanguageFiles.IntercomIni;
    IntercomSettings.LocalDeviceNo = ini.ReadString(QStringLiteral("InsideIntercom"), QStringLiteral("LocalDeviceNo"));
    IntercomSettings.OutsideIP = ini.ReadString(QStringLiteral("OutsideIntercom"), QStringLiteral("IP"));
    IntercomSettings.OutsideDeviceNo = ini.ReadString(QStringLiteral("OutsideIntercom"), QStringLiteral("DeviceNo"));
    const auto enable = ToInt(ini.ReadString(QStringLiteral("Enable"), QStringLiteral("Enable"), QStringLiteral("0")));
    IntercomSettings.IntercomEnabled = enable == 1 ? 1 : 0;
}

void LoadMusicAndGenerationSettings(QStringList* unwritten) {
    LanguageFiles.AudioIni = ui::IniFile(EnsureStartupFile(kAudioIni, DefaultAudioIni(), unwritten));
    const auto music = ToInt(LanguageFiles.AudioIni.ReadString(
        QStringLiteral("MusicSystem"), QStringLiteral("MusicSystem"), QStringLiteral("1")));
    if (!music) qCWarning(lcHome) << "Audio.ini: MusicSystem is not a number; using 1";
    // A value outside a byte selects no music page.
    MusicState.MusicSystem = uint8_t(music ? (*music >= 0 && *music <= 255 ? *music : 0) : 1);

    LanguageFiles.GenerationIni =
        ui::IniFile(EnsureStartupFile(kGenerationIni, DefaultGenerationIni(), unwritten));
    const auto generation = ToInt(LanguageFiles.GenerationIni.ReadString(
        QStringLiteral("Generation"), QStringLiteral("Generation"), QStringLiteral("4")));
    if (!generation) qCWarning(lcHome) << "Generation.ini: Generation is not a number; using 4";
    MusicState.Generation = uint8_t(generation ? std::clamp(*generation, 0, 255) : 4);
}

int32_t ParseTColorText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    int32_t v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = int32_t(t.mid(1).toUInt(&ok, 16));
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = int32_t(t.mid(2).toUInt(&ok, 16));
    else
        v = t.toInt(&ok);
    return ok ? v : 0;
}

int32_t ReadSkinBackgroundColor(int skinID) {
    QSqlQuery q(PanelDb());
    q.prepare(QStringLiteral("select BackgroundColor from SkinDefine where SkinID=?"));
    q.addBindValue(skinID);
    if (!q.exec()) {
        qCWarning(lcHome) << "SkinDefine:" << q.lastError().text();
        return 0;
    }
    return q.next() ? ParseTColorText(q.value(0).toString()) : 0;
}

int ReadSkinNumber() {
    return StoredSkinNumber(false).value_or(0);
}

std::future<void> PrefetchHomeBackground(QSize shown) {
    // Read while the database's checks run, before a refusal: a database that
    // cannot say its skin (an empty one, say) gets no picture decoded ahead,
    // and nothing said here; the refusal says why.
    const std::optional<int> skin = StoredSkinNumber(true);
    if (!skin) return {};
    const QString file =
        data::RootPath(QStringLiteral("ScreenPic%1/PublicPic/Background/background.jpg").arg(*skin));
    if (!QFileInfo(file).isFile() || shown.isEmpty()) return {};
    return std::async(std::launch::async, [file, shown] {
        ui::StartupMark("background decode starts");
        ui::LoadPictureShownAt(file, shown);
        ui::StartupMark("background decoded");
    });
}

void LoadSkinColor() {
    SkinState.SkinNumber = uint8_t(ReadSkinNumber());
    SkinState.BackgroundColor = ReadSkinBackgroundColor(SkinState.SkinNumber);
}

std::optional<uint8_t> DimmerStepFromAddLevel(const QString& text) {
    if (text.trimmed().isEmpty()) return uint8_t(1);
    const auto v = ToInt(text);
    if (!v) return std::nullopt;
    const auto step = uint8_t(uint32_t(*v) & 0xFF);
    return step == 0 || step >= 100 ? uint8_t(10) : step;
}

void LoadDimmerStep() {
    if (const auto step = DimmerStepFromAddLevel(FirstValue(QStringLiteral("select AddLevel from AddLevel_define"))))
        SkinState.DimmerStep = *step;
}

void LoadCommandTypes() {
    QSqlQuery q = Select(QStringLiteral("select ID from Define_Command_Type order by ID"));
    std::vector<TControlType> list;
    while (q.isActive() && q.next()) {
        const int id = q.value(0).toInt();
        list.push_back({id, ui::LangText(QStringLiteral("ControlType"), QString::number(id))});
    }
    if (!list.empty()) DefinitionLists.ControlTypes = std::move(list);
}

void LoadCurtainStatusList() {
    QSqlQuery q = Select(QStringLiteral("select ID from Define_Curtain_Status order by ID"));
    std::vector<TDefineNote> list;
    while (q.isActive() && q.next()) {
        const int id = q.value(0).toInt();
        list.push_back({id, ui::LangText(QStringLiteral("Curtain_Stauts"), QString::number(id))});
    }
    if (!list.empty()) DefinitionLists.CurtainStatuses = std::move(list);
}

void LoadAlarmTypes() {
    QSqlQuery q = Select(QStringLiteral("select ID, Value from Macro_Security_define_Alarm_Type_Running order by ID"));
    if (!q.isActive()) return;
    std::vector<TSecurityAlarmType> list;
    while (q.next()) {
        const int id = q.value(0).toInt();
        list.push_back({id, ui::LangText(QStringLiteral("security_alarm_type_define"), QString::number(id)),
                        q.value(1).toInt()});
    }
    DefinitionLists.SecurityAlarmTypes = std::move(list);
}

void LoadDateFormat() {
    QSqlQuery q = Select(QStringLiteral("select FirstPart, MiddlePart, LastPart, DateSeparator from Define_Date_Format"));
    QString p1, p2, p3, separator;
    if (q.isActive() && q.next()) {
        p1 = q.value(0).toString().trimmed().toLower();
        p2 = q.value(1).toString().trimmed().toLower();
        p3 = q.value(2).toString().trimmed().toLower();
        separator = q.value(3).toString();
    }
    if (p1.isEmpty() || p2.isEmpty() || p3.isEmpty()) {
        p1 = QStringLiteral("d");
        p2 = QStringLiteral("m");
        p3 = QStringLiteral("y");
    }
    if (separator.isEmpty()) separator = QStringLiteral("/");
    DefinitionLists.DatePart1 = p1;
    DefinitionLists.DatePart2 = p2;
    DefinitionLists.DatePart3 = p3;
    DefinitionLists.DateSeparator = separator;
}

LocalAddressChoice ChooseLocalAddress(const QString& stored, const std::array<QString, 5>& addresses) {
    for (const QString& entry : addresses) {
        const QString t = entry.trimmed();
        if (!t.isEmpty() && t == stored) return {entry, false};
    }
    // Nothing matched: the first entry, stored only when there is one.
    return {addresses[0], !addresses[0].trimmed().isEmpty()};
}

QString LoadLocalAddress() {
    // A stored address that cannot be read now is not replaced: the panel
    // takes the computer's first address for this run only.
    const std::optional<QString> stored = ReadFirstValue(QStringLiteral("select LocalIP from LocalIP"));
    PanelNetwork.LocalAddresses = {};
    GetLocalIP(GetComputerNameText());
    const LocalAddressChoice choice =
        ChooseLocalAddress(stored.value_or(QString()), PanelNetwork.LocalAddresses);
    if (choice.writeBack && stored) {
        QSqlQuery q(PanelDb());
        q.prepare(QStringLiteral("update LocalIP set LocalIP=?"));
        q.addBindValue(choice.address.trimmed());
        if (!q.exec()) qCWarning(lcHome) << "LocalIP:" << q.lastError().text();
    }
    PanelNetwork.PanelIPText = choice.address;
    const QStringList octets = choice.address.trimmed().split(QLatin1Char('.'));
    if (octets.size() == 4) {
        for (int i = 0; i < 4; ++i) PanelNetwork.PanelIP[size_t(i)] = uint8_t(octets[i].toUInt());
    }
    return choice.address;
}

void LoadSoftwareSubnet() {
    // An empty value is set to 1 in the database; one that cannot be read is
    // left as it is, and this run uses 1.
    const std::optional<QString> stored =
        ReadFirstValue(QStringLiteral("select SubNetID from SubNetIDOfSoftware"));
    QString text = stored.value_or(QStringLiteral("1"));
    if (stored && text.isEmpty()) {
        text = QStringLiteral("1");
        QSqlQuery q(PanelDb());
        if (!q.exec(QStringLiteral("update SubNetIDOfSoftware set SubNetID=1")))
            qCWarning(lcHome) << "SubNetIDOfSoftware:" << q.lastError().text();
    }
    const auto v = ToInt(text);
    // A subnet is one byte, 255 meaning everyone; anything else falls back to 1.
    if (v && *v >= 0 && *v <= 254)
        PanelNetwork.PanelSubnet = uint8_t(*v);
    else {
        qCWarning(lcHome) << "SubNetIDOfSoftware holds" << text << "; using subnet 1";
        PanelNetwork.PanelSubnet = 1;
    }
}

}  // namespace home
