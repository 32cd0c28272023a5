// The one file writer: whole files, streamed files and copies replace the old
// file only when complete (a full disk, a missing folder, a refused file
// leave it byte for byte), keep its permissions, follow links, never replace
// a database the program has open, and clean up after killed runs only what
// no live writer holds. The private work folders likewise.
#include "core/data/data_root.h"
#include "core/data/failure_note.h"
#include "core/data/file_save.h"
#include "core/data/sha256.h"

#include "tests/support/full_disk.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Temporary = data::FileWriter::Temporary;

class FileSave : public testing::Test {
  protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    static QByteArray ReadAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void WriteAll(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Every entry of the folder, hidden ones too, sorted.
    QStringList Entries(const QString& folder = {}) const {
        return QDir(folder.isEmpty() ? dir.path() : folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    static QByteArray Pattern(qsizetype size) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char('a' + (i * 7 + i / 251) % 26);
        return bytes;
    }
    static mode_t Mode(const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    QTemporaryDir dir;
};

// Holds a lock on a file as a live writer does on its temporary file.
class HeldLock {
  public:
    explicit HeldLock(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY)) {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() { ::close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

  private:
    int fd_;
};

// The ways a file is written: whole, streamed in many pieces (both kinds of
// temporary file, and flushed before it is put in place), and copied from
// another file.
struct WriteWay {
    const char* name;
    std::function<bool(const QString& path, const QByteArray& bytes, QString* error)> write;
};

std::vector<WriteWay> WriteWays(const QString& copySource) {
    auto streamed = [](Temporary temporary, bool flushedFirst = false) {
        return [temporary, flushedFirst](const QString& path, const QByteArray& bytes, QString* error) {
            data::FileWriter out(path, temporary);
            bool ok = out.Open();
            for (qsizetype at = 0; ok && at < bytes.size(); at += 1000)
                ok =
                    out.Write(QByteArrayView(bytes).sliced(at, std::min<qsizetype>(1000, bytes.size() - at)));
            ok = ok && (!flushedFirst || out.Flush()) && out.Commit();
            *error = out.ErrorString();
            return ok;
        };
    };
    return {
        {"whole", [](const QString& path, const QByteArray& bytes,
                     QString* error) { return data::SaveFile(path, bytes, error); }},
        {"streamed", streamed(Temporary::Unnamed)},
        {"streamed, named from the start", streamed(Temporary::Named)},
        {"streamed and flushed, then put in place", streamed(Temporary::Unnamed, true)},
        {"copied",
         [copySource](const QString& path, const QByteArray& bytes, QString* error) {
             QFile source(copySource);
             if (!source.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                 source.write(bytes) != bytes.size())
                 return false;
             source.close();
             return data::CopyFile(copySource, path, error);
         }},
    };
}

TEST_F(FileSave, EveryWayReplacesOrCreatesTheWholeFileAndLeavesNothingBeside) {
    const QByteArray old = Pattern(18052), fresh = Pattern(200001).toUpper();
    ASSERT_TRUE(QDir().mkpath(Path("source")));
    for (const WriteWay& way : WriteWays(Path("source/in.bin"))) {
        SCOPED_TRACE(way.name);
        QFile::remove(Path("new.bin"));
        WriteAll(Path("old.bin"), old);
        QString error;
        EXPECT_TRUE(way.write(Path("old.bin"), fresh, &error)) << error.toStdString();
        EXPECT_TRUE(way.write(Path("new.bin"), fresh, &error)) << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(ReadAll(Path("old.bin")), fresh);
        EXPECT_EQ(ReadAll(Path("new.bin")), fresh);
        EXPECT_EQ(Entries(), (QStringList{"new.bin", "old.bin", "source"}));
        EXPECT_TRUE(way.write(Path("old.bin"), {}, &error));
        EXPECT_EQ(ReadAll(Path("old.bin")), QByteArray());
    }
}

// On a full disk every way fails and says which file and why; the old file
// keeps every byte and nothing is left beside it. Once there is room again,
// the same write goes through.
TEST_F(FileSave, OnAFullDiskEveryWayFailsAndTheOldFileStaysByteForByte) {
    const QByteArray old = Pattern(18052), fresh = Pattern(30000).toUpper();
    ASSERT_TRUE(QDir().mkpath(Path("source")));
    WriteAll(Path("source/in.bin"), fresh); // made before the disk is full
    auto ways = WriteWays(Path("source/in.bin"));
    // The copy's source is in place already: a full disk cannot write it.
    ways.back().write = [this](const QString& path, const QByteArray&, QString* error) {
        return data::CopyFile(Path("source/in.bin"), path, error);
    };
    for (const WriteWay& way : ways) {
        SCOPED_TRACE(way.name);
        WriteAll(Path("backup.ini"), old);
        QString error;
        {
            const support::FullDisk full;
            EXPECT_FALSE(way.write(Path("backup.ini"), fresh, &error));
            EXPECT_FALSE(way.write(Path("never.ini"), fresh, &error));
        }
        EXPECT_TRUE(error.startsWith("cannot write " + Path("never.ini") + ": ")) << error.toStdString();
        EXPECT_EQ(ReadAll(Path("backup.ini")), old);
        EXPECT_EQ(Entries(), (QStringList{"backup.ini", "source"}));
        EXPECT_TRUE(way.write(Path("backup.ini"), fresh, &error)) << error.toStdString();
        EXPECT_EQ(ReadAll(Path("backup.ini")), fresh);
    }
}

// A write that fails says which file, named from the data root where it
// lies under it (the line a user reads names it once, and not by the
// machine's whole path), and tells a failure watch why.
TEST_F(FileSave, AFailedWriteNamesItsFileFromTheDataRootAndTellsAFailureWatch) {
    ASSERT_TRUE(QDir().mkpath(Path("root/Config")));
    ASSERT_TRUE(QDir().mkpath(Path("elsewhere")));
    data::SetDataRoot(Path("root"));
    const auto reset = qScopeGuard([] { data::ResetDataRoot(); });
    struct Case {
        const char* name;
        QString path;
        QString said;
    };
    const Case cases[] = {
        {"under the data root", Path("root/Config/Numbers.ini"),
         "cannot write Config/Numbers.ini: File too large"},
        {"outside it", Path("elsewhere/Numbers.ini"),
         "cannot write " + Path("elsewhere/Numbers.ini") + ": File too large"},
        {"beside it, with its name as the start of another's", Path("root2.ini"),
         "cannot write " + Path("root2.ini") + ": File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const data::FailureWatch watch;
        QString error;
        {
            const support::FullDisk full;
            EXPECT_FALSE(data::SaveFile(c.path, "[Number]\n1=One\n", &error));
        }
        EXPECT_EQ(error, c.said);
        EXPECT_EQ(watch.Reason(), c.said);
    }
    EXPECT_EQ(data::ShownPath(Path("root")), Path("root"));
    EXPECT_EQ(data::ShownPath(Path("root/a/../Config/x.ini")), "Config/x.ini");
}

TEST_F(FileSave, AFileThatCannotBeWrittenIsRefusedAtOpenAndStays) {
    WriteAll(Path("old.ini"), "old");
    ASSERT_TRUE(QDir().mkpath(Path("folder.ini")));
    struct Case {
        const char* name;
        QString path;
        const char* why;
    };
    std::vector<Case> cases = {
        {"a missing folder", Path("missing/x.ini"), "No such file or directory"},
        {"a folder", Path("folder.ini"), "it is a folder"},
        {"a folder's path", Path("folder.ini/"), "it is a folder"},
    };
    if (::geteuid() != 0) { // the superuser writes any file
        ASSERT_TRUE(QFile::setPermissions(Path("old.ini"), QFile::ReadOwner));
        cases.push_back({"a read-only file", Path("old.ini"), "Permission denied"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data::FileWriter out(c.path);
        EXPECT_FALSE(out.Open());
        EXPECT_EQ(out.ErrorString(), "cannot write " + c.path + ": " + c.why);
        EXPECT_FALSE(out.Write("x"));
        EXPECT_FALSE(out.Commit());
        EXPECT_EQ(out.ErrorString(), "cannot write " + c.path + ": " + c.why);
    }
    EXPECT_EQ(ReadAll(Path("old.ini")), "old");
    EXPECT_EQ(Entries(), (QStringList{"folder.ini", "old.ini"}));
    EXPECT_TRUE(Entries(Path("folder.ini")).isEmpty());
    QString error;
    EXPECT_FALSE(data::CopyFile(Path("gone.ini"), Path("old.ini"), &error));
    EXPECT_TRUE(error.startsWith("cannot read " + Path("gone.ini"))) << error.toStdString();
    EXPECT_EQ(ReadAll(Path("old.ini")), "old");
}

// Until the commit the old file is what readers see; a writer dropped or
// cancelled leaves it and nothing beside it. One named from the start shows
// its temporary file meanwhile, under the writer's own pattern.
TEST_F(FileSave, UntilTheCommitTheOldFileStaysAndACancelLeavesNothing) {
    for (Temporary temporary : {Temporary::Unnamed, Temporary::Named}) {
        SCOPED_TRACE(temporary == Temporary::Named ? "named" : "unnamed");
        WriteAll(Path("gw.ini"), "old");
        {
            data::FileWriter dropped(Path("gw.ini"), temporary);
            ASSERT_TRUE(dropped.Open());
            ASSERT_TRUE(dropped.Write("new"));
            EXPECT_EQ(ReadAll(Path("gw.ini")), "old");
            const QStringList during = Entries();
            if (temporary == Temporary::Named) {
                ASSERT_EQ(during.size(), 2);
                EXPECT_TRUE(QRegularExpression("^\\.gw\\.ini\\.tessaro-save-[A-Za-z0-9]{6}$")
                                .match(during[0])
                                .hasMatch())
                    << during[0].toStdString();
            } else {
                EXPECT_EQ(during, QStringList{"gw.ini"});
            }
        }
        data::FileWriter cancelled(Path("gw.ini"), temporary);
        ASSERT_TRUE(cancelled.Open());
        ASSERT_TRUE(cancelled.Write("new"));
        cancelled.Cancel();
        EXPECT_FALSE(cancelled.Commit());
        EXPECT_EQ(ReadAll(Path("gw.ini")), "old");
        EXPECT_EQ(Entries(), QStringList{"gw.ini"});
        // Flushed (named beside the old file), then dropped: nothing is left.
        {
            data::FileWriter flushed(Path("gw.ini"), temporary);
            ASSERT_TRUE(flushed.Open() && flushed.Write("new") && flushed.Flush());
            EXPECT_EQ(ReadAll(Path("gw.ini")), "old");
            EXPECT_EQ(Entries().size(), 2);
        }
        EXPECT_EQ(ReadAll(Path("gw.ini")), "old");
        EXPECT_EQ(Entries(), QStringList{"gw.ini"});
    }
}

// The replaced file keeps its permissions; a new one gets 0666 less the umask.
TEST_F(FileSave, KeepsThePermissionsOfTheFileItReplaces) {
    const mode_t umask = ::umask(027);
    WriteAll(Path("kept.ini"), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(Path("kept.ini")).constData(), 0604), 0);
    for (Temporary temporary : {Temporary::Unnamed, Temporary::Named}) {
        data::FileWriter out(Path("kept.ini"), temporary);
        EXPECT_TRUE(out.Open() && out.Write("new") && out.Commit()) << out.ErrorString().toStdString();
        EXPECT_EQ(Mode(Path("kept.ini")), 0604u);
    }
    EXPECT_TRUE(data::SaveFile(Path("fresh.ini"), "new"));
    EXPECT_EQ(Mode(Path("fresh.ini")), 0640u);
    ::umask(umask);
}

// A link stays a link: the file it names is replaced.
TEST_F(FileSave, ALinkIsFollowedToTheFileItNames) {
    ASSERT_TRUE(QDir().mkpath(Path("real")));
    WriteAll(Path("real/names.ini"), "old");
    ASSERT_TRUE(QFile::link(Path("real/names.ini"), Path("link.ini")));
    ASSERT_TRUE(data::SaveFile(Path("link.ini"), "new"));
    EXPECT_TRUE(QFileInfo(Path("link.ini")).isSymLink());
    EXPECT_EQ(ReadAll(Path("real/names.ini")), "new");
    EXPECT_EQ(Entries(Path("real")), QStringList{"names.ini"});
}

// A killed run leaves its temporary file (".<name>.tessaro-save-XXXXXX")
// when it died between naming it and the rename. The next write of the same
// file removes such files nobody holds locked, and only those: the one a live
// writer holds stays (and that writer still commits), and so do other files'
// leftovers and files of the user that only look alike.
TEST_F(FileSave, TheNextWriteRemovesWhatKilledRunsLeftAndNothingALiveWriterHolds) {
    WriteAll(Path("gw.ini"), "old");
    const QStringList killed = {".gw.ini.tessaro-save-Ab12Cd", ".gw.ini.tessaro-save-000000"};
    const QStringList others = {
        ".gw.ini.tessaro-save-Held00",    // locked below, as by a live writer
        ".other.ini.tessaro-save-Ab12Cd", // another file's
        ".gw.ini.tessaro-save-Ab12C",     // not the pattern
        ".gw.ini.tessaro-save-Ab12Cd7",   //
        ".gw.ini.tessaro-save-Ab-2Cd",    //
        "gw.ini.Ab12Cd",                  // a user's file
    };
    for (const QString& name : killed + others)
        WriteAll(Path(name), "left");
    ASSERT_TRUE(QDir().mkpath(Path(".gw.ini.tessaro-save-Dir000"))); // a folder is never taken
    const HeldLock held(Path(".gw.ini.tessaro-save-Held00"));
    const QStringList before = Entries();
    data::FileWriter live(Path("gw.ini"), Temporary::Named);
    ASSERT_TRUE(live.Open());
    ASSERT_TRUE(live.Write("from the live writer"));
    QStringList withLive = Entries();
    for (const QString& name : before)
        withLive.removeOne(name);
    ASSERT_EQ(withLive.size(), 1); // the live writer's temporary file
    const QString liveTemporary = withLive.front();

    ASSERT_TRUE(data::SaveFile(Path("gw.ini"), "new"));
    EXPECT_EQ(ReadAll(Path("gw.ini")), "new");
    QStringList expected = before + QStringList{liveTemporary};
    for (const QString& name : killed)
        expected.removeOne(name);
    expected.sort();
    EXPECT_EQ(Entries(), expected);
    for (const QString& name : others)
        EXPECT_EQ(ReadAll(Path(name)), "left") << name.toStdString();

    ASSERT_TRUE(live.Commit()) << live.ErrorString().toStdString();
    EXPECT_EQ(ReadAll(Path("gw.ini")), "from the live writer");
    expected.removeOne(liveTemporary);
    EXPECT_EQ(Entries(), expected);
}

// A long name still has room for its temporary file's name.
TEST_F(FileSave, ALongNameIsWritten) {
    const QString name = QString(240, QLatin1Char('n')) + ".ini";
    for (Temporary temporary : {Temporary::Unnamed, Temporary::Named}) {
        data::FileWriter out(Path(name), temporary);
        EXPECT_TRUE(out.Open() && out.Write("x") && out.Commit()) << out.ErrorString().toStdString();
    }
    EXPECT_EQ(Entries(), QStringList{name});
}

// A database this program has open is never replaced, under any name; once
// it is closed, or for a file that is open but no database, writes go through.
TEST_F(FileSave, ADatabaseTheProgramHasOpenIsNeverReplaced) {
    ASSERT_TRUE(QDir().mkpath(Path("sub")));
    const QString file = Path("DB.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "file_save_live");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec("create table t(x)"));
        ASSERT_TRUE(QFile::link(file, Path("link.db")));
        const QByteArray before = ReadAll(file);
        EXPECT_TRUE(data::IsOpenDatabaseFile(file));
        for (const QString& path : {file, Path("sub/../DB.db"), Path("link.db")}) {
            SCOPED_TRACE(path.toStdString());
            QString error;
            EXPECT_FALSE(data::SaveFile(path, "not a database", &error));
            EXPECT_TRUE(error.endsWith("it is a database the program has open")) << error.toStdString();
            EXPECT_FALSE(data::CopyFile(Path("link.db"), path));
        }
        EXPECT_EQ(ReadAll(file), before);
        EXPECT_TRUE(QSqlQuery(db).exec("insert into t values (1)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("file_save_live");
    EXPECT_FALSE(data::IsOpenDatabaseFile(file));
    EXPECT_TRUE(data::SaveFile(file, "replaced"));

    WriteAll(Path("open.txt"), "old");
    QFile open(Path("open.txt"));
    ASSERT_TRUE(open.open(QIODevice::ReadOnly));
    EXPECT_FALSE(data::IsOpenDatabaseFile(Path("open.txt")));
    EXPECT_TRUE(data::SaveFile(Path("open.txt"), "new"));
}

// ---- Work folders ---------------------------------------------------------------------

TEST_F(FileSave, AWorkFolderIsPrivateAndGoesWithEverythingInIt) {
    QString path;
    {
        const data::WorkFolder work("tessaro-test", dir.path());
        ASSERT_TRUE(work.IsValid()) << work.ErrorString().toStdString();
        path = work.Path();
        EXPECT_TRUE(QRegularExpression("/tessaro-test-[A-Za-z0-9]{6}$").match(path).hasMatch());
        EXPECT_EQ(Mode(path), 0700u);
        ASSERT_TRUE(data::SaveFile(work.FilePath("music.db"), "work"));
        ASSERT_TRUE(QDir().mkpath(work.FilePath("inner")));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(Entries().isEmpty());

    const data::WorkFolder nowhere("tessaro-test", Path("missing"));
    EXPECT_FALSE(nowhere.IsValid());
    EXPECT_TRUE(nowhere.ErrorString().contains(Path("missing"))) << nowhere.ErrorString().toStdString();
}

// Making a work folder removes the folders of its prefix that killed runs
// left (nobody holds them locked), with what they hold; a live one stays, and
// so does anything else.
TEST_F(FileSave, MakingAWorkFolderRemovesOnlyTheFoldersKilledRunsLeft) {
    for (const char* name : {"tessaro-test-Ab12Cd", "tessaro-test-Ef34Gh"}) {
        ASSERT_TRUE(QDir().mkpath(Path(name) + "/inner"));
        WriteAll(Path(name) + "/music.db", "left");
    }
    const QStringList others = {"tessaro-tester-Ab12Cd", "tessaro-test-Ab12", "other-Ab12Cd"};
    for (const QString& name : others)
        ASSERT_TRUE(QDir().mkpath(Path(name)));
    WriteAll(Path("tessaro-test-File00"), "a file of the pattern");
    const data::WorkFolder live("tessaro-test", dir.path());
    ASSERT_TRUE(live.IsValid());
    WriteAll(live.FilePath("music.db"), "live");
    const QString liveName = QFileInfo(live.Path()).fileName();

    const data::WorkFolder next("tessaro-test", dir.path());
    ASSERT_TRUE(next.IsValid());
    const QString nextName = QFileInfo(next.Path()).fileName();
    QStringList expected = others + QStringList{"tessaro-test-File00", liveName, nextName};
    expected.sort();
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(ReadAll(live.FilePath("music.db")), "live");
}

// The digest every writer records of what it wrote (a file saved with rows,
// its record's, which a start after a cut checks the file against) is the
// SHA-256 of the content in hex, as Qt's own hash makes it: for every way a
// content is written, for an empty one, one of many pieces and one longer
// than a read chunk; the hash of a stream answers in the middle and goes on.
// A digest a set is given with the bytes (a picture hashed where it was
// read) is recorded as it is: the bytes are not hashed twice.
TEST_F(FileSave, EveryWriterRecordsTheSha256OfWhatItWrote) {
    const auto qtSha256 = [](const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    };
    EXPECT_EQ(data::Sha256::HexOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(data::Sha256::HexOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    ASSERT_TRUE(QDir().mkpath(Path("source")));
    using Write = std::function<QByteArray(const QString& path, const QByteArray& bytes)>;
    // Each way writes the bytes and answers the digest it records.
    const auto fromSet = [](data::FileSet& files) {
        const std::vector<data::FileSet::Prepared> prepared = files.PreparedFiles();
        return prepared.size() == 1 ? prepared.front().digest : QByteArray("<none prepared>");
    };
    const struct Way {
        const char* name;
        Write write;
    } ways[] = {
        {"a writer, in pieces",
         [](const QString& path, const QByteArray& bytes) {
             data::FileWriter out(path);
             bool ok = out.Open();
             for (qsizetype at = 0; ok && at < bytes.size(); at += 777)
                 ok =
                     out.Write(QByteArrayView(bytes).sliced(at, std::min<qsizetype>(777, bytes.size() - at)));
             return ok && out.Flush() ? out.Digest() : QByteArray("<not written>");
         }},
        {"a writer, from a stream",
         [](const QString& path, const QByteArray& bytes) {
             QBuffer source;
             source.setData(bytes);
             source.open(QIODevice::ReadOnly);
             data::FileWriter out(path, Temporary::Named);
             return out.Open() && out.WriteFrom(source) && out.Flush() ? out.Digest()
                                                                       : QByteArray("<not written>");
         }},
        {"a set's bytes",
         [fromSet](const QString& path, const QByteArray& bytes) {
             data::FileSet files;
             files.Add(path, bytes);
             return files.Prepare() ? fromSet(files) : QByteArray("<not written>");
         }},
        {"a set's bytes written at once",
         [fromSet](const QString& path, const QByteArray& bytes) {
             data::FileSet files;
             return files.Write(path, bytes) && files.Prepare() ? fromSet(files)
                                                                : QByteArray("<not written>");
         }},
        {"a set's copy",
         [this, fromSet](const QString& path, const QByteArray& bytes) {
             WriteAll(Path("source/in.bin"), bytes);
             data::FileSet files;
             files.AddCopy(Path("source/in.bin"), path);
             return files.Prepare() ? fromSet(files) : QByteArray("<not written>");
         }},
        {"a writer joined to a set",
         [fromSet](const QString& path, const QByteArray& bytes) {
             data::FileWriter out(path);
             if (!out.Open() || !out.Write(bytes) || !out.Flush()) return QByteArray("<not written>");
             data::FileSet files;
             files.Join(out, {});
             return files.Prepare() ? fromSet(files) : QByteArray("<not written>");
         }},
        {"the open file, read from its start",
         [](const QString& path, const QByteArray& bytes) {
             QFile file(path);
             if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate) ||
                 file.write(bytes) != bytes.size() || !file.flush())
                 return QByteArray("<not written>");
             return data::DigestOfOpenFile(file.handle());
         }},
    };
    for (const QByteArray& bytes : {QByteArray(), QByteArray("x"), Pattern(200001)}) {
        data::Sha256 stream;
        stream.Add(QByteArrayView(bytes).first(bytes.size() / 2));
        EXPECT_EQ(stream.Hex(), qtSha256(bytes.first(bytes.size() / 2)));
        stream.Add(QByteArrayView(bytes).sliced(bytes.size() / 2));
        EXPECT_EQ(stream.Hex(), qtSha256(bytes)) << bytes.size() << " bytes, hashed in two parts";
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.name) + ", " + std::to_string(bytes.size()) + " bytes");
            EXPECT_EQ(way.write(Path("file.bin"), bytes), qtSha256(bytes));
        }
    }
    data::FileSet given;
    ASSERT_TRUE(given.Write(Path("picture.jpg"), "picture", "the digest it came with"));
    EXPECT_EQ(fromSet(given), "the digest it came with");
}

// Runs that make work folders of one name side by side each take the
// others' new folders for leftovers until those are locked: a folder taken
// away before it was even opened is another run's doing, and another name
// is made, never a failure.
TEST_F(FileSave, WorkFoldersMadeSideBySideAreAllMade) {
    constexpr int kRuns = 4, kFoldersEach = 400;
    std::atomic<int> failed{0};
    std::vector<std::thread> runs;
    for (int r = 0; r < kRuns; ++r)
        runs.emplace_back([&] {
            for (int i = 0; i < kFoldersEach; ++i) {
                const data::WorkFolder work("tessaro-test", dir.path());
                if (!work.IsValid() || !QFileInfo(work.Path()).isDir()) ++failed;
            }
        });
    for (std::thread& run : runs)
        run.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_TRUE(Entries().isEmpty()) << Entries().join(' ').toStdString();
}

} // namespace
