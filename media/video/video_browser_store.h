// What the video page reads and writes of the media library: one page of
// seven videos or channels (all, by start letter, by search), the start
// letters six at a time, the category choices, an item's abstract and its
// running time. Every value typed or read from outside is bound; a search
// text is matched with LIKE with its %, _ and \ escaped, so it matches only
// as typed. No widgets.
#pragma once

#include "media/video/library_store.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace media {

inline constexpr int kNamesPerPage = 7;
inline constexpr int kLettersPerPage = 6;
inline constexpr int kLetterPages = 5;

enum class ListMode { All = 0, Letter = 1, Search = 2, None = 255 };

// A search as the page keeps it between listings.
struct SearchCondition {
    QString Text;             // matched anywhere in the names (videos: stars, director ...)
    std::vector<int> Folders; // empty: every folder
    bool Empty() const { return Text.isEmpty() && Folders.empty(); }
};

struct ListRow {
    int ID = 0;
    QString Name;
};

struct ListResult {
    bool Ok = true; // false: the statement failed (nothing is listed)
    int Page = 1;
    int Total = 0; // every matching row
    std::vector<ListRow> Rows;
    int First() const { return Total == 0 ? 0 : (Page - 1) * kNamesPerPage + 1; }
    int Last() const { return std::min(Page * kNamesPerPage, Total); }
    int Pages() const { return (Total + kNamesPerPage - 1) / kNamesPerPage; }
};

// One list page of a kind (Video or OnlineTV). letterByName: the language
// compares the letter with the start of the name (language 1), otherwise with
// the item's stored start letter.
ListResult ListItems(const QSqlDatabase& db, Kind kind, ListMode mode, int page,
                     const SearchCondition& condition, const QString& letter, bool letterByName);

// "1 - 7 of 15" (videos) or "1-7 of 15" (online TV).
QString CounterText(Kind kind, const ListResult& list);

// The page after and before, wrapping round; 1 when there are no pages.
int NextPage(int page, int pages);
int PreviousPage(int page, int pages);
int NextLetterPage(int page);
int PreviousLetterPage(int page);

// The letters of a letter page (1-5): (ID, letter), at most six.
std::vector<std::pair<int, QString>> ReadLetterPage(const QSqlDatabase& db, int page);

// The names of a category's direct sub-folders (parent 0: the top folders),
// by name, distinct.
QStringList ReadCategoryNames(const QSqlDatabase& db, Kind kind, int parentID);
// The ID of the folder of that name; empty when there is none.
std::optional<int> FindCategoryID(const QSqlDatabase& db, Kind kind, const QString& name);
// The name of the folder of that ID, empty when there is none.
QString CategoryName(const QSqlDatabase& db, Kind kind, int id);

// A text as a LIKE pattern that matches it literally (escape character \).
QString EscapeLike(const QString& text);

// Stores a running time the player measured for a video that had none.
bool StoreVideoTime(const QSqlDatabase& db, int videoID, const QString& time);

// The position sent with "same time": x rounded half to even, plus one when
// x's fraction is below one half, plus one more for play (action 3). So 12.3
// is sent as 13 (14 with play), 12.7 as 13, 12.5 as 12, 13.5 as 14.
int SameTimePosition(double seconds, int action);

// "h:mm:ss" of a duration in seconds, as the library keeps running times.
QString DurationText(double seconds);

} // namespace media
