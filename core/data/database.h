// Database services: the panel and media connections with their shared
// queries, and the small helpers every page uses to run a statement, read one
// value, find the next free ID and test for tables and columns.
//
// Values from a user, a file or the bus are always bound: every service that
// takes a statement also takes the values for its '?' placeholders. Table and
// column names are never bound; they come from fixed names in the code and are
// checked with IsPlainName before they enter a statement.
#pragma once

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QDate;
struct sqlite3;

namespace data {

inline constexpr char kPanelConnection[] = "PanelConnection";
inline constexpr char kMediaConnection[] = "MediaConnection";

// The panel's shared connections and queries (one instance, main thread only).
// PanelQuery(1) is the general query, PanelQuery(2) the nested one,
// PanelQuery(3) belongs to GetSqlInt, 4 and 5 to the home page's meter and
// schedule timers, 6 to the alarm history. MediaQuery(1) ... MediaQuery(5) are
// the media pages' queries. Valid only while the connection is open.
struct TSharedDatabase {
    QSqlDatabase PanelConnection() const;
    QSqlDatabase MediaConnection() const;
    QSqlQuery& PanelQuery(int n); // n = 1 ... 6
    QSqlQuery& MediaQuery(int n); // n = 1 ... 5

    std::unique_ptr<QSqlQuery> panelQueries[6];
    std::unique_ptr<QSqlQuery> mediaQueries[5];
};
extern TSharedDatabase SharedDatabase;

// Raised by GetSqlInt, QueryHasField and the checked helpers below.
class DbError : public std::runtime_error {
  public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// Error boxes go through this function; a modal box would hang an offscreen
// test. The default writes the text to the log. Passing nullptr restores it.
using ErrorNotifier = std::function<void(const QString& text)>;
void SetErrorNotifier(ErrorNotifier notifier);
void NotifyError(const QString& text);

// What opening a database file checks: always that it is an SQLite database
// (its header and schema read); with Full also SQLite's quick check, which
// reads the whole file. Probe is for a caller that runs the quick check
// itself before anything is written (the panel's start-up runs it on a
// thread of its own: database_check.h).
enum class OpenCheck { Full, Probe };

// Why a database file could not be opened.
struct OpenFailure {
    QString message; // for the user: the file, what is wrong, SQLite's reason
    QString reason;  // SQLite's own words ("file is not a database"); empty when it gave none
    int code = 0;    // SQLite's result code (extended); 0 when it gave none
};

// Opens the panel database file on PanelConnection (or re-opens it on another
// file) and creates PanelQuery1 ... PanelQuery6. A missing file is an error:
// no empty database is ever created here. A file that fails SQLite's quick
// check is refused as damaged and left untouched. Error box with the message,
// false; with failure given, the failure is put there instead of shown.
bool OpenDatabase(const QString& path, OpenCheck check = OpenCheck::Full, OpenFailure* failure = nullptr);
// The same for the media database on MediaConnection with MediaQuery1 ... 5.
bool OpenMediaDatabase(const QString& path, OpenCheck check = OpenCheck::Full,
                       OpenFailure* failure = nullptr);
// Opens any database file under its own connection name (the video client's
// config database, tools, tests). Same rules as OpenDatabase.
bool OpenConnection(const QString& connectionName, const QString& path, OpenCheck check = OpenCheck::Full,
                    OpenFailure* failure = nullptr);
// The problems SQLite's quick check finds in an open database, as
// ProblemsSummary gives them; empty when there are none. It only reads.
QString QuickCheckProblems(const QSqlDatabase& db);
// A check's report (a problem a line, under a heading naming the database)
// in one line that a box shows whole: its first three problems joined by
// "; ", each cut to 160 characters, and how many more there are ("... and
// 34 more problems").
QString ProblemsSummary(const QString& report);
// What keeps SQLite from using a file, in plain words, for its result code:
// "is not a database file", "is damaged", "cannot be read" ...
QString UnusableFileWords(int code);
// The message for a database file that cannot be used: the file as the user
// reads it (relative to the data root), what is wrong with it (wrong, in
// plain words) and SQLite's reason after it, when there is one: "The
// database file Database/DB.db is not a database file and was left as it is
// (file is not a database)."
QString DatabaseFileMessage(const QString& path, const QString& wrong, const QString& reason = {});
// The message for a database file refused as damaged.
QString DamagedMessage(const QString& path, const QString& problems);
// Closes the shared queries and both connections.
void CloseDatabase();
// Closes the media queries and the media connection only.
void CloseMediaDatabase();

// Runs one statement without a result set; false on failure (nothing shown).
bool ExecSQLText(QSqlQuery& query, const QString& sql, const QVariantList& values = {});

// First row of a SELECT: one field trimmed, or both joined by "-"; empty when
// there is no row. On failure: error box "<message>(GetSearchResultFrmDB)".
QString GetSearchResultFrmDB(QSqlQuery& query, const QString& sql, const QString& field1,
                             const QString& field2 = {}, const QVariantList& values = {});

// Max(field) + 1 over table (and the trailing clause, whose '?' take values)
// as decimal text; "1" when there is no value. Empty text when the read fails
// (with the error box) or the stored maximum is not a whole number: callers
// check for empty.
QString GetNextID(QSqlQuery& query, const QString& table, const QString& field, const QString& clause = {},
                  const QVariantList& values = {});

// The first column of the first row as an integer, on PanelQuery3 (left
// open). Raises DbError "GetSqlInt Error.\nSqlCode: <statement>" on failure,
// also when there is no row.
int GetSqlInt(const QString& sql, const QVariantList& values = {});

// Text between single quotes with inner quotes doubled, for the few places
// where SQL text is still built. Prefer bound values.
QString QuotedSQL(const QString& text);
// An ISO date between single quotes: '2012-02-29'. Dates are stored as ISO text.
QString DateLiteral(const QDate& date);
// " like '%text%'" with the chosen wildcards; inner quotes doubled.
QString LikeClause(const QString& text, bool leading, bool trailing);

// The whole ID of the row whose Remark equals remark (bound), 0 when there is
// none. On failure: error box "<message>(GetIDFrmNote)", 0.
int GetIDFrmNote(QSqlQuery& query, const QString& table, const QString& remark);

// Whether the connection holds the table (names compare without letter
// case): true or false, or nullopt when the database cannot answer (another
// program holds it locked past the busy timeout, an I/O error, a connection
// that is not open); why then gets the reason. A question that could not be
// asked is never an answer: "no such table" is only said by a database that
// was read.
std::optional<bool> FindTable(const QSqlDatabase& db, const QString& table, QString* why = nullptr);
// True when the table has the column (without letter case). Raises DbError
// when the table does not exist or cannot be read.
bool QueryHasField(QSqlQuery& query, const QString& table, const QString& field);
// FindTable and QueryHasField for many tables on one connection: the table
// names read once (and again when the schema has changed), the column
// statement prepared once (the upgrade asks about dozens of tables at every
// start).
class SchemaProbe {
  public:
    explicit SchemaProbe(QSqlDatabase db);
    ~SchemaProbe();
    SchemaProbe(const SchemaProbe&) = delete;
    SchemaProbe& operator=(const SchemaProbe&) = delete;
    // As FindTable, but a database that cannot answer raises DbError (with
    // its reason): an upgrade step never takes a table it could not see for
    // a missing one.
    bool HasTable(const QString& table);
    // As QueryHasField (raises DbError likewise).
    bool HasField(const QString& table, const QString& field);
    // The table names are kept while the schema's version stays; a rolled
    // back change puts an older version back, so after a rollback the names
    // must be read again.
    void Forget() { tables_.reset(); }

