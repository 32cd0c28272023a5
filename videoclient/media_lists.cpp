#include "media_lists.h"

#include "client_log.h"
#include "core/bus/sendout_codec.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/failure_note.h"
#include "core/data/file_save.h"
#include "core/data/files_with_rows.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace videoclient {

MediaList::MediaList(ListKind kind) : kind_(kind) {}

void MediaList::Attach(QSqlDatabase db, ui::IniFile* ini) {
    db_ = db;
    ini_ = ini;
}

// Fixed names only: nothing from outside ever enters these statements.
const char* MediaList::Table() const {
    return kind_ == ListKind::Video ? "VideoListNeeded" : "OnlineTVListNeeded";
}
const char* MediaList::IdColumn() const {
    return kind_ == ListKind::Video ? "VideoID" : "ID";
}
QString MediaList::NameKey() const {
    return kind_ == ListKind::Video ? QStringLiteral("VideoName") : QStringLiteral("Name");
}
QString MediaList::AddressKey() const {
    return kind_ == ListKind::Video ? QStringLiteral("VideoPath") : QStringLiteral("URL");
}

void MediaList::Append(int id, const QString& name) {
    entries_.push_back({id, bus::sendout::FiledName(name)});
    bytes_.push_back(bus::sendout::NameBytes(entries_.back().name));
    lengths_.push_back(size_t(bytes_.back().size()));
}

void MediaList::EraseAt(int index) {
    entries_.erase(entries_.begin() + index);
    bytes_.erase(bytes_.begin() + index);
    lengths_.erase(lengths_.begin() + index);
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
}

bool MediaList::Load() {
    entries_.clear();
    bytes_.clear();
    lengths_.clear();
    selected_ = -1;
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("select %1 from %2 order by %1").arg(IdColumn(), Table()))) {
        qCWarning(lcClient) << Table() << q.lastError().text();
        return false;
    }
    // No stored value holds a line break: this default tells a missing key.
    const QString missing = QStringLiteral("\n");
    std::vector<int> halfRows;
    QSet<int> rows;
    while (q.next()) {
        const int id = q.value(0).toInt();
        rows.insert(id);
        const QString section = QString::number(id);
        const QString name = ini_ ? ini_->ReadString(section, NameKey(), missing) : missing;
        if (name == missing || (ini_ && !ini_->ValueExists(section, AddressKey()))) {
            halfRows.push_back(id);
            continue;
        }
        Append(id, name);
    }
    q.finish();
    QStringList halfSections;
    if (ini_)
        for (const QString& section : ini_->ReadSections()) {
            bool ok = false;
            const int id = section.toInt(&ok);
            // Only the sections this list writes: an ID in its plain form.
            if (ok && QString::number(id) == section && !rows.contains(id)) halfSections << section;
        }
    if (halfRows.empty() && halfSections.isEmpty()) return true;

    qCInfo(lcClient) << Table() << "removing what interrupted changes left: rows without a section"
                     << halfRows << "sections without a row" << halfSections;
    data::Transaction transaction(db_);
    for (const int id : halfRows)
        if (!data::PrepareExec(q, QStringLiteral("delete from %1 where %2=?").arg(Table(), IdColumn()),
                               {id})) {
            qCWarning(lcClient) << Table() << q.lastError().text();
            return true; // the entries read stay usable
        }
    if (!ini_) {
        transaction.commit();
        return true;
    }
    ui::IniBatch batch(*ini_);
    for (const int id : halfRows)
        ini_->EraseSection(QString::number(id));
    for (const QString& section : std::as_const(halfSections))
        ini_->EraseSection(section);
    CommitWithSections(transaction, batch); // what is left is removed again at the next start
    return true;
}

int MediaList::Find(const QString& name) const {
    const QString wanted = bus::sendout::FiledName(name);
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == wanted) return int(i);
    return -1;
}

int MediaList::IndexOfId(int id) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == id) return int(i);
    return -1;
}

QString MediaList::Address(int index) const {
    if (index < 0 || index >= Count() || !ini_) return {};
    return ini_->ReadString(QString::number(At(index).id), AddressKey());
}

bool MediaList::CanFile(const QString& name, const QString& address) const {
    if (!ini_) return false;
    // Any ID's section: the checks do not depend on its number.
    const QString section = QStringLiteral("1");
    return ini_->CanStore(section, NameKey(), bus::sendout::FiledName(name)) &&
           ini_->CanStore(section, AddressKey(), address);
}

