// The library's pictures: covers and information pictures live as files in
// the data root's picture folder (Video/pic); rows keep only the file name.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace media {

// The data root's picture folder.
QString PictureFolder();
// The file of a stored picture name, only inside folder: nothing for an
// empty name or one that would leave it.
std::optional<QString> PictureFile(const QString& folder, const QString& name);

// Copies a picture into folder under a name of its own, made from the
// source's file name (characters a name cannot carry become "_"): the name
// itself, else name-1, name-2 ... A file of that name with the same content
// is taken as it is. The copy is written through the file writer
// (data::SaveFile), so a failed copy leaves no half picture. Returns the stored
// file name; nothing when the copy failed, with error set to the file it
// could not read or write (from the data root) and why ("cannot write
// Video/pic/poster.jpg: No space left on device").
std::optional<QString> StorePicture(const QString& source, const QString& folder, QString* error = nullptr);

// StorePicture for many pictures into one folder (an import): the folder's
// names and sizes are read once and kept, so a picture costs one read and one
// copy however many pictures of its name the folder holds (a share where
// every folder has its cover.jpg); a stored file's content is read only when
// its size equals the picture's, and only once.
class PictureStore {
  public:
    explicit PictureStore(QString folder);
    std::optional<QString> Store(const QString& source, QString* error = nullptr);

    // Where a picture goes, found without writing anything: its name in the
    // folder and, for a picture not stored there yet (fresh), the bytes to
    // write under that name.
    struct Place {
        QString name;
        QByteArray bytes;
        bool fresh = false;
    };
    // The name the picture at source takes, as Store gives it, without the
    // copy: a fresh picture's name is reserved in this store (a second
    // picture of that name takes the next one, the same picture again the
    // same), and its caller writes it (a save or an import writes it with
    // its rows, data::FileSet).
    std::optional<Place> Find(const QString& source, QString* error = nullptr);
    // The names of the files this store wrote into the folder (not those of
    // pictures it found stored already).
    const QStringList& Created() const { return created_; }

  private:
    static constexpr int kMaxNames = 10000;
    struct Stored {
        qint64 size = 0;
        QByteArray digest; // SHA-256 of the content, read when first needed
    };
    // A picture read, and its name: a stored one that holds it, or the first
    // of its names (name, name-1 ...) not taken.
    struct Looked {
        QString name, base, suffix; // its own name, and that name's parts
        QByteArray bytes, digest;
        std::optional<QString> stored;
        int firstFree = 0;
        QString Candidate(int n) const;
    };
    std::optional<Looked> Look(const QString& source, QString* error);
    bool Ready();
    void Add(const QString& name, qint64 size, const QByteArray& digest);
    // Whether stored is one of the names a picture called name may get.
    static bool IsNameOf(const QString& stored, const QString& name, const QString& base,
                         const QString& suffix);
    // Whether the stored file of that name has these bytes.
    bool Holds(const QString& name, const QByteArray& bytes, const QByteArray& digest);

    QString folder_;
    bool ready_ = false;
    quint64 folderDevice_ = 0, folderInode_ = 0; // of folder_, once ready
    QHash<QString, Stored> stored_;
    QSet<QString> folded_;                // the names of stored_, in lower case
    QHash<qint64, QStringList> bySize_;   // the stored names of each size
    QHash<QString, int> firstFree_;       // picture name -> no lower number is free
    QHash<QString, QByteArray> reserved_; // names Find gave fresh pictures, with their digests
    QStringList created_;
};

// How a JPEG picture is shaped: wider than high (an information picture) or
// upright or square (a cover); Unreadable when its size cannot be read.
enum class PictureShape { Unreadable, Landscape, Upright };
PictureShape ShapeOf(const QString& file);

// A file name from outside made safe as a picture name: separators, control
// characters and a leading dot become "_", at most 120 characters.
QString SafePictureName(const QString& fileName);

} // namespace media
