/*
 * Tests ui::IniFile against real files in a temporary folder. Each test writes raw bytes with
 * WriteAll, opens an IniFile on that path, reads or writes through it, and compares the file's
 * bytes with ReadAll. Together the cases fix how sections and keys are matched, and how comments,
 * order, line ends and the file's encoding survive a rewrite. They also cover how an IniBatch
 * holds writes back and undoes them, and how a write fails without touching the file when the disk
 * is full or the text would not read back. Each test gets a fresh QTemporaryDir, so no file
 * carries over between tests.
 */
#include "core/ui/ini_file.h"

#include "tests/support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Returns the file's raw bytes for exact comparison. The open result is not checked, so a file
// that does not exist reads as an empty array.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Replaces the file with exactly these bytes, with no encoding or line-end change, so the test
// controls every byte the IniFile later reads.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// Each test gets its own temporary folder, removed with the fixture; Path() names the one file
// most tests use inside it.
class IniFileTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString Path() const { return dir.filePath("test.ini"); }
};

struct ReadCase {
    const char* name;
    const char* section;
    const char* key;
    const char* expected;
};

TEST_F(IniFileTest, ReadsWithWindowsProfileRules) {
    // One file with CR LF ends, a comment line holding '=', blanks around a value and a header,
    // and a later header differing from [frmMain] only in case, so every reading rule below is met
    // in it.
    WriteAll(Path(), "FormName=frmMain\r\n"
                     "; a comment=with equals\r\n"
                     "[frmMain]\r\n"
                     "lblTitle=  Welcome home  \r\n"
                     "List=a,b,c\r\n"
                     "Quoted=\"in quotes\"\r\n"
                     "Empty=\r\n"
                     "Eq=a=b\r\n"
                     "  [ Spaced ]  \r\n"
                     "K=1\r\n"
                     "[FRMMAIN]\r\n"
                     "lblTitle=second section ignored\r\n"
                     "Other=only in the second\r\n");
    const ui::IniFile ini(Path());
    // Section and key names match without regard to case. A key above any header is found under
    // the empty section name, and only the first '=' splits key from value.
    const ReadCase cases[] = {
        {"key before any section", "", "FormName", "frmMain"},
        {"section and key without case", "FRMMAIN", "LBLTITLE", "Welcome home"},
        {"commas stay", "frmMain", "List", "a,b,c"},
        {"quotes stay", "frmMain", "Quoted", "\"in quotes\""},
        {"first '=' splits", "frmMain", "Eq", "a=b"},
        {"comment is not a key", "", "; a comment", "<none>"},
        {"blanks around a header", "spaced", "k", "1"},
        {"missing key", "frmMain", "nope", "<none>"},
        {"missing section", "nope", "K", "<none>"},
        {"first of duplicate sections wins", "frmMain", "Other", "<none>"},
    };
    // The case name after << appears only in a failure message, telling which row broke.
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<none>").toStdString(), c.expected) << c.name;
    // A key written as "Empty=" exists and reads as the empty string, not as the default.
    EXPECT_TRUE(ini.ValueExists("frmmain", "empty"));
    EXPECT_EQ(ini.ReadString("frmMain", "Empty", "dflt"), "");
    EXPECT_EQ(ini.ReadInteger("Spaced", "K", 0), 1);
    // "a,b,c" is not a number, so ReadInteger returns the given default of -5.
    EXPECT_EQ(ini.ReadInteger("frmMain", "List", -5), -5);
    // Keys come back in file order with their stored spelling. Other belongs to the duplicate
    // section, so it is absent.
    EXPECT_EQ(ini.ReadSection("frmMain"), QStringList({"lblTitle", "List", "Quoted", "Empty", "Eq"}));
}

