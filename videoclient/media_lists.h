// The video client's two lists, videos and online-TV channels. Each entry has
// the client's own ID (a row of the list's table and a section of its ini
// file) and a name (the section's name key), which is how the panel and the
// client know an entry. Every change goes to the table and the ini file
// together; the window's views follow through the client's signals.
#pragma once

#include "core/ui/ini_file.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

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
    // Reads the entries in ID order, names from the ini file.
    bool Load();

    int Count() const { return int(entries_.size()); }
    const ListEntry& At(int index) const { return entries_[size_t(index)]; }
    const std::vector<ListEntry>& Entries() const { return entries_; }
    // The names' lengths in bytes as sent, in list order.
    const std::vector<size_t>& NameLengths() const { return lengths_; }

    // The first entry whose name equals the filed form of name; -1 when none.
    int Find(const QString& name) const;
    // The entry's address (VideoPath or URL), empty when absent.
    QString Address(int index) const;

    // Files a new entry with the next own ID (its row and its section, in one
    // transaction); its index, or nothing when the database refused.
    std::optional<int> Add(const QString& name, const QString& address);
    // Writes the entry's name and address into its section.
    bool WriteEntry(int index, const QString& address);
    // Deletes the entry's row; when that succeeds, its section and the entry.
    bool Remove(int index);
    // Deletes every row; when that succeeds, the entries (and, when asked,
    // their sections).
    bool RemoveAll(bool eraseSections);

    int Selected() const { return selected_; }
    void Select(int index) { selected_ = index >= 0 && index < Count() ? index : -1; }

  private:
    const char* Table() const;
    const char* IdColumn() const;
    QString NameKey() const;
    QString AddressKey() const;

    ListKind kind_;
    QSqlDatabase db_;
    ui::IniFile* ini_ = nullptr;
    std::vector<ListEntry> entries_;
    std::vector<size_t> lengths_; // kept with entries_
    int selected_ = -1;
};

} // namespace videoclient