std::optional<int> MediaList::Add(const QString& name, const QString& address) {
    if (!CanFile(name, address)) return std::nullopt;
    const QString filed = bus::sendout::FiledName(name);
    data::Transaction transaction(db_);
    if (!transaction.active()) return std::nullopt;
    QSqlQuery q(db_);
    const QString next = data::GetNextID(q, QString::fromLatin1(Table()), QString::fromLatin1(IdColumn()));
    if (next.isEmpty()) return std::nullopt;
    const int id = next.toInt();
    if (!data::PrepareExec(
            q, QStringLiteral("insert into %1(%2,Status) values(?,1)").arg(Table(), IdColumn()), {id})) {
        qCWarning(lcClient) << Table() << q.lastError().text();
        return std::nullopt;
    }
    q.finish();
    // The section is written whole, replacing whatever an earlier entry of
    // this ID left.
    const QString section = QString::number(id);
    ui::IniBatch batch(*ini_);
    if (!ini_->EraseSection(section) || !ini_->WriteString(section, NameKey(), filed) ||
        !ini_->WriteString(section, AddressKey(), address) || !CommitWithSections(transaction, batch)) {
        qCWarning(lcClient) << "cannot file a new entry:" << Table() << ini_->FileName();
        return std::nullopt; // neither the row nor the section was written
    }
    Append(id, filed);
    return Count() - 1;
}

bool MediaList::WriteEntry(int index, const QString& address) {
    if (index < 0 || index >= Count() || !ini_) return false;
    const QString section = QString::number(At(index).id);
    if (ini_->ReadString(section, NameKey()) == At(index).name && ini_->ValueExists(section, NameKey()) &&
        ini_->ReadString(section, AddressKey()) == address && ini_->ValueExists(section, AddressKey()))
        return true; // unchanged: the file is not saved again
    ui::IniBatch batch(*ini_);
    return ini_->WriteString(section, NameKey(), At(index).name) &&
           ini_->WriteString(section, AddressKey(), address) && batch.commit();
}

bool MediaList::Remove(int index) {
    if (index < 0 || index >= Count() || !ini_) return false;
    const int id = At(index).id;
    data::Transaction transaction(db_);
    if (!transaction.active()) return false;
    QSqlQuery q(db_);
    if (!data::PrepareExec(q, QStringLiteral("delete from %1 where %2=?").arg(Table(), IdColumn()), {id})) {
        qCWarning(lcClient) << Table() << q.lastError().text();
        return false;
    }
    q.finish();
    ui::IniBatch batch(*ini_);
    if (!ini_->EraseSection(QString::number(id)) || !CommitWithSections(transaction, batch)) {
        qCWarning(lcClient) << "cannot remove entry" << id << "of" << Table();
        return false; // the row and its section stay
    }
    EraseAt(index);
    return true;
}

bool MediaList::RemoveAll() {
    if (!ini_) return false;
    data::Transaction transaction(db_);
    if (!transaction.active()) return false;
    QSqlQuery q(db_);
    if (!data::PrepareExec(q, QStringLiteral("delete from %1").arg(Table()))) {
        qCWarning(lcClient) << Table() << q.lastError().text();
        return false;
    }
    q.finish();
    // The sections go with the rows: a later entry reuses the IDs from 1.
    ui::IniBatch batch(*ini_);
    for (const ListEntry& e : entries_)
        ini_->EraseSection(QString::number(e.id));
    if (!CommitWithSections(transaction, batch)) {
        qCWarning(lcClient) << "cannot remove the entries of" << Table();
        return false; // the rows and their sections stay
    }
    entries_.clear();
    bytes_.clear();
    lengths_.clear();
    selected_ = -1;
    return true;
}

bool MediaList::CommitWithSections(data::Transaction& transaction, ui::IniBatch& batch) {
    // The new text is written whole and flushed before the commit, which is
    // all a full disk can stop; what follows the commit is a rename, and a
    // text that cannot be put in place then stays beside the file with its
    // record, for the next start (data::CommitRowsWithFiles).
    if (!batch.prepare()) return false; // the transaction rolls back
    data::FileSet files;
    files.Join(*ini_->PreparedWriter(), [&batch](data::Unplaced unplaced) { return batch.commit(unplaced); });
    QString why;
    if (!data::CommitRowsWithFiles(transaction, db_, files, &why)) {
        qCWarning(lcClient).noquote() << Table() << "not changed:" << why;
        return false; // the batch drops the prepared text
    }
    return true;
}

} // namespace videoclient
