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

// Where pictures copied into one folder go (a save's cover and information
// picture, an import's covers): each under a name of its own, made from the
// source's file name (characters a name cannot carry become "_"): the name
// itself, else name-1, name-2 ... A file of one of its names with the same
// content is taken as it is, and is not copied again. The folder's names
// and sizes are read once and kept, so a picture costs one read however
// many pictures of its name the folder holds (a share where every folder
// has its cover.jpg); a stored file's content is read only when its size
// equals the picture's, and only once. The store writes nothing: its
// caller writes each fresh picture with the rows that name it
// (data::FileSet, data::CommitWithFiles).
class PictureStore {
  public:
    explicit PictureStore(QString folder);

    // Where a picture goes: its name in the folder and, for a picture not
    // stored there yet (fresh), the bytes to write under that name and
    // their digest (data::Sha256, hex), which its file's record takes as it
    // is: the picture is hashed once.
    struct Place {
        QString name;
        QByteArray bytes, digest;
        bool fresh = false;
    };
    // The name the picture at source takes. A fresh picture's name is
    // reserved in this store (a second picture of that name takes the next
    // one, the same picture again the same), and its caller writes it.
    // Nothing when the picture cannot be read or given a name, with error
    // set to why: the file it could not read (from the data root) and why
    // ("cannot read in/poster.jpg: Permission denied").
    std::optional<Place> Find(const QString& source, QString* error = nullptr);

  private:
    static constexpr int kMaxNames = 10000;
    struct Stored {
        qint64 size = 0;
        QByteArray digest; // SHA-256 (hex) of the content, read when first needed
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
};

// How a JPEG picture is shaped: wider than high (an information picture) or
// upright or square (a cover); Unreadable when its size cannot be read.
enum class PictureShape { Unreadable, Landscape, Upright };
PictureShape ShapeOf(const QString& file);

// A file name from outside made safe as a picture name: separators, control
// characters and a leading dot become "_", at most 120 characters.
QString SafePictureName(const QString& fileName);

} // namespace media
