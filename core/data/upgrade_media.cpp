// The media database's steps of the upgrade.
#include "upgrade.h"

#include "upgrade_steps.h"

namespace data {

using namespace upgrade_steps;

// ---- Media steps -------------------------------------------------------------------

bool UpgradeMusicLibrary() {
    // Each step runs through RunStep on the media connection. RunStep returns false without
    // touching the database when that connection is closed or was found unreadable. A failing
    // statement rolls back all three tables together, so a later run starts again with none of
    // them.
    return RunStep(Media(), "UpgradeMusicLibrary", [](Step& s) {
        // createTable runs the CREATE only when the table is missing, so running the upgrade a
        // second time changes nothing here.
        s.createTable(
            QStringLiteral("Music_Category_def"),
            QStringLiteral("create table Music_Category_def(ID INTEGER,Remark VARCHAR(50) COLLATE NOCASE "
                           "NULL,primary key(ID))"));
        s.createTable(QStringLiteral("Music_Category_RS"),
                      QStringLiteral("create table Music_Category_RS(ParentID INTEGER,CategoryID INTEGER,"
                                     "primary key(ParentID,CategoryID))"));
        s.createTable(
            QStringLiteral("Music_Info"),
            QStringLiteral("create table Music_Info(ID INTEGER,MusicName VARCHAR(50) COLLATE NOCASE NULL,"
                           "StartLetter VARCHAR(1) COLLATE NOCASE NULL,Singer1 VARCHAR(50) COLLATE NOCASE "
                           "NULL,Singer2 VARCHAR(50) COLLATE NOCASE NULL,Singer3 VARCHAR(50) COLLATE NOCASE "
                           "NULL,MusicTime VARCHAR(30) COLLATE NOCASE NULL,CategoryID INTEGER,"
                           "URL TEXT COLLATE NOCASE,OrderID INTEGER,primary key(ID))"));
    });
}

bool UpgradeMediaLibrary() {
    // hasField guards each column addition and createTable guards each new table, so each part is
    // applied only once. Seed rows are written only when their table was created in this same run,
    // never into a table that already existed.
    return RunStep(Media(), "UpgradeMediaLibrary", [](Step& s) {
        const QString videos = QStringLiteral("Video_Info");
        if (!s.hasField(videos, QStringLiteral("TypeID"))) {
            // Because the column is NOT NULL, it needs the DEFAULT so that the rows already in
            // Video_Info get a value.
            s.exec(QStringLiteral("alter table Video_Info add TypeID INTEGER DEFAULT 0 NOT NULL"));
            s.exec(QStringLiteral("update Video_Info set TypeID=0"));
        }
        if (s.createTable(
                QStringLiteral("OnlineTV_Category_def"),
                QStringLiteral("create table OnlineTV_Category_def(ID INTEGER,Remark VARCHAR(50) COLLATE "
                               "NOCASE NOT NULL,LayerID INTEGER DEFAULT 0 NOT NULL,primary key(ID))")))
            // Created with its folder depth already in place: folder 7 lies
            // directly under the root.
            s.exec(QStringLiteral("insert into OnlineTV_Category_def(ID,Remark,LayerID) values (?,?,?)"),
                   {7, QStringLiteral("Online TV"), 1});
        if (s.createTable(
                QStringLiteral("OnlineTV_Category_RS"),
                QStringLiteral("create table OnlineTV_Category_RS(ParentID INTEGER,CategoryID INTEGER,"
                               "primary key(ParentID,CategoryID))"))) {
            // The link between the root 0 and folder 7 is stored in both directions, as 0 over 7
            // and as 7 over 0.
            s.exec(QStringLiteral("insert into OnlineTV_Category_RS(ParentID,CategoryID) values (0,7)"));
            s.exec(QStringLiteral("insert into OnlineTV_Category_RS(ParentID,CategoryID) values (7,0)"));
        }
        if (s.createTable(
                QStringLiteral("OnlineTV_Info"),
                QStringLiteral("create table OnlineTV_Info(ID INTEGER,TVName VARCHAR(50) COLLATE NOCASE NOT "
                               "NULL,StartLetter VARCHAR(1) COLLATE NOCASE NOT NULL,URL TEXT COLLATE NOCASE,"
                               "CategoryID INTEGER,primary key(ID))"))) {
            // Stream addresses are set by the installation.
            const std::pair<const char*, const char*> channels[] = {
                {"Jordan Arabic TV", "J"}, {"German", "G"}, {"Greek", "G"}, {"French", "F"}};
            // Channel ids count up from 2 in list order, so the four rows get ids 2, 3, 4 and 5.
            // All four go in folder 7 with a null URL.
            int id = 2;
            for (const auto& [name, letter] : channels)
                s.exec(QStringLiteral("insert into OnlineTV_Info(ID,TVName,StartLetter,URL,CategoryID) "
                                      "values (?,?,?,?,7)"),
                       {id++, QString::fromUtf8(name), QString::fromUtf8(letter), QString()});
        }
        if (!s.hasField(videos, QStringLiteral("PicNameOfInfo")))
            s.exec(QStringLiteral("alter table Video_Info add PicNameOfInfo TEXT COLLATE NOCASE NULL"));
        if (s.createTable(
                QStringLiteral("Format_of_video"),
                QStringLiteral("create table Format_of_video(Format VARCHAR(50) COLLATE NOCASE NOT NULL,"
                               "primary key(Format))"))) {
            // Each of the 36 extensions becomes one row. The primary key on Format makes a
            // repeated entry fail the whole step. Comparisons against the column ignore case
            // through COLLATE NOCASE.
            static const char* const kFormats[36] = {
                "3g2",    "3gp", "asf",  "avc",   "avi", "dat", "divx", "dv",   "dv-avi",
                "dvr-ms", "flv", "m4v",  "mjpeg", "mkv", "mov", "mp1",  "mp2",  "mp3",
                "mp4",    "mpa", "mpe",  "mpeg",  "mpg", "ogm", "psp",  "qt",   "ra",
                "ram",    "rm",  "rmvb", "swf",   "ts",  "vob", "wmv",  "xvid", "yuv"};
            for (const char* f : kFormats)
                s.exec(QStringLiteral("insert into Format_of_video(Format) values(?)"),
                       {QString::fromLatin1(f)});
        }
        if (s.createTable(
                QStringLiteral("Format_of_PIC"),
                QStringLiteral("create table Format_of_PIC(Format VARCHAR(50) COLLATE NOCASE NOT NULL,"
                               "primary key(Format))"))) {
            // Picture formats are seeded the same way as the video formats, from a braced list of
            // four extensions.
            for (const char* f : {"bmp", "gif", "jpeg", "jpg"})
                s.exec(QStringLiteral("insert into Format_of_PIC(Format) values(?)"),
                       {QString::fromLatin1(f)});
        }
    });
}

} // namespace data
