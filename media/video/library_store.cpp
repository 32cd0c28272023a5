/*
 * Reads and writes the media library's SQL tables: the folder trees of videos, music and online TV
 * with their items, the video rows, the channels, the video clients and the choice lists. TablesOf
 * maps each kind to a folder table, a link table (ParentID to CategoryID) and an item table, so
 * one set of folder functions serves every kind. A link row with CategoryID 0 marks a folder that
 * holds items: ReadTree lists items only where it finds one. Writes of several statements run in
 * one data::Transaction and commit only when each statement succeeded, and a failed statement is
 * logged under lcLibrary.
 */
#include "library_store.h"

#include "library_log.h"

#include "core/bus/sendout_codec.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/failure_note.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

namespace media {

namespace {

// The tables of a kind; names come only from here.
struct Tables {
    const char* folders;
    const char* links;
    const char* items;
    const char* itemID;
    const char* itemName;
};

// Kind::Video, and any value the switch does not name, gets the video tables.
const Tables& TablesOf(Kind kind) {
    static const Tables video{"Video_Category_def", "Video_Category_RS", "Video_Info", "VideoID",
                              "VideoName"};
    static const Tables music{"Music_Category_def", "Music_Category_RS", "Music_Info", "ID", "MusicName"};
    static const Tables online{"OnlineTV_Category_def", "OnlineTV_Category_RS", "OnlineTV_Info", "ID",
                               "TVName"};
    switch (kind) {
    case Kind::Music:
        return music;
    case Kind::OnlineTV:
        return online;
    case Kind::Video:
        break;
    }
    return video;
}

// Table and column names are built into the SQL text through this. They come only from the
// constants in this file, while user values always go in as bound parameters.
QString S(const char* text) {
    return QString::fromLatin1(text);
}

// data::PrepareExec prepares the statement and binds values in order. On failure the driver's
// error is logged with the label what, and the caller gets false.
bool Exec(QSqlQuery& query, const QString& sql, const QVariantList& values, const char* what) {
    if (data::PrepareExec(query, sql, values)) return true;
    qCWarning(lcLibrary) << what << "failed:" << query.lastError().text();
    return false;
}

// True when the statement yields at least one row. A statement that fails counts the same as one
// with no row.
bool Has(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery query(db);
    return Exec(query, sql, values, "lookup") && query.next();
}

// Max(column) + 1 of a table, 1 when it is empty; nothing on failure.
std::optional<int> NextID(const QSqlDatabase& db, const char* table, const char* column) {
    // Examples: IDs 3 and 7 give 8, and an empty table gives 1 because max() is NULL. Callers that
    // insert call it inside their transaction, so the read and the insert commit together.
    QSqlQuery query(db);
    if (!Exec(query, QStringLiteral("select max(%1) from %2").arg(S(column), S(table)), {}, "next ID") ||
        !query.next())
        return std::nullopt;
    return query.value(0).isNull() ? 1 : query.value(0).toInt() + 1;
}

// Placeholders(3) gives "(?,?,?)". Callers pair it with Values over the same vector, so there are
// as many marks as bound IDs, in the same order.
QString Placeholders(size_t n) {
    QStringList marks;
    for (size_t i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

QVariantList Values(const std::vector<int>& ids) {
    QVariantList values;
    for (int id : ids)
        values << id;
    return values;
}

} // namespace

// An online-TV folder may sit at most on level 3, and a video or music folder on level 4.
// AddFolder refuses anything deeper as TooDeep.
int MaxFolderLevel(Kind kind) {
    return kind == Kind::OnlineTV ? 3 : 4;
}

// Prints one line: the node, then its children recursively inside braces. Example: folder 2
// 'Films' L1 {item 5 'Alien' L2; }.
void PrintTo(const TreeNode& node, std::ostream* os) {
    *os << (node.Item ? "item " : "folder ") << node.ID << " '" << node.Name.toStdString() << "' L"
        << node.Level;
    if (!node.Children.empty()) {
        *os << " {";
        for (const TreeNode& child : node.Children) {
            PrintTo(child, os);
            *os << "; ";
        }
        *os << "}";
    }
}

// ---- Folders ------------------------------------------------------------------------

bool EnsureLayerID(const QSqlDatabase& db, Kind kind) {
    // Music folder tables get no LayerID column, so false here means only that no levels exist,
    // not that a statement failed.
    if (kind == Kind::Music) return false; // music folders have no levels
    const Tables& t = TablesOf(kind);
    QSqlQuery query(db);
    try {
        // QueryHasField reports a failed lookup by throwing data::DbError, which is logged and
        // turned into false. When the column already exists, nothing is written.
        if (data::QueryHasField(query, S(t.folders), QStringLiteral("LayerID"))) return true;
    } catch (const data::DbError& e) {
        qCWarning(lcLibrary) << "EnsureLayerID:" << e.text();
        return false;
    }
    // The added column and every level written belong to one transaction, which commits only when
    // the whole walk has succeeded.
    data::Transaction transaction(db);
    if (!Exec(query,
              QStringLiteral("alter table %1 add LayerID INTEGER DEFAULT 0 NOT NULL").arg(S(t.folders)), {},
              "adding LayerID"))
        return false;
    // Every linked folder gets its parent's level + 1, the top-level ones 1,
    // walking down from the root whatever order the links are stored in.
    QSqlQuery set(db);
    // Walks the tree depth-first from a parent, giving each linked child the level passed in.
    // CategoryID<>0 skips marker rows. Each call reads its children into a vector before the
    // updates and the recursion start. Levels deeper than kTreeDepth are left at the column
    // default 0, with no error.
    std::function<bool(int, int)> walk = [&](int parent, int level) -> bool {
        if (level > kTreeDepth) return true;
        QSqlQuery links(db);
        if (!Exec(links,
                  QStringLiteral("select CategoryID from %1 where ParentID=? and CategoryID<>0")
                      .arg(S(t.links)),
                  {parent}, "reading links"))
            return false;
        std::vector<int> children;
        while (links.next())
            children.push_back(links.value(0).toInt());
        for (int child : children) {
            if (!Exec(set, QStringLiteral("update %1 set LayerID=? where ID=?").arg(S(t.folders)),
                      {level, child}, "writing LayerID") ||
                !walk(child, level + 1))
                return false;
        }
        return true;
    };
    // Folders linked from ParentID 0 are the top level and get 1, their children 2, and so on.
    return walk(0, 1) && transaction.commit();
}

TreeNode ReadTree(const QSqlDatabase& db, Kind kind) {
    // The result is ignored: even when no LayerID can be added, the tree is still read from the
    // links.
    EnsureLayerID(db, kind);
    const Tables& t = TablesOf(kind);
    TreeNode root;
    QSqlQuery links(db), items(db);
    // The two statements are prepared once and re-bound for every folder during the recursion.
    if (!links.prepare(
            QStringLiteral(
                "select L.CategoryID, F.Remark, F.ID from %1 L left join %2 F on F.ID=L.CategoryID "
                "where L.ParentID=? order by L.CategoryID")
                .arg(S(t.links), S(t.folders))) ||
        !items.prepare(QStringLiteral("select %1, %2 from %3 where CategoryID=? order by %2")
                           .arg(S(t.itemID), S(t.itemName), S(t.items)))) {
        qCWarning(lcLibrary) << "ReadTree:" << links.lastError().text() << items.lastError().text();
        return root;
    }
    // The items get their folder's level + 1. A failed exec leaves the folder without items and
    // without a log line.
    auto addItems = [&](TreeNode& folder) {
        items.bindValue(0, folder.ID);
        if (!items.exec()) return;
        while (items.next())
            folder.Children.push_back(
                {items.value(0).toInt(), items.value(1).toString(), folder.Level + 1, true, {}});
    };
    // Builds the tree depth-first, with folders in CategoryID order. The rows are copied out and
    // links.finish() is called before recursing, because the recursive call re-binds and re-runs
    // the same prepared links query, which would throw away this level's unread results.
    std::function<void(TreeNode&)> read = [&](TreeNode& folder) {
        links.bindValue(0, folder.ID);
        if (!links.exec()) return;
        std::vector<std::pair<int, QString>> rows;
        while (links.next()) {
            const int id = links.value(0).toInt();
            // A link to a folder row that is missing shows nothing.
            if (id != 0 && links.value(2).isNull()) continue;
            rows.emplace_back(id, links.value(1).toString());
        }
        links.finish();
        for (const auto& [id, name] : rows) {
            // The marker's CategoryID 0 sorts before any folder ID from NextID (1 and up), so a
            // folder's items come before its subfolders.
            if (id == 0) {
                // The root lists no items, even with a marker row.
                if (folder.Level > 0) addItems(folder);
                continue;
            }
            // A folder below level 4 is not shown.
            if (folder.Level >= kTreeDepth) continue;
            TreeNode child{id, name, folder.Level + 1, false, {}};
            read(child);
            folder.Children.push_back(std::move(child));
        }
    };
    read(root);
    return root;
}

// ParentID is the smallest ParentID among the links to the folder, and 0 for a top-level folder. A
// folder with no link row also reads 0, because min() is NULL then. For music, LayerID reads as 0.
std::optional<Folder> ReadFolder(const QSqlDatabase& db, Kind kind, int id) {
    const Tables& t = TablesOf(kind);
    QSqlQuery query(db);
    const bool levels = kind != Kind::Music;
    if (!Exec(
            query,
            QStringLiteral("select F.ID, F.Remark, %1, (select min(ParentID) from %2 where CategoryID=F.ID) "
                           "from %3 F where F.ID=?")
                .arg(levels ? QStringLiteral("F.LayerID") : QStringLiteral("0"), S(t.links), S(t.folders)),
            {id}, "reading a folder") ||
        !query.next())
        return std::nullopt;
    return Folder{query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt(),
                  query.value(3).toInt()};
}

// Lists the folder, then its descendants breadth-first down to kTreeDepth levels. Example: folder
// 2 with children 5 and 3, where 3 has child 9, gives [2, 3, 5, 9]. A failed prepare or exec
// returns what was gathered so far, which is always at least the folder itself.
std::vector<int> CategoryIDs(const QSqlDatabase& db, Kind kind, int folderID) {
    const Tables& t = TablesOf(kind);
    std::vector<int> ids{folderID};
    QSqlQuery query(db);
    if (!query.prepare(
            QStringLiteral("select CategoryID from %1 where ParentID=? and CategoryID<>0 order by CategoryID")
                .arg(S(t.links))))
        return ids;
    // Level by level: each level's folders in CategoryID order, after the
    // level above.
    std::vector<int> level{folderID};
    for (int depth = 1; depth <= kTreeDepth && !level.empty(); ++depth) {
        std::vector<int> next;
        for (int parent : level) {
            query.bindValue(0, parent);
            if (!query.exec()) return ids;
            while (query.next())
                next.push_back(query.value(0).toInt());
        }
        ids.insert(ids.end(), next.begin(), next.end());
        level = std::move(next);
    }
    return ids;
}

// Example: "  Rock 'n' Roll " becomes "Rock n Roll": the apostrophes are removed first, then the
// spaces at both ends. A name of only apostrophes and spaces ends up empty.
QString CleanFolderName(const QString& typed) {
    QString name = typed;
    name.remove(QLatin1Char('\''));
    return name.trimmed();
}

namespace {

// A folder of that name on that level anywhere in the tree (but except).
bool NameOnLevel(const QSqlDatabase& db, Kind kind, const QString& name, int level, int except) {
    // A name must be unique on its whole level, not just among siblings: two level-2 folders under
    // different parents cannot both be called "Drama". The except ID lets a rename keep a folder's
    // own name. AddFolder passes 0, an ID that NextID never gives out.
    return Has(db,
               QStringLiteral("select 1 from %1 where Remark=? and LayerID=? and ID<>?")
                   .arg(S(TablesOf(kind).folders)),
               {name, level, except});
}

} // namespace

// Example: a new online-TV folder under a level-3 parent would be on level 4, which is more than
// MaxFolderLevel's 3, so it gives TooDeep and nothing is written. Parent 0 means a top-level
// folder on level 1. out.Name carries the cleaned name back for every result.
FolderOutcome AddFolder(const QSqlDatabase& db, Kind kind, int parentID, const QString& typedName) {
    FolderOutcome out;
    out.Name = CleanFolderName(typedName);
    if (out.Name.isEmpty()) return {FolderResult::EmptyName, 0, out.Name};
    int level = 1;
    if (parentID != 0) {
        const std::optional<Folder> parent = ReadFolder(db, kind, parentID);
        if (!parent) return {FolderResult::NotFound, 0, out.Name};
        level = parent->LayerID + 1;
    }
    if (level > MaxFolderLevel(kind)) return {FolderResult::TooDeep, 0, out.Name};
    if (NameOnLevel(db, kind, out.Name, level, 0)) return {FolderResult::NameInUse, 0, out.Name};
    const Tables& t = TablesOf(kind);
    data::Transaction transaction(db);
    // The ID is taken inside the transaction, so the folder row and its link row either commit
    // together with that ID or not at all.
    const std::optional<int> id = NextID(db, t.folders, "ID");
    QSqlQuery query(db);
    if (!id ||
        !Exec(query, QStringLiteral("insert into %1(ID,Remark,LayerID) values(?,?,?)").arg(S(t.folders)),
              {*id, out.Name, level}, "adding a folder") ||
        !Exec(query, QStringLiteral("insert into %1(ParentID,CategoryID) values(?,?)").arg(S(t.links)),
              {parentID, *id}, "linking a folder") ||
        !transaction.commit())
        return {FolderResult::Failed, 0, out.Name};
    return {FolderResult::Done, *id, out.Name};
}

// The cleaned name is returned even on a refusal, so the caller can show what would have been
// stored.
FolderOutcome RenameFolder(const QSqlDatabase& db, Kind kind, int id, const QString& typedName) {
    const QString name = CleanFolderName(typedName);
    if (name.isEmpty()) return {FolderResult::EmptyName, id, name};
    const std::optional<Folder> folder = ReadFolder(db, kind, id);
    if (!folder) return {FolderResult::NotFound, id, name};
    if (NameOnLevel(db, kind, name, folder->LayerID, id)) return {FolderResult::NameInUse, id, name};
    QSqlQuery query(db);
    if (!Exec(query, QStringLiteral("update %1 set Remark=? where ID=?").arg(S(TablesOf(kind).folders)),
              {name, id}, "renaming a folder") ||
        query.numRowsAffected() != 1)
        return {FolderResult::Failed, id, name};
    return {FolderResult::Done, id, name};
}

// Refuses the root (ID 0) and an unknown folder. It then removes, in one transaction, the folder
// rows of the whole subtree from CategoryIDs, every item in those folders, every link from them
// (their marker rows too), and finally the link that hangs the folder under its parent.
bool DeleteFolder(const QSqlDatabase& db, Kind kind, int id) {
    if (id == 0 || !ReadFolder(db, kind, id)) return false;
    const Tables& t = TablesOf(kind);
    const std::vector<int> ids = CategoryIDs(db, kind, id);
    const QString in = Placeholders(ids.size());
    const QVariantList values = Values(ids);
    data::Transaction transaction(db);
    QSqlQuery query(db);
    const bool ok = Exec(query, QStringLiteral("delete from %1 where ID in %2").arg(S(t.folders), in), values,
                         "deleting folders") &&
                    Exec(query, QStringLiteral("delete from %1 where CategoryID in %2").arg(S(t.items), in),
                         values, "deleting items") &&
                    Exec(query, QStringLiteral("delete from %1 where ParentID in %2").arg(S(t.links), in),
                         values, "deleting links") &&
                    Exec(query, QStringLiteral("delete from %1 where CategoryID=?").arg(S(t.links)), {id},
                         "unlinking the folder");
    return ok && transaction.commit();
}

// insert or ignore: a row the table's constraints reject is skipped without an error, so the call
// also succeeds for a folder that already has items.
bool EnsureItemMarker(const QSqlDatabase& db, Kind kind, int folderID) {
    QSqlQuery query(db);
    return Exec(query,
                QStringLiteral("insert or ignore into %1(ParentID,CategoryID) values(?,0)")
                    .arg(S(TablesOf(kind).links)),
                {folderID}, "adding a marker row");
}

// ---- Videos --------------------------------------------------------------------------------

namespace {

// ReadVideo reads the columns by position, so this order and the indexes 0 to 24 there must change
// together.
constexpr char kVideoColumns[] =
    "VideoID,CategoryID,VideoName,StartLetter,VideoNetPath,StartName1,StartName2,StartName3,Director,"
    "VideoTime,Rating,Awards,Recommended,Favorites1,Favorites2,Favorites3,SubTitle,Tagline,BriefStory,"
    "ResolutionID,SurroundID,VideoLanguageID,Ripped,PicNetPath,PicNameOfInfo";

} // namespace

// Prints one line with the video's fields, meant for checks and logs.
void PrintTo(const Video& v, std::ostream* os) {
    *os << "Video{" << v.VideoID << ", folder " << v.CategoryID << ", '" << v.VideoName.toStdString() << "', "
        << v.StartLetter.toStdString() << ", " << v.VideoNetPath.toStdString() << ", res " << v.ResolutionID
        << ", sur " << v.SurroundID << ", lang " << v.VideoLanguageID << ", cover '"
        << v.PicNetPath.toStdString() << "', info '" << v.PicNameOfInfo.toStdString() << "'}";
}

// Empty while the connection is open. Otherwise the text names the library file, shown relative to
// the data root, for the page's memo box.
QString LibraryNotOpenLine(const QSqlDatabase& db) {
    if (db.isOpen()) return {};
    return QStringLiteral("The media library is not open: %1 could not be used when the panel started, and "
                          "nothing is shown or stored here.")
        .arg(data::ShownPath(data::RootPath(QStringLiteral("Database/Video/Video.db"))));
}

// The same check as LibraryNotOpenLine, worded for a write that was refused.
QString LibraryNotOpenWriteLine(const QSqlDatabase& db) {
    if (db.isOpen()) return {};
    return QStringLiteral("Nothing was stored: the media library is not open (%1 could not be used when the "
                          "panel started).")
        .arg(data::ShownPath(data::RootPath(QStringLiteral("Database/Video/Video.db"))));
}

// Examples: "matrix" gives "M", "42" gives "A", and "" gives "A". A letter outside A to Z after
// toUpper, such as an accented one, also gives "A".
QString StartLetterOf(const QString& name) {
    const QChar first = name.isEmpty() ? QChar() : name.at(0).toUpper();
    return first >= QLatin1Char('A') && first <= QLatin1Char('Z') ? QString(first) : QStringLiteral("A");
}

// Empty when the path comes back unchanged through the send-out name encoding. Otherwise the
// result names up to three distinct characters beyond Latin-1, in the order they appear. A fourth
// distinct one adds " ...", for example "holds 'Ω', '€', '✓' ..., which a video client receives as
// '?'".
QString WhyPathCannotTravel(const QString& path) {
    // The send-out's own encoding decides: what it cannot give back as it
    // was is not the path the client must open.
    if (bus::sendout::NameText(bus::sendout::NameBytes(path)) == path) return {};
    // The first few such characters, each once (a surrogate pair is one; a
    // lone surrogate is shown as the replacement character).
    constexpr qsizetype kShown = 3;
    QStringList characters;
    bool more = false;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < path.size() && path.at(i + 1).isLowSurrogate();
        // Characters up to 0xFF are passed over, so only characters beyond Latin-1 get named.
        if (!pair && c.unicode() <= 0xFF) continue;
        const QString character = pair              ? path.mid(i, 2)
                                  : c.isSurrogate() ? QString(QChar::ReplacementCharacter)
                                                    : QString(c);
        if (pair) ++i;
        const QString quoted = QLatin1Char('\'') + character + QLatin1Char('\'');
        // A repeated character is skipped before the count check, so it can never set more.
        if (characters.contains(quoted)) continue;
        if (characters.size() == kShown) {
            more = true;
            break;
        }
        characters << quoted;
    }
    return QStringLiteral("holds %1%2, which a video client receives as '?'")
        .arg(characters.join(QStringLiteral(", ")), more ? QStringLiteral(" ...") : QString());
}

// A share path (starting with \\) must survive the send-out encoding. A path starting with http
// (https too) or mms is taken as typed. Anything else, the empty string included, is refused.
bool VideoPathAccepted(const QString& path) {
    if (path.startsWith(QLatin1String("\\\\"))) return WhyPathCannotTravel(path).isEmpty();
    return path.startsWith(QLatin1String("http")) || path.startsWith(QLatin1String("mms"));
}

// Missing ResolutionID or SurroundID (NULL) becomes -1. Ripped is true only for the stored value
// 1.
std::optional<Video> ReadVideo(const QSqlDatabase& db, int videoID) {
    QSqlQuery q(db);
    if (!Exec(q, QStringLiteral("select %1 from Video_Info where VideoID=?").arg(S(kVideoColumns)), {videoID},
              "reading a video") ||
        !q.next())
        return std::nullopt;
    auto s = [&q](int i) { return q.value(i).toString(); };
    Video v;
    v.VideoID = q.value(0).toInt();
    v.CategoryID = q.value(1).toInt();
    v.VideoName = s(2);
    v.StartLetter = s(3);
    v.VideoNetPath = s(4);
    v.StartName1 = s(5);
    v.StartName2 = s(6);
    v.StartName3 = s(7);
    v.Director = s(8);
    v.VideoTime = s(9);
    v.Rating = s(10);
    v.Awards = s(11);
    v.Recommended = s(12);
    v.Favorites1 = s(13);
    v.Favorites2 = s(14);
    v.Favorites3 = s(15);
    v.SubTitle = s(16);
    v.Tagline = s(17);
    v.BriefStory = s(18);
    v.ResolutionID = q.value(19).isNull() ? -1 : q.value(19).toInt();
    v.SurroundID = q.value(20).isNull() ? -1 : q.value(20).toInt();
    v.VideoLanguageID = q.value(21).toInt();
    v.Ripped = q.value(22).toInt() == 1;
    v.PicNetPath = s(23);
    v.PicNameOfInfo = s(24);
    return v;
}

// The checks run in this order: empty name, a name another video already has, a path
// VideoPathAccepted refuses. Only then is the row written. An update that touches no row means the
// VideoID is gone and gives NotFound. The name is compared exactly as given, without trimming.
ItemResult UpdateVideo(const QSqlDatabase& db, const Video& v) {
    if (v.VideoName.isEmpty()) return ItemResult::EmptyName;
    if (Has(db, QStringLiteral("select 1 from Video_Info where VideoName=? and VideoID<>?"),
            {v.VideoName, v.VideoID}))
        return ItemResult::NameInUse;
    if (!VideoPathAccepted(v.VideoNetPath)) return ItemResult::BadPath;
    QSqlQuery query(db);
    if (!Exec(query,
              QStringLiteral("update Video_Info set "
                             "VideoName=?,StartLetter=?,StartName1=?,StartName2=?,StartName3=?,Director=?,"
                             "VideoTime=?,Awards=?,Rating=?,Tagline=?,Recommended=?,Favorites1=?,Favorites2=?"
                             ",Favorites3=?,"
                             "SubTitle=?,ResolutionID=?,SurroundID=?,Ripped=?,VideoNetPath=?,VideoLanguageID="
                             "?,BriefStory=?,"
                             "PicNetPath=?,PicNameOfInfo=? where VideoID=?"),
              {v.VideoName,    v.StartLetter, v.StartName1,     v.StartName2,   v.StartName3,
               v.Director,     v.VideoTime,   v.Awards,         v.Rating,       v.Tagline,
               v.Recommended,  v.Favorites1,  v.Favorites2,     v.Favorites3,   v.SubTitle,
               v.ResolutionID, v.SurroundID,  v.Ripped ? 1 : 0, v.VideoNetPath, v.VideoLanguageID,
               v.BriefStory,   v.PicNetPath,  v.PicNameOfInfo,  v.VideoID},
              "saving a video"))
        return ItemResult::Failed;
    return query.numRowsAffected() == 1 ? ItemResult::Saved : ItemResult::NotFound;
}

// True only when exactly one row went: an unknown ID gives false. Nothing else is touched, so the
// folder's marker row stays.
bool DeleteVideo(const QSqlDatabase& db, int videoID) {
    QSqlQuery query(db);
    return Exec(query, QStringLiteral("delete from Video_Info where VideoID=?"), {videoID},
                "deleting a video") &&
           query.numRowsAffected() == 1;
}

// Takes the paths in order. The first path that is neither a share nor http stops the loop and
// goes into Refused, and the paths after it are not looked at, while those before it stay added. A
// share path that cannot travel goes into CannotTravel, and the loop goes on.
AddFilesOutcome AddVideoFiles(const QSqlDatabase& db, int folderID, const QStringList& paths) {
    AddFilesOutcome out;
    for (const QString& path : paths) {
        if (!path.startsWith(QLatin1String("\\\\")) && !path.startsWith(QLatin1String("http"))) {
            out.Refused = path;
            break;
        }
        if (path.startsWith(QLatin1String("\\\\")) && !WhyPathCannotTravel(path).isEmpty()) {
            out.CannotTravel << path;
            continue;
        }
        // The last part of a share path or an address, without its extension.
        QString file = path.section(QRegularExpression(QStringLiteral("[\\\\/]")), -1);
        const int dot = file.lastIndexOf(QLatin1Char('.'));
        // dot > 0 keeps a name that starts with a dot whole, and only the last extension is cut:
        // "a.b.mkv" gives "a.b".
        const QString name = dot > 0 ? file.left(dot) : file;
        if (name.isEmpty() || Has(db, QStringLiteral("select 1 from Video_Info where VideoName=?"), {name})) {
            ++out.Skipped;
            continue;
        }
        // Each file gets its own transaction, so a failed file adds to Failed, the others still go
        // in, and a skipped file (a name already taken, or empty) leaves nothing behind.
        data::Transaction transaction(db);
        const std::optional<int> id = NextID(db, "Video_Info", "VideoID");
        QSqlQuery query(db);
        if (!id ||
            !Exec(query,
                  QStringLiteral(
                      "insert into Video_Info(VideoID,VideoName,CategoryID,VideoNetPath,StartLetter) "
                      "values(?,?,?,?,?)"),
                  {*id, name, folderID, path, StartLetterOf(name)}, "adding a video") ||
            !EnsureItemMarker(db, Kind::Video, folderID) || !transaction.commit()) {
            ++out.Failed;
            continue;
        }
        ++out.Added;
    }
    return out;
}

// Only rows with TypeID 0 are searched. The text is matched, in lower case, anywhere in seven
// columns, and folders restricts CategoryID to the IDs given. total counts with the same filter
// before a page is taken. The bound values follow the marks: seven copies of the text, then the
// folders, then limit and offset.
std::vector<VideoRow> SearchVideos(const QSqlDatabase& db, const QString& text,
                                   const std::vector<int>& folders, int offset, int limit, int* total) {
    QString where = QStringLiteral(" where TypeID=0");
    QVariantList values;
    if (!text.isEmpty()) {
        // instr finds the text as typed: % and _ stay plain characters.
        QStringList parts;
        for (const char* column :
             {"VideoName", "StartName1", "StartName2", "StartName3", "Director", "Awards", "SubTitle"}) {
            parts << QStringLiteral("instr(lower(%1),?)>0").arg(S(column));
            values << text.toLower();
        }
        where += QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    if (!folders.empty()) {
        where += QStringLiteral(" and CategoryID in ") + Placeholders(folders.size());
        values += Values(folders);
    }
    std::vector<VideoRow> rows;
    QSqlQuery query(db);
    if (total) {
        *total = 0;
        if (Exec(query, QStringLiteral("select count(*) from Video_Info") + where, values,
                 "counting videos") &&
            query.next())
            *total = query.value(0).toInt();
    }
    QVariantList paged = values;
    paged << limit << offset;
    if (!Exec(query,
              QStringLiteral("select VideoID,VideoName from Video_Info") + where +
                  QStringLiteral(" order by VideoName limit ? offset ?"),
              paged, "searching videos"))
        return rows;
    while (query.next())
        rows.push_back({query.value(0).toInt(), query.value(1).toString()});
    return rows;
}

// Each index uses if not exists, so a repeated call changes nothing. All four statements are tried
// even after one fails, and the result is false if any failed.
bool EnsureLibraryIndexes(const QSqlDatabase& db) {
    // Made on the way, not asked for: an index that cannot be made (a full
    // disk) slows the searches down and fails no write of the user's.
    const data::UnwatchedStep onTheWay;
    QSqlQuery query(db);
    bool ok = true;
    for (const char* sql :
         {"create index if not exists Video_Info_Name on Video_Info(TypeID,VideoName)",
          "create index if not exists Video_Info_Category on Video_Info(CategoryID,VideoName)",
          "create index if not exists Video_Info_Letter on Video_Info(StartLetter)",
          "create index if not exists Video_Category_Level on Video_Category_def(LayerID,Remark)"})
        ok &= Exec(query, S(sql), {}, "creating an index");
    return ok;
}

// ---- Online TV ---------------------------------------------------------------------------

void PrintTo(const Channel& c, std::ostream* os) {
    *os << "Channel{" << c.ID << ", '" << c.TVName.toStdString() << "', " << c.StartLetter.toStdString()
        << ", " << c.URL.toStdString() << ", folder " << c.CategoryID << "}";
}

// Nothing when the ID is unknown or the read fails.
std::optional<Channel> ReadChannel(const QSqlDatabase& db, int id) {
    QSqlQuery q(db);
    if (!Exec(q, QStringLiteral("select ID,TVName,StartLetter,URL,CategoryID from OnlineTV_Info where ID=?"),
              {id}, "reading a channel") ||
        !q.next())
        return std::nullopt;
    return Channel{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                   q.value(4).toInt()};
}

// A channel name must be unique over all folders. The marker row and the channel row commit
// together with the ID taken inside the transaction, and *id is written only after a commit.
ItemResult AddChannel(const QSqlDatabase& db, const Channel& c, int* id) {
    if (c.TVName.isEmpty()) return ItemResult::EmptyName;
    if (Has(db, QStringLiteral("select 1 from OnlineTV_Info where TVName=?"), {c.TVName}))
        return ItemResult::NameInUse;
    data::Transaction transaction(db);
    const std::optional<int> next = NextID(db, "OnlineTV_Info", "ID");
    QSqlQuery query(db);
    if (!next || !EnsureItemMarker(db, Kind::OnlineTV, c.CategoryID) ||
        !Exec(query,
              QStringLiteral(
                  "insert into OnlineTV_Info(ID,TVName,StartLetter,URL,CategoryID) values(?,?,?,?,?)"),
              {*next, c.TVName, c.StartLetter, c.URL, c.CategoryID}, "adding a channel") ||
        !transaction.commit())
        return ItemResult::Failed;
    if (id) *id = *next;
    return ItemResult::Saved;
}

// Writes only the name, start letter and URL: the channel's folder is never changed here. The same
// name on the same ID is allowed.
ItemResult UpdateChannel(const QSqlDatabase& db, const Channel& c) {
    if (c.TVName.isEmpty()) return ItemResult::EmptyName;
    if (Has(db, QStringLiteral("select 1 from OnlineTV_Info where TVName=? and ID<>?"), {c.TVName, c.ID}))
        return ItemResult::NameInUse;
    QSqlQuery query(db);
    if (!Exec(query, QStringLiteral("update OnlineTV_Info set TVName=?,StartLetter=?,URL=? where ID=?"),
              {c.TVName, c.StartLetter, c.URL, c.ID}, "saving a channel"))
        return ItemResult::Failed;
    return query.numRowsAffected() == 1 ? ItemResult::Saved : ItemResult::NotFound;
}

bool DeleteChannel(const QSqlDatabase& db, int id) {
    QSqlQuery query(db);
    return Exec(query, QStringLiteral("delete from OnlineTV_Info where ID=?"), {id}, "deleting a channel") &&
           query.numRowsAffected() == 1;
}

// ---- Video clients -------------------------------------------------------------------------

void PrintTo(const TargetMachine& m, std::ostream* os) {
    *os << "TargetMachine{" << m.ID << ", '" << m.Remark.toStdString() << "', " << m.subnetID << "/"
        << m.deviceID << "}";
}

// Sorted by OrderID, then ID for equal OrderIDs. A failed read gives an empty list.
std::vector<TargetMachine> ReadTargetMachines(const QSqlDatabase& db) {
    std::vector<TargetMachine> machines;
    QSqlQuery q(db);
    if (!Exec(
            q,
            QStringLiteral("select ID,Remark,subnetID,deviceID from Video_TargetMachine order by OrderID,ID"),
            {}, "reading the video clients"))
        return machines;
    while (q.next())
        machines.push_back(
            {q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt()});
    return machines;
}

// Trims the name and both numbers, each of which must be a whole number from 0 to 254: "255", "-1"
// and "x" are all refused. The name is checked first, then the subnet, then the device, so only
// the first problem is reported. In the stored name, apostrophes become "_" ("Den's TV" becomes
// "Den_s TV"). out may be null for a check only, and out's ID is left as it was.
TargetCheck CheckTargetMachine(const QString& name, const QString& subnet, const QString& device,
                               TargetMachine* out) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return TargetCheck::EmptyName;
    auto number = [](const QString& text) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        return ok && value >= 0 && value <= 254 ? value : -1;
    };
    const int s = number(subnet), d = number(device);
    if (s < 0) return TargetCheck::BadSubnet;
    if (d < 0) return TargetCheck::BadDevice;
    if (out) {
        out->Remark = trimmed;
        out->Remark.replace(QLatin1Char('\''), QLatin1Char('_'));
        out->subnetID = s;
        out->deviceID = d;
    }
    return TargetCheck::Ok;
}

std::optional<int> InsertTargetMachine(const QSqlDatabase& db, const TargetMachine& m) {
    QSqlQuery query(db);
    if (!Exec(query,
              QStringLiteral("insert into Video_TargetMachine(Remark,subnetID,deviceID) values(?,?,?)"),
              {m.Remark, m.subnetID, m.deviceID}, "adding a video client"))
        return std::nullopt;
    // The new row's ID is the one the database gave the insert.
    return query.lastInsertId().toInt();
}

bool UpdateTargetMachine(const QSqlDatabase& db, const TargetMachine& m) {
    QSqlQuery query(db);
    return Exec(query,
                QStringLiteral("update Video_TargetMachine set Remark=?,subnetID=?,deviceID=? where ID=?"),
                {m.Remark, m.subnetID, m.deviceID, m.ID}, "saving a video client") &&
           query.numRowsAffected() == 1;
}

bool DeleteTargetMachine(const QSqlDatabase& db, int id) {
    QSqlQuery query(db);
    return Exec(query, QStringLiteral("delete from Video_TargetMachine where ID=?"), {id},
                "deleting a video client") &&
           query.numRowsAffected() == 1;
}

// ---- Choices ---------------------------------------------------------------------------------

QStringList ReadLetters(const QSqlDatabase& db) {
    // The letters in Letter_def's ID order. A failed read gives an empty list.
    QStringList letters;
    QSqlQuery q(db);
    if (Exec(q, QStringLiteral("select Letter from Letter_def order by ID"), {}, "reading letters"))
        while (q.next())
            letters << q.value(0).toString();
    return letters;
}

// The table name goes into the SQL text, so only these two names are accepted, in any letter case.
// Any other name gives an empty list without running a query.
std::vector<int> ReadDefinitionIDs(const QSqlDatabase& db, const QString& table) {
    std::vector<int> ids;
    if (table.compare(QLatin1String("Resolution_def"), Qt::CaseInsensitive) != 0 &&
        table.compare(QLatin1String("Surround_def"), Qt::CaseInsensitive) != 0)
        return ids;
    QSqlQuery q(db);
    if (Exec(q, QStringLiteral("select ID from %1 order by ID").arg(table), {}, "reading a definition table"))
        while (q.next())
            ids.push_back(q.value(0).toInt());
    return ids;
}

// Reads Define_language from the connection passed as panelDb, not from Media(). A failed read
// gives an empty list.
std::vector<std::pair<int, QString>> ReadLanguages(const QSqlDatabase& panelDb) {
    std::vector<std::pair<int, QString>> languages;
    QSqlQuery q(panelDb);
    if (Exec(q, QStringLiteral("select ID,LanguageName from Define_language order by ID"), {},
             "reading languages"))
        while (q.next())
            languages.emplace_back(q.value(0).toInt(), q.value(1).toString());
    return languages;
}

} // namespace media
