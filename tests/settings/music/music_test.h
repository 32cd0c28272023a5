// The fixture of the music settings' tests: the settings fixture with the
// music settings registered, the shipped music databases (made by the build)
// in the data root, and a small music configuration: zones 1-2, sources 1-2,
// command rows in each of the six command-row tables.
#pragma once

#include "../settings_test.h"
#include "tests/support/build_paths.h"

#include "core/ui/language_files.h"
#include "settings/music/music_backup.h"
#include "settings/music/music_pages.h"

#include <QDir>
#include <QFile>

namespace musictest {

class MusicTest : public settingstest::SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        RegisterMusicSettingsPages(registry);
        ShipFile(settings::music::kBlankMusicDatabase, "Blank.db");
        ShipFile(settings::music::kNuvoMusicDatabase,
                 "Music settings of Pexo/Music settings of Pexo(6 Zones).db");
        SqlAll({"delete from Macro_Music_Zone_Define", "delete from Define_Source_of_music",
                "insert into Macro_Music_Zone_Define (ZoneID, Remark) values (1, 'Lounge'), (2, 'Kitchen')",
                "insert into Define_Source_of_music (SourceID) values (1), (2)"});
        SetName("MacroMusic_ZoneName", "00001", "Lounge");
        SetName("MacroMusic_ZoneName", "00002", "Kitchen");
        SetName("MusicButton1To6", "00001", "Radio");
        SetName("MusicButton1To6", "00002", "CD");
        AddCommandRows("Macro_Music_Zone_Source", {"ZoneID", "TypeID"}, {1, 1},
                       {{1, 75, 9, 1}, {1, 75, 9, 2}});
        AddCommandRows("Macro_Music_Zone_Source", {"ZoneID", "TypeID"}, {2, 2}, {{1, 75, 9, 32}});
        AddCommandRows("Macro_Music_Zone_Volume", {"ZoneID", "TypeID"}, {1, 1}, {{1, 75, 9, 7}});
        AddCommandRows("Macro_Music_Play_Control", {"ZoneID", "TypeID"}, {1, 3}, {{1, 75, 9, 15}});
        AddCommandRows("Macro_Music_AllonOff", {"TypeID"}, {1}, {{1, 75, 9, 181}});
        AddCommandRows("Macro_Music_Read_Zone_Status", {"ZoneID"}, {1}, {{1, 75, 9, 16}});
        AddCommandRows("Macro_Music_Read_Source_Status", {"SourceID"}, {2}, {{1, 75, 9, 192, 0, 0, 40}});
        Sql("update Macro_Music_Zone_Source set Remark=? where ObjectID=2",
            {QStringLiteral("it's \"quoted\"")});
    }

    // The shipped file made by the build, copied to its place in the data root.
    void ShipFile(const char* relative, const char* built) {
        const QString target = Path(QString::fromLatin1(relative));
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(
            QFile::copy(support::BuildPath(MUSIC_ASSET_DIR) + "/" + QString::fromLatin1(built), target))
            << relative;
    }

    // Every row of the ten music tables, all columns, table by table.
    QStringList MusicContent() {
        QStringList all;
        for (const settings::music::MusicTable& table : settings::music::MusicTables())
            for (const QString& row : SelectRows(table.name, table.columns.join(QLatin1Char(',')),
                                                 table.columns.join(QLatin1Char(','))))
                all << table.name + QLatin1Char(':') + row;
        return all;
    }

    // The rows' addresses of the six command-row tables: "table:subnet/device" once per distinct pair.
    QStringList Addresses() {
        QStringList all;
        for (const char* table :
             {"Macro_Music_AllonOff", "Macro_Music_Play_Control", "Macro_Music_Read_Source_Status",
              "Macro_Music_Read_Zone_Status", "Macro_Music_Zone_Source", "Macro_Music_Zone_Volume"})
            for (const QString& row : SelectRows(QString::fromLatin1(table), "distinct SubNetID, DeviceID"))
                all << QString::fromLatin1(table) + QLatin1Char(':') + row;
        return all;
    }
};

} // namespace musictest
