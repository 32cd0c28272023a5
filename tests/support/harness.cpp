/*
 * Implements the Harness fixture's helpers and the recording notifier. SetUp points the
 * process-wide seams (data root, notifier, error notifier, screen size, clock) at this test's
 * temporary folder and recorders; TearDown releases the open page, then the simulator, then resets
 * the state. The database and file helpers write under the data root while holding a
 * TestsOwnWrite. The panel SQL helpers use the shared connection when it is open, else a private
 * "harness" connection on the file. ChoosePort gives the bus settings and the simulator the same
 * port, and the touch helpers send QTest mouse events to whatever widget is drawn at a point.
 */
#include "harness.h"

#include "core/data/failure_note.h"
#include "tests/support/build_paths.h"

#include "core/bus/bus_state.h"
#include "core/bus/receive.h"
#include "core/bus/socket.h"
#include "core/bus/wait.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/db_dump.h"
#include "core/data/schema.h"
#include "core/data/upgrade.h"
#include "core/home/process_state.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace support {

// ---- Recorders -------------------------------------------------------------------

int RecordingNotifier::MsgDlg(const QString& text) {
    // The title field stays empty so every entry keeps the "kind:title:text" shape; whileOpen runs
    // before the preset answer is returned, so a test can act while the box counts as open.
    shown << "msgdlg::" + text;
    texts << text;
    if (whileOpen) whileOpen();
    return answer;
}

// The caption takes the title slot; every question gets the same preset answer.
int RecordingNotifier::YesNoCancel(QWidget*, const QString& question, const QString& caption) {
    shown << "ask:" + caption + ':' + question;
    texts << question;
    if (whileOpen) whileOpen();
    return answer;
}

// Message and Error only record: they have no answer, and whileOpen is not run for them.
void RecordingNotifier::Message(const QString& text, const QString& title) {
    shown << "message:" + title + ':' + text;
    texts << text;
}

void RecordingNotifier::Error(const QString& text) {
    shown << "error::" + text;
    texts << text;
}

// ---- Set-up ------------------------------------------------------------------------

