/*
 * Builds and runs the SQL behind the video page's lists, letters and categories, and turns the
 * results into page numbers and counter texts. ListItems takes a kind's table and column names
 * from TableOf and builds a where clause from positional placeholders. It counts the matches, then
 * reads one page with limit and offset, reusing the same bound values. Every query passes through
 * Exec, the single prepare, bind and execute step, which logs failures. The paging, position and
 * duration helpers do arithmetic only and touch no database.
 */
#include "video_browser_store.h"

#include "core/data/failure_note.h"
#include "library_log.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>

namespace media {

namespace {

// The table and column names for one kind. They are pasted into the SQL text rather than bound, so
// they must stay fixed literals.
struct ItemTable {
    const char* table;
    const char* id;
    const char* name;
    const char* folders;
    const char* links;
};

const ItemTable& TableOf(Kind kind) {
    static const ItemTable video{"Video_Info", "VideoID", "VideoName", "Video_Category_def",
                                 "Video_Category_RS"};
    static const ItemTable online{"OnlineTV_Info", "ID", "TVName", "OnlineTV_Category_def",
                                  "OnlineTV_Category_RS"};
    // Any kind other than OnlineTV gets the video tables.
    return kind == Kind::OnlineTV ? online : video;
}

// Values are bound by position in list order, so each ? in sql needs exactly one entry. A failed
// prepare or exec logs what with the driver error and returns false.
bool Exec(QSqlQuery& query, const QString& sql, const QVariantList& values, const char* what) {
    if (!query.prepare(sql)) {
        qCWarning(lcLibrary) << what << query.lastError().text();
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec()) {
        qCWarning(lcLibrary) << what << query.lastError().text();
        return false;
    }
    return true;
}

} // namespace

// Each backslash, % and _ gets a backslash in front, so "50%_off" becomes "50\%\_off". The pattern
// matches literally only with escape '\\' in the statement.
QString EscapeLike(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

ListResult ListItems(const QSqlDatabase& db, Kind kind, ListMode mode, int page,
                     const SearchCondition& condition, const QString& letter, bool letterByName) {
    const ItemTable& t = TableOf(kind);
    const QString name = QLatin1String(t.name);
    QStringList where;
    QVariantList values;
    QString order = name;
    // Video listings carry this condition in every mode, including the search and letter modes.
    if (kind == Kind::Video) where << QStringLiteral("TypeID=0");
    if (mode == ListMode::Letter) {
        if (letterByName) {
            where << name + QStringLiteral(" like ? escape '\\'");
            values << EscapeLike(letter) + QLatin1Char('%');
        } else {
            where << QStringLiteral("StartLetter=?");
            values << letter;
            // Ordering by StartLetter first keeps the same order as the filter column.
            order = QStringLiteral("StartLetter,") + name;
        }
    } else if (mode == ListMode::Search) {
        if (!condition.Text.isEmpty()) {
            const QString pattern = QLatin1Char('%') + EscapeLike(condition.Text) + QLatin1Char('%');
            QStringList columns{name};
            // Videos match the pattern in seven columns. Each column adds its own ? and its own
            // copy of the pattern, in this order.
            if (kind == Kind::Video)
                columns = {name,
                           QStringLiteral("StartName1"),
                           QStringLiteral("StartName2"),
                           QStringLiteral("StartName3"),
                           QStringLiteral("Director"),
                           QStringLiteral("Awards"),
                           QStringLiteral("SubTitle")};
            QStringList parts;
            for (const QString& column : columns) {
                parts << column + QStringLiteral(" like ? escape '\\'");
                values << pattern;
            }
            where << QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
        }
        // Folder IDs are appended after the text patterns, matching the order of their
        // placeholders in the where clause.
        if (!condition.Folders.empty()) {
            QStringList marks;
            for (int id : condition.Folders) {
                marks << QStringLiteral("?");
                values << id;
            }
            where << QStringLiteral("CategoryID in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        }
    }
    // With no conditions, for example online TV in All mode or a search with no text and no
    // folders, there is no where clause and every row matches.
    const QString filter =
        where.isEmpty() ? QString() : QStringLiteral(" where ") + where.join(QStringLiteral(" and "));

    ListResult result;
    // The page is raised to at least 1 but not limited to Pages(). A page past the end gives the
    // full Total and no Rows.
    result.Page = std::max(1, page);
    QSqlQuery query(db);
    if (!Exec(query, QStringLiteral("select count(*) from ") + QLatin1String(t.table) + filter, values,
              "counting the list") ||
        !query.next()) {
        result.Ok = false;
        return result;
    }
    result.Total = query.value(0).toInt();
    QVariantList paged = values;
    // Limit and offset come after the filter's placeholders, so they are bound last. Page 3 binds
    // limit 7 and offset 14.
    paged << kNamesPerPage << (result.Page - 1) * kNamesPerPage;
    if (!Exec(query,
              QStringLiteral("select %1,%2 from %3").arg(QLatin1String(t.id), name, QLatin1String(t.table)) +
                  filter + QStringLiteral(" order by ") + order + QStringLiteral(" limit ? offset ?"),
              paged, "listing a page")) {
        result.Ok = false;
        // Total is reset so that a failed page read lists nothing rather than a count with no
        // rows.
        result.Total = 0;
        return result;
    }
    while (query.next())
        result.Rows.push_back({query.value(0).toInt(), query.value(1).toString()});
    return result;
}

QString CounterText(Kind kind, const ListResult& list) {
    const QString dash = kind == Kind::OnlineTV ? QStringLiteral("-") : QStringLiteral(" - ");
    return QString::number(list.First()) + dash + QString::number(list.Last()) + QStringLiteral(" of ") +
           QString::number(list.Total);
}

int NextPage(int page, int pages) {
    // NextPage(3, 3) wraps to 1, and NextPage(1, 0) is also 1.
    return page + 1 > pages ? 1 : page + 1;
}

int PreviousPage(int page, int pages) {
    // PreviousPage(1, 4) wraps to 4, and with no pages PreviousPage(1, 0) stays at 1.
    return page - 1 < 1 ? std::max(1, pages) : page - 1;
}

int NextLetterPage(int page) {
    return page + 1 > kLetterPages ? 1 : page + 1;
}

int PreviousLetterPage(int page) {
    return page - 1 < 1 ? kLetterPages : page - 1;
}

std::vector<std::pair<int, QString>> ReadLetterPage(const QSqlDatabase& db, int page) {
    std::vector<std::pair<int, QString>> letters;
    QSqlQuery query(db);
    // Page 2 reads the letters with IDs 7 to 12.
    if (!Exec(query, QStringLiteral("select ID,Letter from Letter_def where ID>=? and ID<=? order by ID"),
              {(page - 1) * kLettersPerPage + 1, page * kLettersPerPage}, "reading letters"))
        return letters;
    // At most six letters are kept, even if the table returns more rows.
    while (query.next() && int(letters.size()) < kLettersPerPage)
        letters.emplace_back(query.value(0).toInt(), query.value(1).toString());
    return letters;
}

QStringList ReadCategoryNames(const QSqlDatabase& db, Kind kind, int parentID) {
    const ItemTable& t = TableOf(kind);
    QStringList names;
    QSqlQuery query(db);
    if (!Exec(query,
              QStringLiteral("select distinct d.Remark from %1 r inner join %2 d on d.ID=r.CategoryID "
                             "where r.ParentID=? order by d.Remark")
                  .arg(QLatin1String(t.links), QLatin1String(t.folders)),
              {parentID}, "reading categories"))
        return names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

std::optional<int> FindCategoryID(const QSqlDatabase& db, Kind kind, const QString& name) {
    QSqlQuery query(db);
    if (!Exec(query,
              QStringLiteral("select ID from %1 where Remark=? order by ID")
                  .arg(QLatin1String(TableOf(kind).folders)),
              {name}, "finding a category") ||
        !query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

QString CategoryName(const QSqlDatabase& db, Kind kind, int id) {
    QSqlQuery query(db);
    if (!Exec(query,
              QStringLiteral("select Remark from %1 where ID=?").arg(QLatin1String(TableOf(kind).folders)),
              {id}, "reading a category") ||
        !query.next())
        return {};
    return query.value(0).toString();
}

bool StoreVideoTime(const QSqlDatabase& db, int videoID, const QString& time) {
    // Learnt on the way while the preview plays; a failure is logged.
    const data::UnwatchedStep onTheWay;
    QSqlQuery query(db);
    return Exec(query, QStringLiteral("update Video_Info set VideoTime=? where VideoID=?"), {time, videoID},
                "storing the running time");
}

int SameTimePosition(double seconds, int action) {
    // std::nearbyint rounds half to even in the default rounding mode.
    int position = int(std::nearbyint(seconds));
    // The position starts from nearbyint, which rounds halves to even. It gains one only when the
    // fraction is below one half. 7.25 rounds to 7, then 8, and 9 with action 3.
    if (seconds - std::floor(seconds) < 0.5) ++position;
    if (action == 3) ++position;
    return position;
}

QString DurationText(double seconds) {
    // Adding 0.5 before truncating rounds to whole seconds, so 3725.6 becomes 3726 and then
    // "1:02:06". Hours are not zero-padded.
    const qint64 s = qint64(seconds + 0.5);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace media