TEST_F(IniFileTest, WriteKeepsCommentsOrderAndLineEnding) {
    // CR LF ends, a comment before and inside [A], and a blank line before [B]: the writes below
    // must change only the lines they touch.
    WriteAll(Path(), "; header comment\r\n[A]\r\nx=1\r\n; keep me\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    ui::IniFile ini(Path());
    // Section "a" finds [A], and key "Y" replaces the y line in place, taking the new spelling.
    // The comma in the value is stored as given.
    ASSERT_TRUE(ini.WriteString("a", "Y", "two, verbatim"));
    // A new key goes after the last key of its section and before the blank line, so it stays
    // inside [A].
    ASSERT_TRUE(ini.WriteString("A", "new", "n"));
    // A section that does not exist yet is appended at the end, with the file's CR LF line ends.
    ASSERT_TRUE(ini.WriteString("C", "k", "v"));
    EXPECT_EQ(ReadAll(Path()), QByteArray("; header comment\r\n[A]\r\nx=1\r\n; keep me\r\nY=two, verbatim\r\n"
                                          "new=n\r\n\r\n[B]\r\nz=3\r\n[C]\r\nk=v\r\n"));
    // A second object reading the rewritten file gets the same values, so the rewrite parses back.
    const ui::IniFile again(Path());
    EXPECT_EQ(again.ReadString("a", "y"), "two, verbatim");
    EXPECT_EQ(again.ReadString("c", "K"), "v");
}

// When the file does not exist, reads give defaults and no sections, and the first write creates
// the file.
TEST_F(IniFileTest, MissingFileReadsEmptyAndFirstWriteCreatesIt) {
    ui::IniFile ini(Path());
    EXPECT_EQ(ini.ReadString("S", "K", "d"), "d");
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    ASSERT_TRUE(ini.WriteInteger("S", "K", 5));
    // With no existing file to take line ends from, the new lines end with LF alone.
    EXPECT_EQ(ReadAll(Path()), QByteArray("[S]\nK=5\n"));
}

TEST_F(IniFileTest, DeleteKeyAndEraseSection) {
    WriteAll(Path(), "[A]\nx=1\ny=2\n[B]\nz=3\n");
    ui::IniFile ini(Path());
    // Both calls match names without case. Erasing [B] removes its header together with all its
    // keys.
    ASSERT_TRUE(ini.DeleteKey("a", "X"));
    ASSERT_TRUE(ini.EraseSection("b"));
    EXPECT_EQ(ReadAll(Path()), QByteArray("[A]\ny=2\n"));
}

// While an IniBatch lives, writes change only the object's memory. commit saves them in one write,
// and a batch ended without commit puts memory back as it was when the batch began.
TEST_F(IniFileTest, ABatchIsSavedOnceOrUndone) {
    WriteAll(Path(), "[1]\nName=Old\n");
    ui::IniFile ini(Path());
    {
        ui::IniBatch batch(ini);
        ASSERT_TRUE(ini.EraseSection("1"));
        ASSERT_TRUE(ini.WriteString("1", "Name", "New"));
        ASSERT_TRUE(ini.WriteString("1", "URL", "http://a"));
        EXPECT_EQ(ReadAll(Path()), QByteArray("[1]\nName=Old\n")); // nothing saved yet
        // Reads during the batch already see the pending change.
        EXPECT_EQ(ini.ReadString("1", "URL"), "http://a");
        ASSERT_TRUE(batch.commit());
    }
    // After EraseSection, [1] holds only the keys written after it, so Name=Old is gone.
    EXPECT_EQ(ReadAll(Path()), QByteArray("[1]\nName=New\nURL=http://a\n"));
    {
        ui::IniBatch batch(ini);
        ASSERT_TRUE(ini.EraseSection("1"));
        ASSERT_TRUE(ini.WriteString("2", "Name", "Other"));
    } // no commit: memory as before, file untouched
    // Without commit, both the erase and the new section are undone in memory.
    EXPECT_EQ(ini.ReadString("1", "Name"), "New");
    EXPECT_FALSE(ini.SectionExists("2"));
    EXPECT_EQ(ReadAll(Path()), QByteArray("[1]\nName=New\nURL=http://a\n"));
    // A batch whose save fails leaves memory as it was.
    ui::IniFile nowhere(dir.filePath("missing-folder/x.ini"));
    {
        ui::IniBatch batch(nowhere);
        ASSERT_TRUE(nowhere.WriteString("S", "k", "v"));
        // The folder does not exist, so saving fails and commit returns false.
        EXPECT_FALSE(batch.commit());
    }
    // The failed commit rolls memory back, so the object claims no section that the file lacks.
    EXPECT_FALSE(nowhere.SectionExists("S"));
}

// On a full disk every kind of write fails and says so; the file keeps every
// byte it had (it is never replaced by a shorter or empty one), no temporary
// file is left beside it, and what the object reads is still what the file
// holds. Once there is room again, writes go through.
TEST_F(IniFileTest, AWriteOnAFullDiskFailsAndKeepsTheFile) {
    // A leading comment and CR LF ends, so the byte comparison after each failed write also shows
    // that the formatting survived.
    const QByteArray names =
        "; rooms\r\n[DBRoom]\r\n00001=Kitchen\r\n00002=Hall\r\n[LightRemark]\r\n1-1=Spot\r\n";
    WriteAll(Path(), names);
    ui::IniFile ini(Path());
    // One entry for each kind of change, each run on a full disk and each required to return
    // false. The batch entry chains its steps with &&, so any failing step ends it with false.
    const struct {
        const char* name;
        std::function<bool()> write;
    } writes[] = {
        {"a new key", [&] { return ini.WriteString("DBRoom", "00003", "Garage"); }},
        {"a changed value", [&] { return ini.WriteString("dbroom", "00001", "Kitchen and dining"); }},
        {"a new section", [&] { return ini.WriteInteger("Other", "k", 1); }},
        {"a deleted key", [&] { return ini.DeleteKey("DBRoom", "00002"); }},
        {"an erased section", [&] { return ini.EraseSection("LightRemark"); }},
        {"a batch",
         [&] {
             ui::IniBatch batch(ini);
             return ini.EraseSection("DBRoom") && ini.WriteString("DBRoom", "00001", "New") && batch.commit();
         }},
    };
    {
        // The disk counts as full only while full is in scope; the writes after this block have
        // room again.
        const support::FullDisk full;
        for (const auto& w : writes) {
            SCOPED_TRACE(w.name);
            EXPECT_FALSE(w.write());
            // After each failure, both the file bytes and the object's own view still match the
            // original, so a failed write leaves memory unchanged too.
            EXPECT_EQ(ReadAll(Path()), names);
            EXPECT_EQ(ini.ReadSections(), (QStringList{"DBRoom", "LightRemark"}));
            EXPECT_EQ(ini.ReadSection("DBRoom"), (QStringList{"00001", "00002"}));
            EXPECT_EQ(ini.ReadString("DBRoom", "00001"), "Kitchen");
        }
        // A file that does not exist yet is not created.
        ui::IniFile fresh(dir.filePath("fresh.ini"));
        // The failed first write creates no file, and memory does not keep the new section either.
        EXPECT_FALSE(fresh.WriteString("S", "k", "v"));
        EXPECT_FALSE(QFile::exists(dir.filePath("fresh.ini")));
        EXPECT_FALSE(fresh.SectionExists("S"));
    }
    // Only test.ini is left, so no failed write left a temporary file or an empty fresh.ini
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"test.ini"});
    // With room again, the same write succeeds, lands after 00002 inside [DBRoom], and keeps the
    // CR LF ends.
    ASSERT_TRUE(ini.WriteString("DBRoom", "00003", "Garage"));
    EXPECT_EQ(ReadAll(Path()),
              QByteArray("; rooms\r\n[DBRoom]\r\n00001=Kitchen\r\n00002=Hall\r\n00003=Garage\r\n"
                         "[LightRemark]\r\n1-1=Spot\r\n"));
}

