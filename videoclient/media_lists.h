// The video client's two lists, videos and online-TV channels. Each entry has
// the client's own ID (a row of the list's table and a section of its ini
// file) and a name (the section's name key), which is how the panel and the
// client know an entry. Every change of rows goes to the table and the ini
// file together, both or neither: the rows' statements run in a transaction,
// the ini file's new text is written whole and flushed beside the file, and
// the one way from rows to files (data::CommitRowsWithFiles) records it in
// the transaction and commits, and only then puts the new text in place. A
// commit the database refuses (a full disk) leaves the file as it was; a
// process killed after the commit leaves the record, from which the next
// start puts the file in place (VideoClient::FinishCutOffSaves). Load still
// removes halves an older program left (a row without its section, a section
// without its row). The window's views follow through the client's signals.
#pragma once

#include "core/ui/ini_file.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace data {
class Transaction;
}

namespace videoclient {

enum class ListKind { Video, OnlineTV };

struct ListEntry {
    int id = 0;
    QString name; // filed form: trimmed, at most 255 bytes
    bool operator==(const ListEntry&) const = default;
};

class MediaList {
  public:
    explicit MediaList(ListKind kind);

    ListKind Kind() const { return kind_; }
    // The media type the panel uses for this list: 0 videos, 3 online TV.
    uint8_t MediaType() const { return kind_ == ListKind::OnlineTV ? 3 : 0; }

    void Attach(QSqlDatabase db, ui::IniFile* ini);
    // Reads the entries in ID order, names from the ini file. An entry is its
    // row and its section with both keys; a row without them, or a section of
    // an ID without a row, is what an interrupted change left behind and is
    // removed here (rows in one transaction, sections in one save).
    bool Load();

    int Count() const { return int(entries_.size()); }
    const ListEntry& At(int index) const { return entries_[size_t(index)]; }
    const std::vector<ListEntry>& Entries() const { return entries_; }
    // The names' lengths in bytes as sent, in list order.
    const std::vector<size_t>& NameLengths() const { return lengths_; }
    // The entry's name as sent (kept with the entry: list pages send them).
    const QByteArray& NameBytes(int index) const { return bytes_[size_t(index)]; }

    // The first entry whose name equals the filed form of name; -1 when none.
    int Find(const QString& name) const;
    // The index of the entry with this own ID; -1 when none.
    int IndexOfId(int id) const;
    // The entry's address (VideoPath or URL), empty when absent.
    QString Address(int index) const;

    // Whether the filed form of name and the address can be written into the
    // list's ini file and read back as written (no line break, nothing the
    // file's encoding cannot hold).
    bool CanFile(const QString& name, const QString& address) const;
    // Files a new entry with the next own ID: its row and its whole section
    // (a section an earlier entry of that ID left is replaced), both or
    // neither. Its index, or nothing when the name cannot be filed or a write
    // failed (then nothing was written; a FailureWatch that lives knows why).
    std::optional<int> Add(const QString& name, const QString& address);
    // Writes the entry's name and address into its section, in one save.
    bool WriteEntry(int index, const QString& address);
    // Deletes the entry's row and its section, both or neither.
    bool Remove(int index);
    // Deletes every row and the sections of every entry, all or none.
    bool RemoveAll();

    int Selected() const { return selected_; }
    void Select(int index) { selected_ = index >= 0 && index < Count() ? index : -1; }

  private:
    const char* Table() const;
    const char* IdColumn() const;
    QString NameKey() const;
    QString AddressKey() const;
    void Append(int id, const QString& name);
    void EraseAt(int index);
    // Ends a change of rows and sections: the batch's text is prepared beside
    // the ini file and recorded in the transaction, which then commits, and
    // the text is put in place. False, with neither changed, when the text
    // cannot be written or the commit fails. Once the commit is made the
    // change stands: a text that could not be put in place now (logged) is
    // put there by the next start.
    bool CommitWithSections(data::Transaction& transaction, ui::IniBatch& batch);

    ListKind kind_;
    QSqlDatabase db_;
    ui::IniFile* ini_ = nullptr;
    std::vector<ListEntry> entries_;
    std::vector<QByteArray> bytes_; // kept with entries_
    std::vector<size_t> lengths_;   // kept with entries_
    int selected_ = -1;
};

} // namespace videoclient
