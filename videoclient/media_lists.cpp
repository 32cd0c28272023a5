#include "media_lists.h"

#include "client_log.h"
#include "core/bus/sendout_codec.h"
#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace videoclient {

namespace {
size_t ByteLength(const QString& name) {
    return size_t(bus::sendout::NameBytes(name).size());
}
} // namespace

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

bool MediaList::Load() {
    entries_.clear();
    lengths_.clear();
    selected_ = -1;
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("select %1 from %2 order by %1").arg(IdColumn(), Table()))) {
        qCWarning(lcClient) << Table() << q.lastError().text();
        return false;
    }
    while (q.next()) {
        const int id = q.value(0).toInt();
        const QString name = ini_ ? ini_->ReadString(QString::number(id), NameKey()) : QString();
        entries_.push_back({id, bus::sendout::FiledName(name)});
        lengths_.push_back(ByteLength(entries_.back().name));
    }
    return true;
}

int MediaList::Find(const QString& name) const {
    const QString wanted = bus::sendout::FiledName(name);
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == wanted) return int(i);
    return -1;
}

QString MediaList::Address(int index) const {
    if (index < 0 || index >= Count() || !ini_) return {};
    return ini_->ReadString(QString::number(At(index).id), AddressKey());
}

std::optional<int> MediaList::Add(const QString& name, const QString& address) {
    data::Transaction transaction(db_);
    QSqlQuery q(db_);
    const QString next = data::GetNextID(q, QString::fromLatin1(Table()), QString::fromLatin1(IdColumn()));
    if (next.isEmpty()) return std::nullopt;
    const int id = next.toInt();
    if (!data::PrepareExec(
            q, QStringLiteral("insert into %1(%2,Status) values(?,1)").arg(Table(), IdColumn()), {id})) {
        qCWarning(lcClient) << Table() << q.lastError().text();
        return std::nullopt;
    }
    if (!transaction.commit()) return std::nullopt;
    entries_.push_back({id, bus::sendout::FiledName(name)});
    lengths_.push_back(ByteLength(entries_.back().name));
    WriteEntry(Count() - 1, address);
    return Count() - 1;
}

bool MediaList::WriteEntry(int index, const QString& address) {
    if (index < 0 || index >= Count() || !ini_) return false;
    const QString section = QString::number(At(index).id);
    // Each write saves the whole file: only what changes is written.
    auto store = [this, &section](const QString& key, const QString& value) {
        if (ini_->ValueExists(section, key) && ini_->ReadString(section, key) == value) return true;
        return ini_->WriteString(section, key, value);
    };
    return store(NameKey(), At(index).name) && store(AddressKey(), address);
}

bool MediaList::Remove(int index) {
    if (index < 0 || index >= Count()) return false;
    const int id = At(index).id;
    QSqlQuery q(db_);
    if (!data::PrepareExec(q, QStringLiteral("delete from %1 where %2=?").arg(Table(), IdColumn()), {id})) {
        qCWarning(lcClient) << Table() << q.lastError().text();
        return false;
    }
    if (ini_) ini_->EraseSection(QString::number(id));
    entries_.erase(entries_.begin() + index);
    lengths_.erase(lengths_.begin() + index);
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    return true;
}

bool MediaList::RemoveAll(bool eraseSections) {
    QSqlQuery q(db_);
    if (!data::PrepareExec(q, QStringLiteral("delete from %1").arg(Table()))) {
        qCWarning(lcClient) << Table() << q.lastError().text();
        return false;
    }
    if (eraseSections && ini_)
        for (const ListEntry& e : entries_)
            ini_->EraseSection(QString::number(e.id));
    entries_.clear();
    lengths_.clear();
    selected_ = -1;
    return true;
}

} // namespace videoclient
