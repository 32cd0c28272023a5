// The groups of the music settings that move the music configuration as a
// whole: the music group of the Backup tab, the music group of the Restore tab
// and the NUVO defaults tab. Each leaves room beside it on its tab for the
// RS232 gateway's group.
#pragma once

#include "core/page/page.h"

#include <initializer_list>

class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QGroupBox;

namespace ui {
class TouchButton;
}

class Tfrmsettings_Music;

namespace settings::music {

// The music backup: a file name chosen (the browse button, or a touch on the
// path), then the ten tables written to it.
class MusicBackupPanel : public page::Panel {
    Q_OBJECT
  public:
    MusicBackupPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);

    void imgSavePath_Pexo_backupClick();
    void imgBackup_settings_PexoClick();

    // The file chosen (empty: none yet).
    const QString& Path() const { return path_; }
    void SetPath(const QString& path);

    QGroupBox* group = nullptr;
    // The chosen file, read-only: a touch opens the file dialog.
    QLabel* editSave_Path_Pexo = nullptr;
    ui::TouchButton* btnBrowse = nullptr;
    ui::TouchButton* btnBackup = nullptr;

    void LoadPictures();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;

  private:
    QString path_;
};

// The music restore: a file chosen (the browse button, or a touch on the
// path), then the ten tables replaced by its content after a question.
class MusicRestorePanel : public page::Panel {
    Q_OBJECT
  public:
    MusicRestorePanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);

    void imgOpen_File_restoreClick();
    void imgRestore_musicClick();

    // The file chosen (empty: none yet).
    const QString& Path() const { return path_; }
    void SetPath(const QString& path);

    QGroupBox* group = nullptr;
    // The chosen file, read-only: a touch opens the file dialog.
    QLabel* editPath_Music_Restore = nullptr;
    ui::TouchButton* btnBrowse = nullptr;
    ui::TouchButton* btnRestore = nullptr;

    void LoadPictures();

  signals:
    // The tables were replaced: the page reloads everything.
    void restored();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;

  private:
    QString path_;
};

// The NUVO default settings: the gateway's address, fast or full, and the
// run with its progress.
class NuvoDefaultsPanel : public page::Panel {
    Q_OBJECT
  public:
    NuvoDefaultsPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);

    void imgNUVO_Default_settingsClick();

    QLineEdit* seSubnetID_default = nullptr;
    QLineEdit* seDeviceID_default = nullptr;
    QRadioButton* rdobtnFast_Default = nullptr;
    QRadioButton* rdobtnFull_Default = nullptr;
    ui::TouchButton* btnDefaults = nullptr;
    QProgressBar* gaugeNUVO_default = nullptr;
    QLabel* lblCmd = nullptr;
    QLabel* lblHint_defualt_nuvo = nullptr;
    QLabel* Label98 = nullptr;

    void LoadPictures();
    // Hides the progress displays (nothing runs).
    void HideProgress();
    // Controls that take no touch while the defaults run: the page's gateway
    // groups, so that no second gateway run starts inside this one's waits.
    void LockWhileRunning(std::initializer_list<QWidget*> others);

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;

  private:
    void ShowProgress(int done, int total);
    QLabel* lblSubnet_ = nullptr;
    QLabel* lblDevice_ = nullptr;
    QLabel* lblMode_ = nullptr;
    QGroupBox* group_ = nullptr;
};

} // namespace settings::music
