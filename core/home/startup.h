// The steps of the panel's start-up that load settings and shared lists.
// Each catches its own failures; start-up goes on unless it says otherwise.
// The home page (main_pexo.h) runs them in order.
#pragma once

#include "core/data/database_check.h"
#include "core/data/files_with_rows.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace home {

// Creates the installer icon folders under Database/My Icons.
void CreateIconFolders();

// Starts the checks of Database/DB.db (data::DatabaseCheck) on a thread of
// their own, for OpenPanelDatabase; null when there is no such file.
std::unique_ptr<data::DatabaseCheck> StartPanelDatabaseCheck();

// How the opening of a database at start ended: open, refused with a
// message, or refused because the data root cannot be written (a write that
// was cut off cannot be rolled back there), with a message that says so.
enum class DatabaseOpen { Opened, Refused, RootNotWritable };

// Opens Database/DB.db on the panel connection. A missing file, a damaged one
// and one without the panel's base tables (an empty file, say) are refused:
// one error box, which ends with the command that makes a database where
// there is none, or a new one in place of the file the panel cannot use (the
// old file kept aside), nothing written, the connection closed. The
// file's checks are those started earlier when given, else they start here;
// either way they run beside the opening and are waited for. While they
// run, once the file is open, meanwhile (when given) does work that writes
// nothing (reads, building the home page); the refusal comes after it.
DatabaseOpen OpenPanelDatabase(std::unique_ptr<data::DatabaseCheck> started = nullptr,
                               const std::function<void()>& meanwhile = {});
// The text shown when there is no usable panel database at path: why, and
// the line with the command of the remedy.
QString MissingDatabaseMessage(const QString& path, const QString& why, data::Remedy remedy);

// Opens Database/Video/Video.db on the media connection after the same
// checks: a missing, damaged, empty or foreign file is left as it is, with
// one error box that ends with the command making it (anew), and start-up
// goes on without it (Refused).
DatabaseOpen OpenVideoDatabase();

// Finishes the saves a cut (a kill, a power cut) or a refused rename left
// between their rows' commit and their files (data::FinishCutOffFiles, on
// both databases, then the folders): what a committed save prepared is put
// in place, what an uncommitted one prepared in the folders of
// CutOffSaveFolders goes, and a file that still cannot be put in place stays
// with its record for the next start. A record naming any other file (a
// database, a file behind a link, one outside those folders) is cleared with
// nothing touched. What could not be finished is said once in an error box.
// The names and texts are read again when a file was put in place. Run once
// the data root is locked, before anything else is written.
data::CutOffFiles FinishCutOffSaves();
// The folders where saves prepare files beside the ones they replace, by
// the database that records them: the panel's (the names files', the skins'
// and installer's icons, the alarm sounds', the voice messages' and the
// playlist cache's) and the media library's (its pictures).
std::vector<data::RecordedSaves> CutOffSaveFolders();

// The data root's instance lock (tessaro.lock): taken, held by another copy of
// the program, held by tessaro-mkdb while it makes the databases, or not
// possible because the lock file cannot be created. Taken before any
// database of the root is opened, so that the panel never works on a
// database the tool is making or replacing.
enum class RootLock { Taken, HeldByAnother, HeldByMakeTool, NotWritable };
// Takes the lock; for NotWritable, problem says which file and why.
RootLock LockDataRoot(QString* problem);
// The refusal of a start that could not take the lock (not Taken): who holds
// it, or why there can be none, and what to do.
QString RootLockRefusal(RootLock lock, const QString& problem);

// The start-up ini files below are created when missing, whole or not at
// all. One that cannot be written (a full disk, say) is logged and added to
// unwritten (the file and why); its settings keep their defaults.

// Cursor/Cursor.ini: created when missing; ShowCursor 0 hides the cursor
// (CursorValue -1), any other integer shows it (0); anything else leaves
// CursorValue as it was.
void LoadCursorSetting(QStringList* unwritten = nullptr);

// Database/IPIntercom.ini: created when missing, then read into
// IntercomSettings. The file stays open in LanguageFiles.IntercomIni.
void LoadIntercomSettings(QStringList* unwritten = nullptr);

// Database/Audio.ini and Database/Generation.ini, each created when missing
// and read with its own default (MusicSystem 1, Generation 4): a bad value in
// one never keeps the other from being read.
void LoadMusicAndGenerationSettings(QStringList* unwritten = nullptr);

// The error shown once start-up has tried them all, naming each file that
// could not be written.
QString UnwrittenStartupFilesMessage(const QStringList& unwritten);

// SkinNumber from SkinUsing, BackgroundColor from SkinDefine of that skin.
void LoadSkinColor();
// The skin in use (SkinUsing): 0 to 9, 0 for anything else.
int ReadSkinNumber();
// Decodes the home page's background picture of the skin in use at the size
// it is shown at on a full screen (shown) on a thread of its own, into the
// picture cache, where the home page's loading finds it (or waits for it):
// started as soon as the panel database is open, it is done while the page
// is built. Nothing when the file is missing.
std::future<void> PrefetchHomeBackground(QSize shown);
// The BackgroundColor of one SkinDefine row (empty or unreadable: 0).
int32_t ReadSkinBackgroundColor(int skinID);
// A colour as stored: decimal TColor text or "$00BBGGRR" hex text; 0 when
// empty or unreadable.
int32_t ParseTColorText(const QString& text);

// DimmerStep from AddLevel_define.
void LoadDimmerStep();
// The dimmer step for a stored AddLevel text: empty gives 1; an integer is
// kept as one byte (modulo 256), and 0 or 100 and more give 10; nullopt for
// text that is not an integer (the step keeps its value).
std::optional<uint8_t> DimmerStepFromAddLevel(const QString& text);

// The definition lists of start-up, names from the language text file:
// command types and curtain states (no rows leave the list as it was),
// security alarm types (exactly the rows) and the date format.
void LoadCommandTypes();
void LoadCurtainStatusList();
void LoadAlarmTypes();
void LoadDateFormat();

// The choice of the panel's own address among the computer's addresses.
struct LocalAddressChoice {
    QString address;        // the chosen entry (may be empty)
    bool writeBack = false; // store it as the new LocalIP
};
// The first non-empty entry equal to the stored address (exact match), else
// the first entry, written back when it is not empty.
LocalAddressChoice ChooseLocalAddress(const QString& stored, const std::array<QString, 5>& addresses);

// Reads LocalIP, asks the computer for its addresses, chooses one, writes it
// back when needed and fills PanelNetwork.PanelIPText and PanelIP. Returns the
// chosen address, empty when the computer has none.
QString LoadLocalAddress();

// The panel's subnet from SubNetIDOfSoftware; an empty value becomes 1 and is
// written back.
void LoadSoftwareSubnet();

}  // namespace home