void Harness::SetUp() {
    // Process-wide state is reset before the seams below are set, and again in TearDown.
    ResetProcessState();
    // Pages are laid out for the design's screen unless a test chooses
    // another (the offscreen screen's own size is no panel's).
    ui::SetScreenSizeOverride(QSize(1024, 768));
    // An ASSERT here only ends SetUp, and gtest then skips the test body; root is taken from dir
    // only once the folder exists.
    ASSERT_TRUE(dir.isValid());
    root = dir.path();
    data::SetDataRoot(root);
    ui::SetNotifier(&notifier);
    ui::InstallBusMessages();
    // Database error texts go both to dbErrors and to the recording notifier, so they also appear
    // in shown as "error::" entries.
    data::SetErrorNotifier([this](const QString& text) {
        dbErrors << text;
        notifier.Error(text);
    });
    // The manual clock starts at one fixed moment, so anything that depends on the time comes out
    // the same on every run.
    clock.Set(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
}

void Harness::TearDown() {
    opened_.reset(); // the page goes before its devices and databases
    if (sim) sim->Stop();
    sim.reset();
    ResetProcessState();
    // Drops the private connection PanelOrFile may have added, so the next test adds it again for
    // its own data root.
    QSqlDatabase::removeDatabase(QStringLiteral("harness"));
}

// ---- The data root -----------------------------------------------------------------

QString Harness::Path(const QString& relative) const {
    // A plain join with no cleaning: root "/tmp/x" and "Database/DB.db" give
    // "/tmp/x/Database/DB.db".
    return root + QLatin1Char('/') + relative;
}

void Harness::WriteFile(const QString& relative, const QByteArray& content) {
    const TestsOwnWrite own;
    const QString path = Path(relative);
    // Missing parent folders are created; Truncate replaces any earlier content.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(content);
}

QByteArray Harness::ReadFile(const QString& relative) const {
    QFile f(Path(relative));
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Harness::WritePicture(const QString& relative, const QColor& colour, QSize size) {
    const TestsOwnWrite own;
    const QString path = Path(relative);
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // Only .png and .bmp names leave the format to Qt's choice by suffix; any other name, ".gif"
    // included, is written as JPEG at quality 100.
    const bool jpeg = !path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) &&
                      !path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
    ASSERT_TRUE(image.save(path, jpeg ? "JPG" : nullptr, 100)) << path.toStdString();
}

// ---- Databases -------------------------------------------------------------------

void Harness::OpenDatabases(Schema schema) {
    const TestsOwnWrite own;
    const QString panel = Path(QStringLiteral("Database/DB.db")),
                  media = Path(QStringLiteral("Database/Video/Video.db"));
    QString error;
    ASSERT_TRUE(data::CreateDatabaseFile(panel, data::SchemaKind::Panel, &error)) << error.toStdString();
    ASSERT_TRUE(data::CreateDatabaseFile(media, data::SchemaKind::Media, &error)) << error.toStdString();
    ASSERT_TRUE(data::OpenDatabase(panel));
    ASSERT_TRUE(data::OpenMediaDatabase(media));
    // With Upgraded, the start-up upgrade runs on the files just opened on the shared connections.
    if (schema == Schema::Upgraded) data::UpgradeDatabase();
}

void Harness::OpenCommandDatabases() {
    const TestsOwnWrite own;
    OpenDatabases();
    // Each upgrade step is asserted on its own, so a failure names the step.
    ASSERT_TRUE(data::UpgradeSecurityModes());
    ASSERT_TRUE(data::UpgradeCommandDelays());
    ASSERT_TRUE(data::UpgradeNuvoZones());
}

void Harness::CreateDatabaseFiles() {
    const TestsOwnWrite own;
    // One fresh pair per test program (base schema and upgrade), copied into
    // each test's data root.
    static QTemporaryDir templ;
    // templ and made are static, so they outlive each test: the pair is built and upgraded once
    // per test program. made is set only after every assert passes, so a failed build is tried
    // again on the next call.
    static bool made = false;
    const QString panel = templ.path() + "/DB.db", media = templ.path() + "/Video.db";
    if (!made) {
        QString error;
        ASSERT_TRUE(data::CreateDatabaseFile(panel, data::SchemaKind::Panel, &error)) << error.toStdString();
        ASSERT_TRUE(data::CreateDatabaseFile(media, data::SchemaKind::Media, &error)) << error.toStdString();
        ASSERT_TRUE(data::OpenDatabase(panel));
        ASSERT_TRUE(data::OpenMediaDatabase(media));
        data::UpgradeDatabase();
        // The template is closed before tests copy it, so the shared connections are free for the
        // test's own copies.
        data::CloseDatabase();
        made = true;
    }
    ASSERT_TRUE(QDir().mkpath(Path("Database/Video")));
    // QFile::copy does not overwrite, so a second call in the same test fails here.
    ASSERT_TRUE(QFile::copy(panel, Path("Database/DB.db")));
    ASSERT_TRUE(QFile::copy(media, Path("Database/Video/Video.db")));
}

QSqlDatabase Harness::PanelDb() const {
    return data::SharedDatabase.PanelConnection();
}
QSqlDatabase Harness::MediaDb() const {
    return data::SharedDatabase.MediaConnection();
}

namespace {
// The shared connection when it is open, else the harness's own on the file.
QSqlDatabase PanelOrFile(const QString& file) {
    QSqlDatabase shared = data::SharedDatabase.PanelConnection();
    if (shared.isValid() && shared.isOpen()) return shared;
    const QString name = QStringLiteral("harness");
    // An existing "harness" connection is reused without being opened; the file name is set on
    // every call so it always points at the current test's data root.
    QSqlDatabase db = QSqlDatabase::contains(name)
                          ? QSqlDatabase::database(name, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    db.open();
    return db;
}

void RunOn(QSqlDatabase db, const QString& statement, const QVariantList& values) {
    QSqlQuery q(db);
    // The ASSERT returns only from RunOn; the failure is recorded and the caller goes on.
    ASSERT_TRUE(data::PrepareExec(q, statement, values))
        << statement.toStdString() << ": " << q.lastError().text().toStdString();
}
} // namespace

void Harness::Sql(const QString& statement, const QVariantList& values) {
    const TestsOwnWrite own;
    QSqlDatabase db = PanelOrFile(Path(QStringLiteral("Database/DB.db")));
    RunOn(db, statement, values);
    // Only the private connection is closed after each statement, so a start-up that opens the
    // file later sees every row, and the shared connection stays open for the program.
    if (db.connectionName() == QLatin1String("harness")) db.close();
}

void Harness::MediaSql(const QString& statement, const QVariantList& values) {
    const TestsOwnWrite own;
    // The media helpers have no file fallback: they always use the shared media connection.
    RunOn(MediaDb(), statement, values);
}

void Harness::SqlAll(const QStringList& statements) {
    for (const QString& s : statements)
        Sql(s);
}

void Harness::MediaSqlAll(const QStringList& statements) {
    for (const QString& s : statements)
        MediaSql(s);
}

// Nothing is asserted here: a statement that fails or returns no rows gives an invalid QVariant.
QVariant Harness::SqlValue(const QString& statement, const QVariantList& values) {
    QSqlDatabase db = PanelOrFile(Path(QStringLiteral("Database/DB.db")));
    QVariant value;
    {
        // The query sits in its own block so it is destroyed before the connection is closed.
        QSqlQuery q(db);
        if (data::PrepareExec(q, statement, values) && q.next()) value = q.value(0);
    }
    if (db.connectionName() == QLatin1String("harness")) db.close();
    return value;
}

QStringList Harness::Rows(const QString& table, const QStringList& columns, const QString& orderBy) const {
    return data::DumpTable(PanelDb(), table, columns, orderBy);
}

QStringList Harness::MediaRows(const QString& table, const QStringList& columns,
                               const QString& orderBy) const {
    return data::DumpTable(MediaDb(), table, columns, orderBy);
}

// Table, columns and order are spliced into the text: ("Rooms", "ID, Name", "ID") gives "select
// ID, Name from Rooms order by ID", and a row might read "1|Hall".
QStringList Harness::SelectRows(const QString& table, const QString& columns, const QString& orderBy) {
    QString sql = QStringLiteral("select %1 from %2").arg(columns, table);
    if (!orderBy.isEmpty()) sql += QStringLiteral(" order by ") + orderBy;
    QSqlQuery q(PanelDb());
    QStringList rows;
    // On failure the test is marked failed but keeps running with no rows.
    if (!q.exec(sql)) {
        ADD_FAILURE() << q.lastError().text().toStdString() << " in " << sql.toStdString();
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

// ---- Texts ---------------------------------------------------------------------------

void Harness::CreateLanguageFiles(const QString& names) {
    const TestsOwnWrite own;
    // The real English text file is copied from the source tree, so tests see the program's own
    // texts.
    QFile english(support::BuildPath(TESSARO_SOURCE_DIR "/assets/language/English.ini"));
    ASSERT_TRUE(english.open(QIODevice::ReadOnly));
    WriteFile(QStringLiteral("Language/English.ini"), english.readAll());
    WriteFile(QStringLiteral("Language/Default.ini"), "[Language]\nLanguage=1\n");
    WriteFile(QStringLiteral("Database/Config/English.ini"), names.toUtf8());
}

void Harness::OpenLanguageText(const QByteArray& texts, const QByteArray& names) {
    const TestsOwnWrite own;
    WriteFile(QStringLiteral("Language/English.ini"), texts);
    WriteFile(QStringLiteral("Database/Config/English.ini"), names);
    // The files are opened by name only after both writes are done.
    ASSERT_TRUE(ui::OpenLanguageFilesByName(QStringLiteral("English.ini")));
}

void Harness::SetText(const QString& section, const QString& key, const QString& text) {
    const TestsOwnWrite own;
    ASSERT_TRUE(LanguageFiles.TextIni.WriteString(section, key, text));
}

void Harness::SetName(const QString& section, const QString& key, const QString& name) {
    const TestsOwnWrite own;
    ASSERT_TRUE(LanguageFiles.NamesIni.WriteString(section, key, name));
}

// ---- Start-up ---------------------------------------------------------------------------

void Harness::PrepareStartup() {
    const TestsOwnWrite own;
    ChoosePort();
    bus::SetLocalAddressOverride({QStringLiteral("127.0.0.1")});
    ui::SetScreenSizeOverride(QSize(1024, 768));
}

// ---- Bus -------------------------------------------------------------------------------

uint16_t Harness::ChoosePort() {
    // The port is chosen once per test and reused, so the bus and the simulator always agree; a
    // zero port fails the test but is still stored.
    if (port == 0) port = busdev::FreeUdpPort();
    EXPECT_NE(port, 0);
    bus::Settings().Port = port;
    bus::Settings().BroadcastOverride.clear();
    return port;
}

void Harness::StartBus(const QString& panelIP, uint8_t subnet) {
    ChoosePort();
    // The subnet is set before the socket opens.
    PanelNetwork.PanelSubnet = subnet;
    ASSERT_TRUE(OpenBusSocket(panelIP));
    StartReceiver();
}

busdev::Simulator& Harness::Devices(const QString& ip) {
    // Only the first call builds the simulator; an ip passed later is ignored.
    if (!sim) sim = std::make_unique<busdev::Simulator>(ip, ChoosePort());
    return *sim;
}

void Harness::StartDevices() {
    ASSERT_TRUE(Devices().Start());
}

std::vector<busdev::Received> Harness::Sent(uint16_t op) const {
    std::vector<busdev::Received> out;
    // With no simulator there is no journal, and the list is empty.
    if (!sim) return out;
    for (const auto& r : sim->Journal())
        if (r.op == op) out.push_back(r);
    return out;
}

void Harness::Flush() {
    // The markers already in the journal are counted first, so Flush can run many times: it waits
    // up to 5000 ms for one more than before. Devices() makes a simulator if none exists.
    constexpr uint16_t kMarker = 0x7FFE; // an operation no device answers
    const size_t before = Sent(kMarker).size();
    pblSendBUF(std::vector<uint8_t>{}, kMarker, 0xFE, 0xFE);
    ASSERT_TRUE(Devices().WaitForJournal(
        [&](const auto& journal) {
            return size_t(std::count_if(journal.begin(), journal.end(),
                                        [](const busdev::Received& r) { return r.op == kMarker; })) > before;
        },
        5000));
}

bool Harness::Until(const std::function<bool()>& done, int ms) {
    return bus::WaitUntil(done, ms);
}

// ---- Pages -------------------------------------------------------------------------------

page::PageContext Harness::Context() {
    // Every pointer refers to a member of this fixture, so the context is valid only while the
    // test lives.
    page::PageContext context;
    context.clock = &clock;
    context.notifier = &notifier;
    context.sound = &sound;
    context.recorder = &microphone;
    context.pages = &registry;
    return context;
}

void Harness::ShowActive(QWidget* page) {
    page->setWindowState(Qt::WindowNoState);
    page->show();
    // The geometry is set after show, fixing the page at the origin with the design size; the wait
    // fails the test when the window never becomes active.
    page->setGeometry(0, 0, 1024, 768);
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page));
}

void Harness::WhenModalShown(std::function<bool(QWidget*)> fn) {
    // The timer has no parent: it polls every 5 ms and runs until a modal widget is accepted,
    // deleting itself through deleteLater.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown || !shown->isVisible()) return;
        // The timer is stopped before fn runs, so a nested event loop inside fn cannot fire it
        // again.
        timer->stop();
        timer->deleteLater();
        if (!fn(shown)) timer->start(); // another page: wait for ours
    });
    timer->start();
}

