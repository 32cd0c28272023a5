// tessaro-mkdb: makes the databases of a data root from the base schema and
// runs the start-up upgrade on them, keeping every database it is not asked
// to make.
//
//   tessaro-mkdb --root DIR [FILE...] [--replace FILE]... [--video-client]
//                [--security-pin-file F] [--settings-pin-file F]
//
// Without FILE: the panel's Database/DB.db and Database/Video/Video.db (with
// --video-client also the video client's config/DB.db), each made only when
// it is missing; one that exists is kept as it is. FILE (relative to DIR, one
// of those three) names exactly the databases to make; a named one that
// exists is refused unless it is named with --replace, which makes a new one
// and moves the old file (with its journal, which belongs to it) aside under
// a new name of its own: nothing is deleted, nothing overwritten. The tool
// says which files it made, which it kept and where an old one went.
//
// --security-pin-file gives the installation's first security PIN (the first
// line of F, "-" for the standard input: four digits); the database keeps
// only its salted hash. --settings-pin-file gives the first PIN of the
// settings area the same way (without it the settings cannot be entered
// until a PIN is stored). Both are for a new Database/DB.db only.
//
// A run holds the lock of each program whose databases it makes, the lock
// that program holds while it runs (the panel's tessaro.lock for
// Database/DB.db and Database/Video/Video.db, Vidalko's vidalko.lock for
// config/DB.db), from before it looks at the root until it ends: while the
// program (or another run) holds it, the run is refused and nothing is made.
//
// Each database is built under a temporary name beside its final one and
// renamed into place only when it is complete and synced, the folder synced
// after the old one is moved aside and after the new one is in place, so a
// run that is stopped half-way, or a power cut, leaves no database behind
// that a program would take.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/database_check.h"
#include "core/data/file_save.h"
#include "core/data/password.h"
#include "core/data/root_lock.h"
#include "core/data/schema.h"
#include "core/data/upgrade.h"

namespace {

// Exit statuses: 1 a database could not be made (a program or another run
// holds the root's lock, among others), 2 a wrong option.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int Fail(const QString& text, int status = kExitFailed) {
    std::fprintf(stderr, "tessaro-mkdb: %s\n", qPrintable(text));
    return status;
}

