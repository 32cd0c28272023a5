// Fuzz target: the video page's search and letter listing with the input as
// the typed text. Nothing may crash, the statement never fails whatever the
// text holds (quotes, LIKE wildcards, the escape character), and an item
// named exactly as typed is always found.
#include "media/video/video_browser_store.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstddef>
#include <cstdint>

namespace {

QSqlDatabase Library() {
    static const QSqlDatabase db = [] {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz"));
        d.setDatabaseName(QStringLiteral(":memory:"));
        d.open();
        QSqlQuery q(d);
        q.exec(
            "create table Video_Info(VideoID INTEGER PRIMARY KEY, TypeID INTEGER DEFAULT 0, VideoName TEXT, "
            "StartLetter TEXT, StartName1 TEXT, StartName2 TEXT, StartName3 TEXT, Director TEXT, Awards "
            "TEXT, "
            "SubTitle TEXT, CategoryID INTEGER DEFAULT 0)");
        q.exec("create table OnlineTV_Info(ID INTEGER PRIMARY KEY, TVName TEXT, StartLetter TEXT, URL TEXT, "
               "CategoryID INTEGER DEFAULT 0)");
        q.exec("insert into Video_Info(VideoName,StartLetter) values('Plain','P')");
        q.exec("insert into OnlineTV_Info(TVName,StartLetter) values('News','N')");
        return d;
    }();
    return db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_video_search";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const QSqlDatabase db = Library();
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(bytes), int(size));
    text.remove(QChar(0)); // a typed text holds no NUL
    if (text.isEmpty()) return 0;
    // The first character as a letter (both halves of a surrogate pair).
    const QString first = text.left(text.at(0).isHighSurrogate() ? 2 : 1);
    QSqlQuery q(db);
    q.prepare("insert into Video_Info(VideoID,VideoName,StartLetter) values(1000,?,?)");
    q.addBindValue(text);
    q.addBindValue(first);
    q.exec();
    q.prepare("insert into OnlineTV_Info(ID,TVName,StartLetter) values(1000,?,?)");
    q.addBindValue(text);
    q.addBindValue(first);
    q.exec();
    for (media::Kind kind : {media::Kind::Video, media::Kind::OnlineTV}) {
        const media::ListResult found =
            media::ListItems(db, kind, media::ListMode::Search, 1, {text, {}}, {}, false);
        if (!found.Ok || found.Total < 1) __builtin_trap();
        for (bool byName : {true, false}) {
            const media::ListResult letter =
                media::ListItems(db, kind, media::ListMode::Letter, 1, {}, first, byName);
            if (!letter.Ok || letter.Total < 1) __builtin_trap();
        }
    }
    q.exec("delete from Video_Info where VideoID=1000");
    q.exec("delete from OnlineTV_Info where ID=1000");
    return 0;
}