void Harness::WriteDesignPositions(const std::function<QWidget*()>& make) {
    const TestsOwnWrite own;
    ui::SetScreenSizeOverride(QSize(1024, 768));
    // The design page is built after the screen override is set and is destroyed when this method
    // returns; the file goes to FormsDesignPosition in the data root.
    std::unique_ptr<QWidget> design(make());
    QString error;
    EXPECT_TRUE(ui::SaveFormDesignPosition(design.get(), dir.filePath("FormsDesignPosition"), &error))
        << error.toStdString();
}

QImage Harness::SaveScreenshot(QWidget* page, const QString& artifactDir, const QString& name,
                               const QSize& size) {
    const QImage picture = page->grab().toImage();
    if (size.isValid())
        EXPECT_EQ(picture.size(), size) << name.toStdString();
    else
        EXPECT_FALSE(picture.isNull()) << name.toStdString();
    EXPECT_TRUE(picture.save(artifactDir + "/" + name)) << name.toStdString();
    return picture;
}

void Harness::AddCommandRows(const QString& table, const QStringList& ownerColumns, const QVariantList& owner,
                             const std::vector<CommandRow>& rows, int firstObjectID) {
    const TestsOwnWrite own;
    QStringList columns = ownerColumns;
    columns << "ObjectID"
            << "OrderID"
            << "SubNetID"
            << "DeviceID"
            << "CommandTypeID"
            << "FirstParameter"
            << "SecondParameter"
            << "ThirdParameter"
            << "DelayMS";
    // One "?" per column: with one owner column, such as RoomID, there are ten marks.
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(", ");
    int objectID = firstObjectID;
    for (const CommandRow& r : rows) {
        QVariantList values = owner;
        // ObjectID and OrderID take the same counter: firstObjectID 5 and three rows give 5, 6 and
        // 7 for both.
        values << objectID << objectID << r.subnet << r.device << r.type << r.p1 << r.p2 << r.p3 << r.delay;
        // Table and column names come from the test's own code.
        Sql(QString("insert into %1 (%2) values (%3)").arg(table, columns.join(", "), marks), values);
        ++objectID;
    }
}

