// Copying a file the installer uploads (an icon, an alarm sound) into one of
// the program's folders. The file name comes from outside, so it is joined
// under the folder with data::SafeJoin. The copy joins the action's file set
// (data::FileSet): it is written beside the file it replaces with the
// action's other files and put in place only once all of them were written,
// so a failed copy (a full disk, an unreadable source) leaves every file of
// the action as it was; a source that already is the target file is left as
// it is.
#pragma once

#include <QString>

namespace data {
class FileSet;
}

namespace ui {

enum class UploadCopy {
    Copied,   // the copy is in the set: the target holds the source's content once the set is written
    SameFile, // the source is the target itself: nothing to do
    Kept,     // a file of that name was there and replace was false: it stays
    Failed,   // the name leaves the folder, the source cannot be read or the folder not be made (logged)
};

// Adds the copy of source into folder (made when missing) under fileName, a
// plain file name, to files. With replace false a file of that name already
// there stays.
UploadCopy AddUpload(data::FileSet& files, const QString& source, const QString& folder,
                     const QString& fileName, bool replace = true);

// True for every outcome but Failed: the folder holds the file once the set
// is written.
inline bool Uploaded(UploadCopy result) {
    return result != UploadCopy::Failed;
}

} // namespace ui
