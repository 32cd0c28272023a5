// The upgrade's steps share this: one step's reads and writes on one
// connection, in a transaction that its first write opens.
#pragma once

#include "data_log.h"

#include "database.h"
#include "upgrade.h"

#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>
#include <utility>
#include <vector>

namespace data::upgrade_steps {

// The texts of the language and names files the upgrade reads.
QString LanguageText(const QString& section, const QString& key);
QString NamesText(const QString& section, const QString& key);
// The step a test asked to fail at its commit (empty: none).
const QString& InjectedFailure();
// The table and column checks of the running upgrade on that connection, one
// for all its steps (null outside UpgradeDatabase).
SchemaProbe* RunProbe(const QSqlDatabase& db);
// Whether the running upgrade leaves db alone (its tables could not be read
// when it began).
bool LeftAlone(const QSqlDatabase& db);

// One step's work on one connection. Reads run at once; the first write opens
// the step's transaction, and any failure raises DbError, which ends the step
// and rolls back everything it wrote.
class Step {
  public:
    Step(QSqlDatabase db, const char* name) : db_(std::move(db)), name_(QLatin1String(name)), q_(db_) {
        schema_ = RunProbe(db_);
        if (!schema_) schema_ = &own_.emplace(db_);
    }
    // A step that ends without its commit rolls back: the probe reads the
    // table names again.
    ~Step() {
        if (tx_) schema_->Forget();
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

    bool hasTable(const QString& table) { return schema_->HasTable(table); }
    bool hasField(const QString& table, const QString& field) { return schema_->HasField(table, field); }

    bool hasRows(const QString& sql, const QVariantList& values = {}) {
        run(sql, values);
        const bool has = q_.next();
        q_.finish();
        return has;
    }

    std::vector<QVariantList> rows(const QString& sql, const QVariantList& values = {}) {
        run(sql, values);
        std::vector<QVariantList> result;
        const int columns = q_.record().count();
        while (q_.next()) {
            QVariantList row;
            for (int i = 0; i < columns; ++i)
                row << q_.value(i);
            result.push_back(row);
        }
        q_.finish();
        return result;
    }

    void exec(const QString& sql, const QVariantList& values = {}) {
        if (!tx_) {
            tx_.emplace(db_);
            if (!tx_->active()) throw DbError(QStringLiteral("cannot begin a transaction"));
        }
        run(sql, values);
        q_.finish();
    }

    // CREATE table, then its seed rows; only when the table is missing.
    bool createTable(const QString& table, const QString& createSql) {
        if (hasTable(table)) return false;
        exec(createSql);
        return true;
    }

    void commit() {
        if (!InjectedFailure().isEmpty() && InjectedFailure() == name_)
            throw DbError(QStringLiteral("failure injected for the test"));
        if (tx_ && !tx_->commit()) throw DbError(QStringLiteral("commit failed"));
        tx_.reset();
    }

    const QString& name() const { return name_; }

  private:
    void run(const QString& sql, const QVariantList& values) {
        if (!PrepareExec(q_, sql, values)) {
            const QString message = q_.lastError().text() + QStringLiteral(": ") + sql;
            q_.finish();
            throw DbError(message);
        }
    }

    QSqlDatabase db_;
    QString name_;
    QSqlQuery q_;
    std::optional<SchemaProbe> own_;
    SchemaProbe* schema_ = nullptr;
    std::optional<Transaction> tx_;
};

template <typename Body> bool RunStep(const QSqlDatabase& db, const char* name, Body body) {
    // A database start-up left closed (the media database it refused) has
    // said why already.
    if (!db.isOpen()) {
        qCInfo(lcData).noquote() << name << "skipped: its database is not open";
        return false;
    }
    if (LeftAlone(db)) {
        qCInfo(lcData).noquote() << name << "skipped: its database cannot be read";
        return false;
    }
    try {
        Step step(db, name);
        body(step);
        step.commit();
        return true;
    } catch (const DbError& e) {
        qCWarning(lcData).noquote() << name << "not done:" << e.text();
    } catch (const std::exception& e) {
        qCWarning(lcData).noquote() << name << "not done:" << e.what();
    }
    return false;
}

inline QSqlDatabase Panel() {
    return SharedDatabase.PanelConnection();
}
inline QSqlDatabase Media() {
    return SharedDatabase.MediaConnection();
}

// The command row columns of the tables the upgrade creates.
extern const QString kCommandColumns;

} // namespace data::upgrade_steps
