// The RS232 gateway groups of the music settings page: on the Backup tab the
// gateway's configuration is read into a backup file, on the Restore tab such
// a file is written into a gateway. Each group has the gateway's address, the
// file's path with a browse button, its start button, and a gauge, a step
// counter and a hint that show only while it runs. The run stops with
// failure when the page or the program closes meanwhile.
#pragma once

#include "core/page/page.h"

#include <QSize>
#include <functional>
#include <initializer_list>

class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

namespace ui {
class TouchButton;
}

namespace settings::music {

// The section of the page's texts.
inline const char* const kMusicSection = "frmsettings_Music";

// What both groups share: the address check, the progress display and the
// file dialog seam.
class RS232Panel : public page::Panel {
    Q_OBJECT
  public:
    using Panel::Panel;

    // The address fields, as the page fills them when it opens.
    void SetAddress(const QString& subnet, const QString& device);
    // The file dialog: save (backup) or open (restore); the chosen path, or
    // empty when none was chosen. Tests replace it.
    std::function<QString(bool save)> chooseFile;

    // Controls that take no touch while this group runs (the button and its
    // caption never do): the page's other gateway groups, so that no second
    // gateway run starts inside this one's waits (they share one reply state).
    void LockWhileRunning(std::initializer_list<QWidget*> others);

    // The group's progress display: gauge, counter ("15/2180") and hint.
    void ShowProgress(int done, int total);
    void HideProgress();

    QLineEdit* SubnetField() const { return subnet_; }
    QLineEdit* DeviceField() const { return device_; }
    QLineEdit* PathField() const { return path_; }
    QProgressBar* Gauge() const { return gauge_; }
    QLabel* Counter() const { return counter_; }
    QLabel* Hint() const { return hint_; }

  protected:
    struct Names {
        const char *subnet, *device, *path, *browse, *browseCaption, *start, *startCaption, *gauge, *counter,
            *hint;
    };
    // The controls common to both groups, under the names of this group.
    void CreateCommon(const Names& names);
    void LoadCommonTexts(const char* startFallback, const char* hintFallback);
    // The subnet and device fields as numbers, each a whole number 0..254;
    // otherwise the page's message box says what is wrong, the field gets
    // the focus with its text selected, and the result is false.
    bool CheckAddress(int* subnet, int* device);
    // The trimmed path field; empty when nothing was chosen.
    QString ChosenPath() const;
    // A line of [MSG_New].
    QString Message(const char* key, const char* fallback) const;
    QString Text(const char* key, const char* fallback) const;
    // True when the run must stop: the page is closing, or the program.
    bool Stopping() const;

    ui::TouchButton* browse_ = nullptr;
    ui::TouchButton* start_ = nullptr;

    // The browse button: the chosen path, trimmed, into the path field.
    void Browse(bool save);

  private:
    Names names_{};
    QLineEdit* subnet_ = nullptr;
    QLineEdit* device_ = nullptr;
    QLineEdit* path_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QLabel* counter_ = nullptr;
    QLabel* hint_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subnetCaption_ = nullptr;
    QLabel* deviceCaption_ = nullptr;
    QLabel* pathCaption_ = nullptr;
};

// Backup tab, RS232 group.
class RS232BackupPanel : public RS232Panel {
    Q_OBJECT
  public:
    using RS232Panel::RS232Panel;

    QRadioButton* rdobtnFastBackup = nullptr;
    QRadioButton* rdobtnFullBackup = nullptr;

    // The Backup button (imgBackup_RS232 / lblBackup_RS232).
    void imgBackup_RS232Click();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;
};

// Restore tab, RS232 group.
class RS232RestorePanel : public RS232Panel {
    Q_OBJECT
  public:
    using RS232Panel::RS232Panel;

    // The Restore button (imgRestore232 / Label88).
    void imgRestore232Click();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;
};

// The size of each group on the 1024x768 design.
inline constexpr QSize kRS232PanelSize{980, 290};

} // namespace settings::music
