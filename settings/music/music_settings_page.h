// The music settings: the installer's page for music systems the panel drives
// through stored command rows. Tabs: zone names, source names, NUVO defaults,
// then the command rows of a zone's sources, volume actions and play-control
// actions, of all zones on/off and of the status requests (with their switch),
// the one bus address of all music rows, and the backup and restore of the
// music tables (beside the RS232 gateway's groups).
#pragma once

#include "music_rows_tab.h"
#include "nuvo_defaults.h"

#include "core/page/page.h"

#include <QString>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace ui {
class DrawnTabWidget;
class TouchButton;
} // namespace ui

namespace settings::music {
class MusicNamesPanel;
class MusicBackupPanel;
class MusicRestorePanel;
class NuvoDefaultsPanel;
class RS232BackupPanel;
class RS232RestorePanel;
} // namespace settings::music

class Tfrmsettings_Music : public page::Page {
    Q_OBJECT
  public:
    explicit Tfrmsettings_Music(const page::PageContext& context, QWidget* parent = nullptr);

    // Reads every list again: the status-request switch, the action types,
    // the zones, the sources and the rows.
    void LoadData();
    // The in-memory (ID, name) lists.
    const settings::music::NamedList& Zones() const { return zones_; }
    const settings::music::NamedList& Sources() const { return sources_; }

    // ---- Handlers ------------------------------------------------------------
    void chkIsNUVOClick();
    void imgSave_SYN_addressClick();
    void pageMusicChange(int index);

    // ---- Seams ---------------------------------------------------------------
    // Chooses a music database file to write (save) or read; empty: none.
    std::function<QString(bool save)> ChooseFile;
    // Writes a gateway backup file into the RS232 gateway (the NUVO defaults'
    // first stage): the gateway's restore, stopped when the page closes.
    settings::music::RS232Restore RestoreRS232;

    ui::DrawnTabWidget* pageMusic = nullptr;
    QWidget* TabSheet1 = nullptr;  // zone names
    QWidget* TabSheet3 = nullptr;  // source names
    QWidget* TabSheet13 = nullptr; // NUVO defaults
    QWidget* TabSheet2 = nullptr;  // source control
    QWidget* TabSheet4 = nullptr;  // volume
    QWidget* TabSheet5 = nullptr;  // play control
    QWidget* TabSheet6 = nullptr;  // all on/off
    QWidget* TabSheet7 = nullptr;  // request status
    QWidget* TabSheet10 = nullptr; // synchronous address
    QWidget* TabSheet11 = nullptr; // backup
    QWidget* TabSheet12 = nullptr; // restore
    ui::DrawnTabWidget* pageNUVO = nullptr;
    QWidget* TabSheet8 = nullptr; // zone status
    QWidget* TabSheet9 = nullptr; // source status

    settings::music::MusicNamesPanel* zoneNames = nullptr;
    settings::music::MusicNamesPanel* sourceNames = nullptr;
    settings::music::MusicRowsTab* rowsZS = nullptr;
    settings::music::MusicRowsTab* rowsVolume = nullptr;
    settings::music::MusicRowsTab* rowsPlay = nullptr;
    settings::music::MusicRowsTab* rowsAllonoff = nullptr;
    settings::music::MusicRowsTab* rowsReadZone = nullptr;
    settings::music::MusicRowsTab* rowsReadSource = nullptr;
    QCheckBox* chkIsNUVO = nullptr;
    QLineEdit* seSubnetID = nullptr;
    QLineEdit* seDeviceID = nullptr;
    ui::TouchButton* btnSaveAddress = nullptr;
    settings::music::MusicBackupPanel* musicBackup = nullptr;
    settings::music::MusicRestorePanel* musicRestore = nullptr;
    settings::music::NuvoDefaultsPanel* nuvoDefaults = nullptr;
    settings::music::RS232BackupPanel* rs232Backup = nullptr;
    settings::music::RS232RestorePanel* rs232Restore = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;

  private:
    QString Text(const char* key, const char* fallback) const;
    settings::music::NamedList NamesOf(const std::vector<int>& ids, const QString& section, bool names) const;
    void RefreshRows();
    settings::music::NamedList zones_, sources_, allOnOff_;
};
