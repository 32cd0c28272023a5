/*
 * Test fixture that gives each home-page test its own data root in a temporary folder and resets
 * the program's shared settings, page openers and caches to a known state. SetUp points the data
 * layer, the bus (a free UDP port on loopback) and the UI (a 1024x768 screen, a recording
 * notifier) at that root, and TearDown undoes those hooks and closes the database and bus socket.
 * Helpers then fill the root: databases copied from a template built once per process, language
 * files, pictures, and SQL run through a separate connection to the panel database.
 */
#include "home_fixture.h"

#include "core/bus/shared_state.h"
#include "core/bus/socket.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/data/upgrade.h"
#include "core/home/home_state.h"
#include "core/home/page_openers.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/pictures.h"
#include "tools/busdev/busdev.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace hometest {

void HomeTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path();
    data::SetDataRoot(root_);
    ResetSharedState();
    PanelNetwork.PanelSubnet = 0;
    PanelNetwork.PanelIPText.clear();
    LanguageFiles = TLanguageFiles();
    IntercomSettings = TIntercomSettings();
    home::HomeOpeners() = home::PageOpeners();
    port_ = busdev::FreeUdpPort();
    bus::Settings().Port = port_;
    bus::Settings().BroadcastOverride.clear();
    bus::SetLocalAddressOverride({QStringLiteral("127.0.0.1")});
    ui::SetScreenSizeOverride(QSize(1024, 768));
    ui::SetNotifier(&notifier_);
    ui::InstallBusMessages();
    // Errors from the data layer land in the same texts list as UI messages; TearDown clears this
    // hook because the lambda holds this.
    data::SetErrorNotifier([this](const QString& text) { notifier_.texts << text; });
    ui::ClearPictureCache();
}

void HomeTest::TearDown() {
    data::CloseDatabase();
    ui::SetNotifier(nullptr);
    data::SetErrorNotifier(nullptr);
    bus::SetLocalAddressOverride({});
    bus::CloseBusSocket();
}

QString HomeTest::Path(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }

QByteArray HomeTest::ReadFile(const QString& relative) const {
    QFile f(Path(relative));
    // A missing or unreadable file and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void HomeTest::CreateDatabases() {
    // One fresh pair per test program (base schema and upgrade), copied into
    // each test's data root.
    static QTemporaryDir templ;
    // Set only after every step below succeeds, so later tests copy the finished template instead
    // of rebuilding the schema and upgrade.
    static bool made = false;
    const QString panel = templ.path() + "/DB.db", media = templ.path() + "/Video.db";
    if (!made) {
        QString error;
        ASSERT_TRUE(data::CreateDatabaseFile(panel, data::SchemaKind::Panel, &error)) << error.toStdString();
        ASSERT_TRUE(data::CreateDatabaseFile(media, data::SchemaKind::Media, &error)) << error.toStdString();
        ASSERT_TRUE(data::OpenDatabase(panel));
        ASSERT_TRUE(data::OpenMediaDatabase(media));
        // Runs while both template databases are open, so the copies already carry the upgraded
        // schema.
        data::UpgradeDatabase();
        data::CloseDatabase();
        made = true;
    }
    ASSERT_TRUE(QDir().mkpath(Path("Database/Video")));
    // QFile::copy does not overwrite, so a second call in the same test fails here.
    ASSERT_TRUE(QFile::copy(panel, Path("Database/DB.db")));
    ASSERT_TRUE(QFile::copy(media, Path("Database/Video/Video.db")));
}

void HomeTest::CreateLanguageFiles(const QString& names) {
    QDir().mkpath(Path("Language"));
    QDir().mkpath(Path("Database/Config"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARO_SOURCE_DIR "/assets/language/English.ini"), Path("Language/English.ini")));
    QFile defaults(Path("Language/Default.ini"));
    ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
    // Makes language 1 the default choice.
    defaults.write("[Language]\nLanguage=1\n");
    QFile namesFile(Path("Database/Config/English.ini"));
    ASSERT_TRUE(namesFile.open(QIODevice::WriteOnly));
    namesFile.write(names.toUtf8());
}

void HomeTest::Sql(const QString& statement, const QVariantList& values) {
    const QString name = QStringLiteral("home-fixture");
    {
        // Reuses the named connection if it exists, passing false so it is not opened against a
        // stale file name, otherwise adds a SQLite one.
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Path("Database/DB.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(statement)) << q.lastError().text().toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << statement.toStdString() << ": " << q.lastError().text().toStdString();
        // The query is finished and the connection closed on every successful call, so this
        // connection does not keep the panel database file open between statements.
        q.finish();
        db.close();
    }
}

QVariant HomeTest::SqlValue(const QString& statement) {
    const QString name = QStringLiteral("home-fixture");
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Path("Database/DB.db"));
        // An invalid QVariant comes back when the database cannot be opened, and also when the
        // statement fails or returns no row.
        if (!db.open()) return {};
        QSqlQuery q(db);
        if (q.exec(statement) && q.next()) value = q.value(0);
        q.finish();
        db.close();
    }
    return value;
}

void HomeTest::WritePicture(const QString& relative, QColor colour) {
    const QString path = Path(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    // Saving at quality 100 keeps a 64x48 single-colour picture close to the requested colour.
    ASSERT_TRUE(image.save(path, "JPG", 100));
}

}  // namespace hometest
