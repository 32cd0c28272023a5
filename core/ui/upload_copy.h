// Copying a file the installer uploads (an icon, an alarm sound) into one of
// the program's folders. The file name comes from outside, so it is joined
// under the folder with data::SafeJoin. The copy goes through data::FileWriter:
// it replaces the target only once it is complete and on the disk, so a
// failed copy (a full disk, an unreadable source) leaves the file that was
// there; a source that already is the target file is left as it is.
#pragma once

#include <QString>

namespace ui {

enum class UploadCopy {
    Copied,   // the target now holds the source's content
    SameFile, // the source is the target itself: nothing to do
    Kept,     // a file of that name was there and replace was false: it stays
    Failed,   // the name leaves the folder, or the folder or the copy could not be made (logged)
};

// Copies source into folder (made when missing) under fileName, a plain file
// name. With replace false a file of that name already there stays.
UploadCopy CopyUpload(const QString& source, const QString& folder, const QString& fileName,
                      bool replace = true);

// True for every outcome but Failed: the folder holds the file.
inline bool Uploaded(UploadCopy result) {
    return result != UploadCopy::Failed;
}

} // namespace ui