void Say(const QString& text) {
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// The system's words for errno.
QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The databases the tool makes, by their names under the data root.
struct Known {
    const char* name;
    data::SchemaKind kind;
};
constexpr Known kKnown[] = {{"Database/DB.db", data::SchemaKind::Panel},
                            {"Database/Video/Video.db", data::SchemaKind::Media},
                            {"config/DB.db", data::SchemaKind::VideoClient}};

QString KnownNames() {
    QStringList names;
    for (const Known& k : kKnown)
        names << QLatin1String(k.name);
    return names.join(QStringLiteral(", "));
}

// The known database a FILE argument names (relative to the root, or a path
// under it; letter case as the programs find files), or -1.
int KnownIndex(const QString& argument, const QString& root) {
    QString relative = QDir::cleanPath(argument);
    if (QDir::isAbsolutePath(relative)) relative = QDir(root).relativeFilePath(relative);
    for (int i = 0; i < int(std::size(kKnown)); ++i)
        if (relative.compare(QLatin1String(kKnown[i].name), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The files that belong to a database: SQLite keeps a write's journal (or
// its write-ahead log and index) beside it under its name, and plays a hot
// journal back into whatever database it then finds under that name.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

// Whether anything (a file, a folder, a link, also one to nothing) has that
// name.
bool Taken(const QString& path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Renames from to to, never over an existing entry: false (errno EEXIST)
// when to is taken.
bool RenameNoReplace(const QString& from, const QString& to) {
    const QByteArray f = QFile::encodeName(from), t = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system that cannot refuse by itself: asked first.
    if (Taken(to)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(f.constData(), t.constData()) == 0;
}

// A new name beside path for an old database and its companions, none of
// them taken: "DB.db.replaced-20120305-090703", then "-2", "-3" ...
QString AsideName(const QString& path) {
    const QString stamp = path + QStringLiteral(".replaced-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? stamp : stamp + QStringLiteral("-%1").arg(n);
        bool free = !Taken(candidate);
        for (const char* companion : kCompanions)
            free = free && !Taken(candidate + QLatin1String(companion));
        if (free) return candidate;
    }
}

// A database to make.
struct Target {
    QString name;    // as named under the data root
    QString path;    // where it ends up
    QString partial; // where it is built
    data::SchemaKind kind;
    bool exists = false; // something has its name now (--replace: moved aside)
};

// Moves what lies at t.path (when anything) and its companions aside under
// one new name; says where they went. False, with the message given, when
// one could not be moved.
bool MoveAside(const Target& t) {
    QStringList present;
    if (Taken(t.path)) present << QString();
    for (const char* companion : kCompanions)
        if (Taken(t.path + QLatin1String(companion))) present << QLatin1String(companion);
    if (present.isEmpty()) return true;
    const QString aside = AsideName(t.path);
    for (const QString& suffix : present) {
        if (!RenameNoReplace(t.path + suffix, aside + suffix)) {
            Fail(QStringLiteral("cannot move %1 aside to %2: %3")
                     .arg(data::ShownPath(t.path + suffix), data::ShownPath(aside + suffix), Reason(errno)));
            return false;
        }
        if (suffix.isEmpty())
            Say(QStringLiteral("moved the old %1 aside to %2")
                    .arg(data::ShownPath(t.path), data::ShownPath(aside)));
        else
            Say(QStringLiteral("moved %1 (it belongs to the old %2) aside to %3")
                    .arg(data::ShownPath(t.path + suffix), data::ShownPath(t.path),
                         data::ShownPath(aside + suffix)));
    }
    data::SyncFolderOf(t.path);
    return true;
}

// The first line of the file ("-": standard input), trimmed; nothing when it
// cannot be read.
std::optional<QString> ReadFirstLine(const QString& path) {
    QFile file;
    bool open = false;
    if (path == QLatin1String("-")) {
        open = file.open(stdin, QIODevice::ReadOnly | QIODevice::Text);
    } else {
        file.setFileName(path);
        open = file.open(QIODevice::ReadOnly | QIODevice::Text);
    }
    if (!open) return std::nullopt;
    return QString::fromUtf8(file.readLine(256)).trimmed();
}

// Makes the folder and those above it that are missing, syncing the folder
// that gets each new one. False (what could not be made and why in problem)
// when one cannot be made.
bool MakeFolders(const QString& folder, QString* problem) {
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    QStringList missing;
    for (QString at = clean; !Taken(at); at = QFileInfo(at).path())
        missing.prepend(at);
    for (const QString& made : missing) {
        if (::mkdir(QFile::encodeName(made).constData(), 0755) != 0 && errno != EEXIST) {
            *problem = QStringLiteral("cannot create the folder %1: %2").arg(made, Reason(errno));
            return false;
        }
        data::SyncFolderOf(made);
    }
    if (!QFileInfo(clean).isDir()) {
        *problem = QStringLiteral("%1 is not a folder").arg(clean);
        return false;
    }
    return true;
}

// The lock a program holds on its data root while it runs.
struct ProgramLock {
    const char* file;    // in the data root
    const char* program; // whose it is, in a sentence
    const char* whose;
};
constexpr ProgramLock kPanelLock{"tessaro.lock", "the panel", "the panel's"};
constexpr ProgramLock kClientLock{"vidalko.lock", "Vidalko", "Vidalko's"};

// Takes the lock as the program takes it (an exclusive flock on the file,
// made where it is missing), held until the process ends. False, with the
// message given, when another process holds it or it cannot be taken.
bool TakeLock(const ProgramLock& lock) {
    const QString path = data::RootPath(QLatin1String(lock.file));
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    int error = errno;
    // A root that cannot be written may still hold the file: a lock taken
    // on it reading keeps the program off all the same.
    if (fd < 0 && (error == EACCES || error == EROFS || error == EPERM) && Taken(path))
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail(QStringLiteral("cannot write the data root %1: cannot create %2: %3")
                 .arg(data::DataRoot(), data::ShownPath(path), Reason(error)));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno;
        ::close(fd);
        const std::optional<data::LockHolder> holder =
            error == EWOULDBLOCK ? data::FindLockHolder(path) : std::nullopt;
        if (holder && holder->program == QLatin1String(data::kMakeToolName))
            Fail(QStringLiteral("%1 lock %2 is held by another tessaro-mkdb (process %3), which makes the "
                                "databases of this data root. Nothing was made; wait for it to end, then "
                                "run this again.")
                     .arg(QLatin1String(lock.whose), path)
                     .arg(holder->pid));
        else if (holder)
            Fail(QStringLiteral("%1 lock %2 is held by %3 (process %4): %5 runs on this data root. Nothing "
                                "was made; close it, then run this again.")
                     .arg(QLatin1String(lock.whose), path, holder->program)
                     .arg(holder->pid)
                     .arg(QLatin1String(lock.program)));
        else if (error == EWOULDBLOCK)
            Fail(QStringLiteral("%1 lock %2 is held: %3 runs on this data root, or another tessaro-mkdb "
                                "does. Nothing was made; close it, then run this again.")
                     .arg(QLatin1String(lock.whose), path, QLatin1String(lock.program)));
        else
            Fail(QStringLiteral("cannot lock %1: %2").arg(path, Reason(error)));
        return false;
    }
    return true; // the descriptor stays open: the lock ends with the process
}

// Whether a file can be made at path: false, with the reason in problem,
// where its folder cannot be written (SQLite itself would only say "unable
// to open database file"). Nothing stays behind.
bool CanCreate(const QString& path, QString* problem) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        *problem = Reason(errno);
        return false;
    }
    ::close(fd);
    ::unlink(name.constData());
    return true;
}

// Syncs the file at path to the disk; false (errno set) when it cannot.
bool SyncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

// Test seam: TESSARO_MKDB_STOP_AT=<stage> ends the process at once at that
// stage (locked, schema, upgrade, aside), as a kill would.
void StopHereForTest(const char* stage) {
    if (qEnvironmentVariable("TESSARO_MKDB_STOP_AT") == QLatin1String(stage)) std::_Exit(9);
    // TESSARO_MKDB_HOLD_AT=<stage> says "holding at <stage>" on standard
    // output there and goes on once standard input ends: a test does what
    // it wants meanwhile (a start of the program while the lock is held).
    if (qEnvironmentVariable("TESSARO_MKDB_HOLD_AT") == QLatin1String(stage)) {
        std::printf("holding at %s\n", stage);
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessaro-mkdb"));
    // The upgrade notes each step it skips for a database that is not made
    // here; the tool says itself what it made and kept.
    QLoggingCategory::setFilterRules(QStringLiteral("tessaro.data.info=false"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Makes the databases of a data root that are missing, or those named, and keeps every "
            "other database of the root as it is.\nWithout FILE: Database/DB.db and "
            "Database/Video/Video.db, each only when it is missing. FILE (under the root) names "
            "exactly which to make: %1.\nWhile it runs it holds the lock of the program whose "
            "databases it makes (the panel's tessaro.lock, Vidalko's vidalko.lock in the data root), "
            "and refuses to run while that program (or another run) holds it.\nExit status: 0 done, "
            "1 a database could not be made (or the lock is held), 2 a wrong option or argument.")
            .arg(KnownNames()));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A database to make."),
                                 QStringLiteral("[FILE...]"));
    const QCommandLineOption rootOption(QStringLiteral("root"), QStringLiteral("The data root to fill."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption replaceOption(
        QStringLiteral("replace"),
        QStringLiteral(
            "Make a new FILE in place of the existing one, which is moved aside (with its journal) "
            "under a new name that the tool prints; nothing is deleted. Repeatable."),
        QStringLiteral("FILE"));
    const QCommandLineOption clientOption(
        QStringLiteral("video-client"),
        QStringLiteral("Without FILE: also the video client's config/DB.db, when it is missing."));
    const QCommandLineOption pinOption(
        QStringLiteral("security-pin-file"),
        QStringLiteral("The first security PIN (four digits) from the first line of FILE (\"-\": standard "
                       "input) for a new Database/DB.db; only its salted hash is stored."),
        QStringLiteral("FILE"));
    const QCommandLineOption settingsPinOption(
        QStringLiteral("settings-pin-file"),
        QStringLiteral("The first settings PIN (four digits) from the first line of FILE (\"-\": standard "
                       "input) for a new Database/DB.db; only its salted hash is stored."),
        QStringLiteral("FILE"));
    // Replaced every database of the root: refused with a word on what to
    // use instead.
    QCommandLineOption forceOption(QStringLiteral("force"));
    forceOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({rootOption, replaceOption, clientOption, pinOption, settingsPinOption, forceOption});
    // A wrong option is a usage error (status 2), and the usage names the
    // program, not the path it was started by.
    if (!parser.parse(app.arguments()))
        return Fail(QStringLiteral("%1 (see tessaro-mkdb --help)").arg(parser.errorText()), kExitUsage);
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        QString usage = parser.helpText();
        usage.replace(0, usage.indexOf(QLatin1String(" [options]")), QStringLiteral("Usage: tessaro-mkdb"));
        std::fputs(qPrintable(usage), stdout);
        return 0;
    }
    if (parser.isSet(forceOption))
        return Fail(
            QStringLiteral("--force is no longer taken (it replaced every database of the root): name "
                           "the database to replace with --replace FILE, which keeps the old file "
                           "aside"),
            kExitUsage);
    if (!parser.isSet(rootOption)) return Fail(QStringLiteral("--root DIR is required"), kExitUsage);

    const QString root = parser.value(rootOption);
    if (root.isEmpty() || root.startsWith(QLatin1Char('-')))
        return Fail(QStringLiteral("a data root starting with \"-\" is refused: %1").arg(root), kExitUsage);
    data::SetDataRoot(root);

    // What to make: the databases named (--replace among them), else the
    // panel's two (and the video client's) that are missing.
    std::vector<bool> named(std::size(kKnown)), replace(std::size(kKnown));
    for (const QString& file : parser.positionalArguments() + parser.values(replaceOption)) {
        const int index = KnownIndex(file, data::DataRoot());
        if (index < 0)
            return Fail(
                QStringLiteral("%1 is none of the databases tessaro-mkdb makes (%2)").arg(file, KnownNames()),
                kExitUsage);
        named[size_t(index)] = true;
    }
    for (const QString& file : parser.values(replaceOption))
        replace[size_t(KnownIndex(file, data::DataRoot()))] = true;
    const bool anyNamed = std::find(named.begin(), named.end(), true) != named.end();
    if (anyNamed && parser.isSet(clientOption))
        return Fail(
            QStringLiteral("--video-client adds config/DB.db when no FILE is named; name config/DB.db "
                           "instead"),
            kExitUsage);

    std::vector<bool> wanted(std::size(kKnown));
    for (size_t i = 0; i < std::size(kKnown); ++i)
        wanted[i] = anyNamed ? named[i] : (i < 2 || parser.isSet(clientOption));

    // The programs' locks before anything of the root is looked at: what is
    // there, kept or made, is decided and done while no program and no other
    // run can use it.
    if (QString problem; !MakeFolders(data::DataRoot(), &problem))
        return Fail(QStringLiteral("cannot make the data root: %1").arg(problem));
    if ((wanted[0] || wanted[1]) && !TakeLock(kPanelLock)) return kExitFailed;
    if (wanted[2] && !TakeLock(kClientLock)) return kExitFailed;
    StopHereForTest("locked");

    std::vector<Target> targets;
    QStringList kept;
    for (size_t i = 0; i < std::size(kKnown); ++i) {
        if (!wanted[i]) continue;
        Target t{
            QLatin1String(kKnown[i].name), data::RootPath(QLatin1String(kKnown[i].name)), {}, kKnown[i].kind};
        t.exists = Taken(t.path);
        if (t.exists && !replace[i]) {
            if (!anyNamed) {
                kept << data::ShownPath(t.path);
                continue;
            }
            return Fail(QStringLiteral("%1 exists and was left as it is; to make a new one and keep the old "
                                       "file aside: %2 --root %3 --replace %4")
                            .arg(data::ShownPath(t.path), data::MkdbCommand(),
                                 data::ShellQuoted(data::DataRoot()), data::ShellQuoted(t.name)));
        }
        t.partial = t.path + QStringLiteral(".partial");
        targets.push_back(t);
    }
    const auto makes = [&targets](data::SchemaKind kind) -> Target* {
        for (Target& t : targets)
            if (t.kind == kind) return &t;
        return nullptr;
    };
    const bool pins = parser.isSet(pinOption) || parser.isSet(settingsPinOption);
    if (pins && !makes(data::SchemaKind::Panel))
        return Fail(
            QStringLiteral("a PIN is stored only in a new Database/DB.db, which this run does not make%1")
                .arg(kept.contains(QLatin1String(kKnown[0].name))
                         ? QStringLiteral(" (it exists and is kept; --replace Database/DB.db makes a "
                                          "new one)")
                         : QString()),
            kExitUsage);

    // A PIN option's four digits; nothing (after the message) when they
    // cannot be read or are not four digits.
    const auto readPin = [&parser](const QCommandLineOption& option,
                                   const char* what) -> std::optional<QString> {
        const auto line = ReadFirstLine(parser.value(option));
        if (!line) {
            Fail(QStringLiteral("cannot read the %1 PIN from %2")
                     .arg(QLatin1String(what), parser.value(option)));
            return std::nullopt;
        }
        static const QRegularExpression kFourDigits(QStringLiteral("^[0-9]{4}$"));
        if (!kFourDigits.match(*line).hasMatch()) {
            Fail(QStringLiteral("the %1 PIN must be four digits").arg(QLatin1String(what)));
            return std::nullopt;
        }
        return *line;
    };
    QString securityPin, settingsPin;
    if (parser.isSet(pinOption)) {
        const auto pin = readPin(pinOption, "security");
        if (!pin) return kExitFailed;
        securityPin = *pin;
    }
    if (parser.isSet(settingsPinOption)) {
        const auto pin = readPin(settingsPinOption, "settings");
        if (!pin) return kExitFailed;
        settingsPin = *pin;
    }
    for (const QString& name : kept)
        Say(QStringLiteral("kept %1 (it exists)").arg(name));
    if (targets.empty()) return 0;

    for (const Target& t : targets) {
        // Left by a run that was stopped (no run holds it now): never a
        // database anyone uses.
        for (const QString& leftover : {t.partial, t.partial + QStringLiteral("-journal")})
            if (Taken(leftover) && ::unlink(QFile::encodeName(leftover).constData()) != 0)
                return Fail(
                    QStringLiteral("cannot remove %1: %2").arg(data::ShownPath(leftover), Reason(errno)));
        // Where the file cannot be made, which and why.
        QString problem;
        if (!MakeFolders(QFileInfo(t.path).path(), &problem))
            return Fail(QStringLiteral("cannot make %1: %2").arg(data::ShownPath(t.path), problem));
        if (!CanCreate(t.partial, &problem))
            return Fail(QStringLiteral("cannot make %1: cannot create %2: %3")
                            .arg(data::ShownPath(t.path), data::ShownPath(t.partial), problem));
    }
    auto removePartials = [&targets] {
        for (const Target& t : targets)
            QFile::remove(t.partial);
    };

    QString error;
    for (const Target& t : targets) {
        if (!data::CreateDatabaseFile(t.partial, t.kind, &error)) {
            removePartials();
            return Fail(QStringLiteral("cannot make %1 (built as %2): %3")
                            .arg(data::ShownPath(t.path), data::ShownPath(t.partial), error));
        }
    }
    StopHereForTest("schema");

    // The upgrade's steps run on the databases made here only: a step of a
    // database that is not open is skipped, so a database that is kept is
    // never opened.
    data::SetErrorNotifier(
        [](const QString& text) { std::fprintf(stderr, "tessaro-mkdb: %s\n", qPrintable(text)); });
    const Target* panel = makes(data::SchemaKind::Panel);
    const Target* media = makes(data::SchemaKind::Media);
    if ((panel && !data::OpenDatabase(panel->partial)) ||
        (media && !data::OpenMediaDatabase(media->partial))) {
        data::CloseDatabase();
        removePartials();
        return kExitFailed;
    }
    if (panel || media) data::UpgradeDatabase();
    if (!securityPin.isEmpty() && !data::StorePassword(data::SharedDatabase.PanelConnection(),
                                                       data::PasswordTable::Security, securityPin)) {
        data::CloseDatabase();
        removePartials();
        return Fail(QStringLiteral("the security PIN could not be stored"));
    }
    if (!settingsPin.isEmpty() && !data::StorePassword(data::SharedDatabase.PanelConnection(),
                                                       data::PasswordTable::Settings, settingsPin)) {
        data::CloseDatabase();
        removePartials();
        return Fail(QStringLiteral("the settings PIN could not be stored"));
    }
    data::CloseDatabase();
    for (const Target& t : targets) {
        if (!SyncFile(t.partial)) {
            const QString why = Reason(errno);
            removePartials();
            return Fail(QStringLiteral("cannot make %1: cannot write %2 to the disk: %3")
                            .arg(data::ShownPath(t.path), data::ShownPath(t.partial), why));
        }
    }
    StopHereForTest("upgrade");

    // Complete: each into place. What has its name (the old database of
    // --replace, or a journal left without its database, which SQLite would
    // play back into the new one) is moved aside first.
    for (size_t i = 0; i < targets.size(); ++i) {
        const Target& t = targets[i];
        if (!MoveAside(t)) {
            for (size_t j = i; j < targets.size(); ++j)
                QFile::remove(targets[j].partial);
            return kExitFailed;
        }
        StopHereForTest("aside");
        if (!RenameNoReplace(t.partial, t.path)) {
            const QString why = Reason(errno);
            for (size_t j = i; j < targets.size(); ++j)
                QFile::remove(targets[j].partial);
            return Fail(QStringLiteral("cannot put %1 in place: %2").arg(data::ShownPath(t.path), why));
        }
        data::SyncFolderOf(t.path);
        Say(QStringLiteral("made %1").arg(data::ShownPath(t.path)));
    }
    return 0;
}
