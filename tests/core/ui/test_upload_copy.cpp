// Copying an uploaded file into a folder of the program: a file already there
// is replaced only by a complete copy (or kept), a source that is the target
// itself is left alone, and a name that would leave the folder is refused.
#include "core/ui/upload_copy.h"

#include "core/data/file_save.h"

#include "tests/support/full_disk.h"
#include "tests/support/harness.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using ui::UploadCopy;

class UploadCopyTest : public support::Harness {
  protected:
    // The upload as an action that writes it alone: added to a set of its
    // own, which is then written.
    static UploadCopy CopyUpload(const QString& source, const QString& folder, const QString& fileName,
                                 bool replace = true) {
        data::FileSet files;
        const UploadCopy added = ui::AddUpload(files, source, folder, fileName, replace);
        return added == UploadCopy::Copied && !files.Commit() ? UploadCopy::Failed : added;
    }
};

TEST_F(UploadCopyTest, ReplacesKeepsOrLeavesTheTargetAsAsked) {
    struct Case {
        const char* name;
        const char* source; // below the data root
        const char* fileName;
        bool replace;
        UploadCopy expected;
        const char* content; // of "icons/<fileName>" afterwards, null: no such file
    };
    const Case cases[] = {
        {"a new file", "in/new.jpg", "new.jpg", true, UploadCopy::Copied, "upload"},
        {"over an older file", "in/new.jpg", "old.jpg", true, UploadCopy::Copied, "upload"},
        {"an older file kept", "in/new.jpg", "old.jpg", false, UploadCopy::Kept, "old"},
        {"the target itself", "icons/old.jpg", "old.jpg", true, UploadCopy::SameFile, "old"},
        {"the target by another path", "icons/../icons/./old.jpg", "old.jpg", true, UploadCopy::SameFile,
         "old"},
        {"a source that is gone", "in/gone.jpg", "old.jpg", true, UploadCopy::Failed, "old"},
        {"a folder in the way", "in/new.jpg", "taken.jpg", true, UploadCopy::Failed, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Path("icons")).removeRecursively();
        WriteFile("in/new.jpg", "upload");
        WriteFile("icons/old.jpg", "old");
        QDir().mkpath(Path("icons/taken.jpg"));
        EXPECT_EQ(CopyUpload(Path(c.source), Path("icons"), c.fileName, c.replace), c.expected);
        const QString target = Path(QStringLiteral("icons/") + c.fileName);
        if (c.content) {
            EXPECT_EQ(ReadFile(QStringLiteral("icons/") + c.fileName), c.content);
        } else {
            EXPECT_FALSE(QFileInfo(target).isFile());
        }
        // No temporary file is left beside the targets.
        EXPECT_EQ(QDir(Path("icons")).entryList(QDir::Files, QDir::Name).size(),
                  c.expected == UploadCopy::Copied && QString(c.fileName) == "new.jpg" ? 2 : 1);
    }
}

// On a full disk an upload fails, small or large: the picture or sound of
// that name keeps every byte and nothing is left beside it. Once there is
// room, it is copied.
TEST_F(UploadCopyTest, OnAFullDiskTheCopyFailsAndTheOldFileStaysByteForByte) {
    const QByteArray old(20004, 'o');
    const auto all = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    for (qsizetype size : {1, 5000, 300000}) {
        SCOPED_TRACE(size);
        const QByteArray upload(size, 'u');
        WriteFile("sounds/alarm.wav", old);
        WriteFile("in/alarm.wav", upload);
        {
            const support::FullDisk full;
            EXPECT_EQ(CopyUpload(Path("in/alarm.wav"), Path("sounds"), "alarm.wav"), UploadCopy::Failed);
            EXPECT_EQ(CopyUpload(Path("in/alarm.wav"), Path("sounds"), "new.wav"), UploadCopy::Failed);
        }
        EXPECT_EQ(ReadFile("sounds/alarm.wav"), old);
        EXPECT_EQ(QDir(Path("sounds")).entryList(all), QStringList{"alarm.wav"});
        EXPECT_EQ(CopyUpload(Path("in/alarm.wav"), Path("sounds"), "alarm.wav"), UploadCopy::Copied);
        EXPECT_EQ(ReadFile("sounds/alarm.wav"), upload);
        EXPECT_EQ(QDir(Path("sounds")).entryList(all), QStringList{"alarm.wav"});
    }
}

TEST_F(UploadCopyTest, MakesTheFolderAndRefusesNamesThatLeaveIt) {
    WriteFile("in/new.jpg", "upload");
    EXPECT_TRUE(ui::Uploaded(CopyUpload(Path("in/new.jpg"), Path("made/here"), "new.jpg")));
    EXPECT_EQ(ReadFile("made/here/new.jpg"), "upload");
    for (const char* bad : {"../escape.jpg", "..", "a/b.jpg", "a\\b.jpg", ""}) {
        EXPECT_EQ(CopyUpload(Path("in/new.jpg"), Path("made"), bad), UploadCopy::Failed) << bad;
    }
    EXPECT_FALSE(QFile::exists(Path("escape.jpg")));
}

} // namespace