QStringList Harness::RootListing() const {
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Cutting off the root's length leaves a leading '/', as in "/Database/DB.db 8192"; the
        // sort makes the listing independent of the walk's order.
        entries << it.filePath().mid(root.size()) + ' ' + QString::number(it.fileInfo().size());
    }
    entries.sort();
    return entries;
}

void Harness::TouchCell(QTableWidget* grid, int row, int column, bool twice) {
    ASSERT_TRUE(grid);
    ASSERT_TRUE(grid->isVisible()) << grid->objectName().toStdString();
    // The cell is scrolled into view first; visualRect is in viewport coordinates.
    grid->scrollToItem(grid->item(row, column));
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    ASSERT_TRUE(cell.isValid() && grid->viewport()->rect().contains(cell.center()))
        << "cell " << row << "," << column << " of " << grid->objectName().toStdString() << " is not in view";
    QWidget* window = grid->window();
    const QPoint at = grid->viewport()->mapTo(window, cell.center());
    // childAt takes the child drawn on top at that point, which may be an overlay rather than the
    // grid, as a finger would meet.
    QWidget* target = window->childAt(at);
    ASSERT_TRUE(target) << "nothing at " << at.x() << "," << at.y();
    const QPoint local = target->mapFrom(window, at);
    QTest::mouseClick(target, Qt::LeftButton, {}, local);
    if (!twice) return;
    // The second touch: its press arrives as a double click.
    QTest::mouseDClick(target, Qt::LeftButton, {}, local);
    // A closing release follows the double click, so the target ends the second touch with its
    // button up.
    QTest::mouseRelease(target, Qt::LeftButton, {}, local);
}

void Harness::Click(QWidget* w, QPoint at) {
    ASSERT_TRUE(w);
    ASSERT_FALSE(w->isHidden()) << w->objectName().toStdString();
    // A null point means the centre, so a click at exactly (0,0) cannot be asked for.
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

void Harness::TouchAt(QWidget* page, QPoint at) {
    ASSERT_TRUE(page);
    // The point is in page coordinates; where only the page itself is drawn there is no child and
    // the test fails.
    QWidget* target = page->childAt(at);
    ASSERT_TRUE(target) << "nothing at " << at.x() << "," << at.y();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(page, at));
}

} // namespace support
