// A small ini file with the Windows profile semantics: section and key names
// match without letter case, values come back verbatim (only surrounding
// blanks trimmed; no list splitting, no unquoting), and a write changes only
// the line it concerns, so comments, blank lines and line order stay. Lines
// before the first section belong to the section "". CRLF and LF files are
// both read (a carriage return that ends no line is text); a write keeps the
// file's line ending. The text is UTF-8, UTF-16 with its byte-order mark (as
// Windows editors save it), or else a one-byte code page read as Latin-1.
// The encoding found by the first read holds for the object's lifetime:
// writes keep it and its mark, and a Latin-1 file reloads as Latin-1 even
// when it no longer holds a byte that UTF-8 would refuse. (A UTF-8 file that
// another program filled with such bytes reloads as Latin-1, so that no byte
// is lost.) A missing file reads as empty and is created (UTF-8) by the first
// write.
// A write that could not be read back as written is refused: a line break in
// a section, key or value, a section with ']' or surrounding blanks, a key
// that is empty, holds '=', starts with ';' or '[' or has surrounding blanks,
// and text that a Latin-1 file cannot hold.
#pragma once

#include "core/data/file_save.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace ui {

class IniFile {
  public:
    IniFile() = default;
    explicit IniFile(const QString& path);

    const QString& FileName() const { return path_; }
    bool IsOpen() const { return !path_.isEmpty(); }
    // Reads the file again from disk, in the encoding it was read with.
    void Reload();

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // The value as an integer; defaultValue when missing or not an integer.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ValueExists(const QString& section, const QString& key) const;
    bool SectionExists(const QString& section) const;
    QStringList ReadSections() const;
    // The key names of a section, in file order.
    QStringList ReadSection(const QString& section) const;

    // Each write is saved to disk at once. False when the file cannot be
    // written whole (a full disk, say) or the write is refused (above); the
    // file and what the object reads are then unchanged.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool DeleteKey(const QString& section, const QString& key);
    bool EraseSection(const QString& section);
    // Whether a write of the value would be taken (see above).
    bool CanStore(const QString& section, const QString& key, const QString& value) const {
        return WhyNotStored(section, key, value).isEmpty();
    }
    // Why a write of the value would be refused ("\"Ночь\" has characters
    // outside Latin-1, the file's encoding"); empty when it would be taken.
    // A refused write tells a failure watch "cannot write <file>: <why>".
    QString WhyNotStored(const QString& section, const QString& key, const QString& value) const;

    // Several changes saved as one: after BeginBatch the writes change the
    // text in memory only; CommitBatch saves it once (to a temporary file
    // renamed over the old one, so the file holds all of the changes or none
    // of them). RollbackBatch, or a save that fails, puts the text back as
    // BeginBatch found it. IniBatch does this for a scope.
    void BeginBatch();
    // With Unplaced::KeptForStart (a text whose record committed it), a
    // text that cannot be put in place stays beside the file and in
    // memory, for the next start to put in place.
    bool CommitBatch(data::Unplaced unplaced = data::Unplaced::Dropped);
    void RollbackBatch();
    // For a file that must change together with something else (a database
    // commit between the two): writes the batch's text whole beside the file
    // and flushes it to the disk (data::FileWriter::Flush), so that all a
    // full disk can stop is done; CommitBatch then only puts it in place,
    // RollbackBatch drops it. False, the text back as BeginBatch found it,
    // when it cannot be written.
    bool PrepareBatch();
    // The batch's text written by PrepareBatch, until CommitBatch or
    // RollbackBatch; null when there is none.
    const data::FileWriter* PreparedWriter() const { return prepared_.get(); }

  private:
    struct Found {
        int sectionLine = -1; // the header line, -1 for the section "" (or missing)
        int keyLine = -1;
        int sectionEnd = -1; // one past the section's last line
        bool sectionFound = false;
    };
    Found Find(const QString& section, const QString& key) const;
    static bool IsSectionHeader(const QString& line, QString* name);
    static bool SplitKey(const QString& line, QString* key, QString* value);
    // Saves the whole text (batches: only at CommitBatch), replacing the file
    // only once the new text is written whole; false, the file unchanged,
    // when it cannot be.
    bool Save();
    // The whole text in the file's encoding and line ending.
    QByteArray Bytes() const;
    // Ends a batch that could not be saved: the text as BeginBatch found it.
    void UndoBatch();
    // Save after a change in memory; when it fails the text goes back to
    // before, as the file still has it.
    bool SaveChange(QStringList before);

    enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Latin1 };

    QString path_;
    QStringList lines_;
    bool crlf_ = false;
    Encoding encoding_ = Encoding::Utf8;
    bool encodingKnown_ = false; // read from the file, or fixed by its first write
    bool batch_ = false;
    QStringList beforeBatch_;
    std::shared_ptr<data::FileWriter> prepared_; // the batch's text, by PrepareBatch
};

// A batch of an ini file's writes for a scope: saved by commit(), undone in
// memory when the scope ends without it.
class IniBatch {
  public:
    explicit IniBatch(IniFile& ini) : ini_(ini) { ini_.BeginBatch(); }
    ~IniBatch() {
        if (!done_) ini_.RollbackBatch();
    }
    IniBatch(const IniBatch&) = delete;
    IniBatch& operator=(const IniBatch&) = delete;
    // IniFile::PrepareBatch; commit() then puts the text in place.
    bool prepare() {
        if (ini_.PrepareBatch()) return true;
        done_ = true;
        return false;
    }
    bool commit(data::Unplaced unplaced = data::Unplaced::Dropped) {
        done_ = true;
        return ini_.CommitBatch(unplaced);
    }

  private:
    IniFile& ini_;
    bool done_ = false;
};

} // namespace ui