  private:
    QSqlDatabase db_;
    std::optional<QSqlQuery> version_, columns_;
    std::optional<QSet<QString>> tables_; // names folded as SQLite's NOCASE
    qint64 tablesVersion_ = 0;
    bool columnsPrepared_ = false;
};
// True when the SELECT yields a row. On failure: error box, false.
bool QueryHasRecords(QSqlQuery& query, const QString& sql, const QVariantList& values = {});

// ---- Helpers beyond the classic services ----------------------------------

// The SQLite handle of a connection, when the program may use it: the driver
// is Qt's SQLite driver and its plugin resolves SQLite's functions to the very
// library this program is linked with (a plugin with a SQLite of its own keeps
// its handle to itself); null otherwise.
sqlite3* NativeHandle(const QSqlDatabase& db);

// The database file db writes, as SQLite names it (links followed, its
// journal beside it); empty for a database in memory.
QString DatabaseFileOf(const QSqlDatabase& db);

// A name that may enter SQL text: letters, digits and '_', not starting with a
// digit.
bool IsPlainName(const QString& name);

// The database's own words for an error ("database or disk is full"), or
// Qt's where the database gave none; "unknown database error" when neither
// did. For a line the user reads; the log takes the whole error.
QString ErrorReason(const QSqlError& error);

// Prepares sql on query, binds values to its '?' in order and executes it.
// False on failure; query.lastError() tells why (and a FailureWatch that
// lives is told the database's reason, failure_note.h).
bool PrepareExec(QSqlQuery& query, const QString& sql, const QVariantList& values = {});
// The two halves of PrepareExec, for one statement run for many rows:
// Prepare once, then ExecPrepared with each row's values for its '?' in
// order. Each is false on failure (query.lastError() tells why, and so is a
// FailureWatch that lives).
bool Prepare(QSqlQuery& query, const QString& sql);
bool ExecPrepared(QSqlQuery& query, const QVariantList& values);
// PrepareExec for a write that names its rows (update, delete): true only
// when it ran and changed at least one row. A row deleted meanwhile is a
// failed write, not a saved one; query.lastError() is then empty.
bool PrepareExecChanges(QSqlQuery& query, const QString& sql, const QVariantList& values = {});

// A transaction that rolls back when it goes out of scope without commit().
// One begun while another is open on the same connection is a part of it (a
// savepoint): its commit keeps its changes for the outer one to commit, its
// rollback undoes only its own changes, and the outer rollback undoes them
// all. So a store's write can run inside a caller's transaction that also
// covers a file written with it. A transaction that cannot begin or commit
// keeps the database's reason (error()) and tells a FailureWatch that lives.
class Transaction {
  public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool active() const { return active_; }
    bool commit();
    void rollback();
    // Why it could not begin or commit ("database is locked"); empty while
    // nothing failed.
    const QString& error() const { return error_; }

  private:
    void End();
    void Undo();
    void Fail(const QString& reason);

    QSqlDatabase db_;
    QString savepoint_; // empty for the outermost transaction
    QString error_;
    bool active_ = false;
};

} // namespace data