TEST_F(IniFileTest, RefusesKeysThatWouldBreakTheFile) {
    ui::IniFile ini(Path());
    // A key holding '=' or a value holding a line break could not be read back, so the write is
    // refused before any file is created.
    EXPECT_FALSE(ini.WriteString("S", "a=b", "v"));
    EXPECT_FALSE(ini.WriteString("S", "k", "two\nlines"));
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(IniFileTest, Latin1FileStaysLatin1) {
    // The byte after "Caf" is not valid UTF-8, so the file is read one byte per character, and new
    // text is written the same way.
    WriteAll(Path(), "[S]\nname=Caf\xe9\n");
    ui::IniFile ini(Path());
    EXPECT_EQ(ini.ReadString("s", "name"), QString::fromUtf8("Café"));
    ASSERT_TRUE(ini.WriteString("S", "other", QString::fromUtf8("Gar\xc3\xa7on")));
    EXPECT_EQ(ReadAll(Path()), QByteArray("[S]\nname=Caf\xe9\nother=Gar\xe7on\n"));
}

TEST_F(IniFileTest, ALatin1FileKeepsItsEncodingWhenItsLastForeignByteIsWrittenAway) {
    // Only "Caf\xE9" makes the file Latin-1; "\xC3\xA9" alone would read as UTF-8.
    WriteAll(Path(), "[S]\nname=Caf\xe9\nother=\xc3\xa9\n");
    // The encoding chosen when the file is loaded stays with the object and with its copies, even
    // after no byte in the file still needs it.
    ui::IniFile ini(Path());
    // Read one byte per character, these two bytes give two characters, not the single one they
    // would form as UTF-8.
    const QString other = QString::fromLatin1("\xc3\xa9");
    EXPECT_EQ(ini.ReadString("S", "other"), other);
    ASSERT_TRUE(ini.WriteString("S", "name", "Cafe"));
    // Only the name line changes; other's two bytes are written back unchanged.
    EXPECT_EQ(ReadAll(Path()), QByteArray("[S]\nname=Cafe\nother=\xc3\xa9\n"));
    EXPECT_EQ(ini.ReadString("S", "other"), other);
    // Read again from disk: still Latin-1, the other key unchanged, and a
    // later write still one byte per character.
    ini.Reload();
    // The file's bytes alone would now pass as UTF-8, yet after Reload the value other still reads
    // as two characters.
    EXPECT_EQ(ini.ReadString("S", "other"), other);
    ASSERT_TRUE(ini.WriteString("S", "name", QString::fromUtf8("Café")));
    EXPECT_EQ(ReadAll(Path()), QByteArray("[S]\nname=Caf\xe9\nother=\xc3\xa9\n"));
    // Text that a one-byte-per-character file cannot hold is refused.
    EXPECT_FALSE(ini.WriteString("S", "name", QString::fromUtf8("客厅")));
    // A copy is the same object's file: it keeps the encoding too.
    ASSERT_TRUE(ini.WriteString("S", "name", "Cafe"));
    // The copy shares the same file, so after its own Reload it keeps the encoding.
    ui::IniFile copy = ini;
    copy.Reload();
    EXPECT_EQ(copy.ReadString("S", "other"), other);
}

TEST_F(IniFileTest, ALatin1FileStaysLatin1WhenAWriteLeavesItStartingLikeAUtf16Mark) {
    // Once a is deleted, the file starts with the same two bytes as a UTF-16 mark, yet later
    // writes still use one byte per character.
    WriteAll(Path(), "a=1\n\xff\xfe=2\n");
    ui::IniFile ini(Path());
    ASSERT_TRUE(ini.DeleteKey("", "a"));
    EXPECT_EQ(ReadAll(Path()), QByteArray("\xff\xfe=2\n"));
    ini.Reload();
    // Those two bytes are a key in the part above any header.
    EXPECT_EQ(ini.ReadString("", QString::fromLatin1("\xff\xfe")), "2");
    ASSERT_TRUE(ini.WriteString("S", "x", "1"));
    EXPECT_EQ(ReadAll(Path()), QByteArray("\xff\xfe=2\n[S]\nx=1\n"));
}

TEST_F(IniFileTest, ACarriageReturnOfItsOwnIsKept) {
    // Dropped, it would leave the file starting with "\xFF\xFE": a UTF-16 mark.
    WriteAll(Path(), "\r\xff\xfe=1\n");
    ui::IniFile ini(Path());
    EXPECT_EQ(ini.ReadString("", QString::fromLatin1("\xff\xfe")), "1");
    ASSERT_TRUE(ini.WriteString("S", "x", "1"));
    // The lone carriage return at the start is kept byte for byte through the rewrite and through
    // a fresh read.
    EXPECT_EQ(ReadAll(Path()), QByteArray("\r\xff\xfe=1\n[S]\nx=1\n"));
    EXPECT_EQ(ui::IniFile(Path()).ReadString("", QString::fromLatin1("\xff\xfe")), "1");
    // Line ends are CR LF or LF; a value keeps an inner carriage return.
    WriteAll(Path(), "[S]\r\na=b\rc\r\nd=e\r\n");
    // Only CR LF or LF end a line, so the CR between b and c stays in the value.
    EXPECT_EQ(ui::IniFile(Path()).ReadString("S", "a"), "b\rc");
    EXPECT_EQ(ui::IniFile(Path()).ReadString("S", "d"), "e");
}

TEST_F(IniFileTest, MarksAtTheStartAreNotTextAndAWriteLeavesOne) {
    // Three UTF-8 marks: all go, the header is read, and the write keeps one.
    WriteAll(Path(), "\xef\xbb\xbf\xef\xbb\xbf\xef\xbb\xbf[S]\nk=v\n");
    ui::IniFile ini(Path());
    EXPECT_EQ(ini.ReadString("S", "k"), "v");
    ASSERT_TRUE(ini.WriteString("S", "x", "1"));
    // One UTF-8 mark is written back, not three.
    EXPECT_EQ(ReadAll(Path()), QByteArray("\xef\xbb\xbf[S]\nk=v\nx=1\n"));
    ini.Reload();
    EXPECT_EQ(ini.ReadString("S", "k"), "v");
    EXPECT_EQ(ini.ReadSections(), QStringList{"S"});
    // Four marks in UTF-16: the same.
    WriteAll(Path(), QByteArray("\xff\xfe\xff\xfe\xff\xfe\xff\xfe[\0S\0]\0\n\0k\0=\0v\0\n\0", 24));
    ui::IniFile utf16(Path());
    EXPECT_EQ(utf16.ReadString("S", "k"), "v");
    ASSERT_TRUE(utf16.WriteString("S", "k", "w"));
    // One UTF-16 mark stays, and the rest is still UTF-16 LE.
    EXPECT_EQ(ReadAll(Path()), QByteArray("\xff\xfe[\0S\0]\0\n\0k\0=\0w\0\n\0", 18));
}

// A file valid as UTF-8 is read and extended as UTF-8. When another program puts a non-UTF-8 byte
// in it, Reload reads one byte per character and the next write keeps that byte.
TEST_F(IniFileTest, AUtf8FileReloadsAsUtf8UnlessABytePreventsIt) {
    WriteAll(Path(), "[S]\nname=Caf\xc3\xa9\n");
    ui::IniFile ini(Path());
    EXPECT_EQ(ini.ReadString("S", "name"), QString::fromUtf8("Café"));
    ini.Reload();
    EXPECT_EQ(ini.ReadString("S", "name"), QString::fromUtf8("Café"));
    ASSERT_TRUE(ini.WriteString("S", "city", QString::fromUtf8("客厅")));
    EXPECT_EQ(ReadAll(Path()), QByteArray("[S]\nname=Caf\xc3\xa9\ncity=\xe5\xae\xa2\xe5\x8e\x85\n"));
    // Another program leaves a byte that is not UTF-8: every byte is kept.
    WriteAll(Path(), "[S]\nname=Caf\xe9\n");
    ini.Reload();
    EXPECT_EQ(ini.ReadString("S", "name"), QString::fromUtf8("Café"));
    ASSERT_TRUE(ini.WriteString("S", "x", "1"));
    EXPECT_EQ(ReadAll(Path()), QByteArray("[S]\nname=Caf\xe9\nx=1\n"));
}

// The mark at the start picks the encoding. A write must re-encode the whole text the same way, so
// the file equals the mark followed by the expected text, both in that encoding.
TEST_F(IniFileTest, UnicodeFilesAreReadAndWrittenInTheirEncoding) {
    struct Case {
        const char* name;
        QStringConverter::Encoding encoding;
        QByteArray mark;
    };
    const Case cases[] = {
        {"UTF-16 LE", QStringConverter::Utf16LE, "\xFF\xFE"},
        {"UTF-16 BE", QStringConverter::Utf16BE, "\xFE\xFF"},
        {"UTF-8 with mark", QStringConverter::Utf8, "\xEF\xBB\xBF"},
    };
    const QString before = QString::fromUtf8("; Windows editor\r\n[DBRoom]\r\n00001=Küche\r\n00002=客厅\r\n");
    const QString after =
        QString::fromUtf8("; Windows editor\r\n[DBRoom]\r\n00001=Küche\r\n00002=客厅\r\n00003=Спальня\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringEncoder encode(c.encoding);
        // The encoder has no WriteBom flag, so the mark is added in front by hand.
        WriteAll(Path(), c.mark + QByteArray(encode(before)));
        ui::IniFile ini(Path());
        EXPECT_EQ(ini.ReadString("dbroom", "00001"), QString::fromUtf8("Küche"));
        EXPECT_EQ(ini.ReadString("DBRoom", "00002"), QString::fromUtf8("客厅"));
        ASSERT_TRUE(ini.WriteString("DBRoom", "00003", QString::fromUtf8("Спальня")));
        EXPECT_EQ(ReadAll(Path()), c.mark + QByteArray(encode(after)));
        EXPECT_EQ(ui::IniFile(Path()).ReadString("DBRoom", "00003"), QString::fromUtf8("Спальня"));
    }
}

// Each case would store text that a later read could not return as given, so WriteString returns
// false and the file keeps every byte.
TEST_F(IniFileTest, WritesThatWouldNotReadBackAreRefused) {
    struct Case {
        const char* name;
        QByteArray file; // empty: UTF-8
        QString section, key, value;
    };
    const QByteArray latin1 = "[S]\nname=Caf\xe9\n";
    const Case cases[] = {
        {"value a Latin-1 file cannot hold", latin1, "S", "k", QString::fromUtf8("客厅")},
        {"key a Latin-1 file cannot hold", latin1, "S", QString::fromUtf8("键"), "v"},
        {"line break in a section", {}, "A\nB", "k", "v"},
        {"carriage return in a value", {}, "S", "k", "a\rb"},
        {"']' in a section", {}, "A]B", "k", "v"},
        {"blanks around a section", {}, " S ", "k", "v"},
        {"key starting a comment", {}, "S", ";k", "v"},
        {"key starting a header", {}, "S", "[k]", "v"},
        {"blanks around a key", {}, "S", " k", "v"},
        {"empty key", {}, "S", "", "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty file field selects the plain UTF-8 file with one section.
        const QByteArray content = c.file.isEmpty() ? QByteArray("[S]\nk=1\n") : c.file;
        WriteAll(Path(), content);
        ui::IniFile ini(Path());
        EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value));
        EXPECT_EQ(ReadAll(Path()), content);
    }
    // What a Latin-1 file can hold, and keys with inner blanks or ';', are stored.
    WriteAll(Path(), latin1);
    ui::IniFile ini(Path());
    // A key with an inner blank or an inner ';' is stored and read back, with case ignored.
    EXPECT_TRUE(ini.WriteString("S", "a key;x", QString::fromUtf8("Garçon")));
    EXPECT_EQ(ui::IniFile(Path()).ReadString("s", "A KEY;X"), QString::fromUtf8("Garçon"));
}

} // namespace
