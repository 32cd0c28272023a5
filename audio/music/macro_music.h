// The general music page: music systems driven by the installer's command
// rows (a NUVO system behind an RS232 gateway). Zones and sources six to a
// page; a zone touch makes the zone current and asks it for its status, a
// source touch sends the zone's rows for the source (300 ms apart), the
// volume, play and all on / all off buttons send their rows once each. While
// a source is current its status-read rows go out every 800 ms, and the NUVO
// status texts they bring fill the status panel (panNUVO).
//
// Nothing here waits for a reply. A close request ends every row loop at its
// next row; the poll does nothing while a source choice runs.
#pragma once

#include "nuvo_status_view.h"

#include "core/bus/bus_records.h"
#include "core/page/page.h"

#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QProgressBar;
class QTimer;

namespace ui {
class SelectionFrame;
class TImage;
class TouchButton;
} // namespace ui

namespace music {

class TfrmMacroMusic : public page::Page, public NuvoStatusView {
    Q_OBJECT
  public:
    static constexpr int kPerPage = 6;
    static constexpr int kSourceRowPauseMs = 300;
    static constexpr int kPollMs = 800;
    // The TypeIDs of the volume rows.
    enum VolumeType { kPlus = 1, kMinus = 2, kMax = 3, k75 = 4, k50 = 5, k25 = 6, kOff = 7 };
    // The TypeIDs of the play-control rows and of the all on / all off rows.
    enum PlayType { kLastSong = 1, kNextSong = 2, kPlayPause = 3 };
    enum AllType { kAllOff = 0, kAllOn = 1 };

    explicit TfrmMacroMusic(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmMacroMusic() override;

    // ---- What the NUVO status texts reach ---------------------------------------------
    bool NuvoPanelVisible() const override;
    int CurrentZoneID() const override { return curZoneID_; }
    int CurrentSourceID() const override { return curSourceID_; }
    void SelectSourceByID(int sourceID) override;
    void ClearSongInfo() override;
    void ShowZoneState(const QString& text) override;
    void ShowVolumeGauge(int percent) override;
    void ShowSongText(int line, const QString& text) override;
    void ShowPlayGauge(int percent) override;
    void ShowPlayTimes(const QString& total, const QString& current) override;
    void ShowPlayStatus(const QString& text) override;

    // ---- Handlers ------------------------------------------------------------------------
    void ShowZonePage(int page);
    void ShowSourcePage(int page);
    void ZoneClick(int slot);   // a zone image or label, slot 0..5
    void SourceClick(int slot); // a source image or label
    void VolumeClick(int type);
    void PlayClick(int type);
    // All on / all off; the image (not the label) also returns the source to
    // none and asks the zone for its status again.
    void AllClick(int type, bool image);
    // The status poll's tick.
    void timerReadSourceStatusTimer();

    // The pause between a source choice's rows. Runs events meanwhile (a
    // close request, the poll's ticks); a test puts its own in.
    std::function<void(int ms)> PauseFor;

    int CurrentZonePosition() const { return curZonePos_; }
    int CurrentSourcePosition() const { return curSourcePos_; }
    bool Busy() const { return busy_; }
    // The ZoneID / SourceID shown at a slot (0..5), 0 when none.
    int ZoneAt(int slot) const { return zones_[size_t(slot)]; }
    int SourceAt(int slot) const { return sources_[size_t(slot)]; }
    bool ZoneFrameShown() const;
    bool SourceFrameShown() const;

    // ---- Controls (named as in the form design) ---------------------------------------
    QFrame* PanNuvoBig = nullptr;
    QLabel *lblZone = nullptr, *lblSource = nullptr, *lblVolume = nullptr;
    std::array<ui::TImage*, kPerPage> imgZone{};
    std::array<QLabel*, kPerPage> lblZoneName{};
    std::array<ui::TImage*, kPerPage> imgSource{};
    std::array<QLabel*, kPerPage> lblSourceName{};
    ui::TImage *imgPreviousZone = nullptr, *imgNextZone = nullptr;
    ui::TImage *imgPreviousSource = nullptr, *imgNextSource = nullptr;
    // +, -, Max, 45%, 50%, 25%, Off (TypeIDs 1..7); 50% and 25% stay hidden.
    std::array<ui::TImage*, 7> imgVolume{};
    std::array<QLabel*, 7> lblVolumeButton{};
    ui::TImage *imgLastSong = nullptr, *imgNextSong = nullptr, *imgPlayPause = nullptr;
    ui::TImage *imgAllON = nullptr, *imgAllOff = nullptr;
    QLabel *lblAllOn = nullptr, *lblAllOff = nullptr;
    // The status panel.
    QFrame* panNUVO = nullptr;
    std::array<QLabel*, 10> lblNuvoCaption{}; // the captions 00001..00010
    QLabel* lblSNCaption = nullptr;
    QLabel *lblCurZoneName = nullptr, *lblZoneStatusNote = nullptr, *lblSourceNameValue = nullptr;
    QLabel *lblSNValue = nullptr, *lblAlbumValue = nullptr, *lblSingerName = nullptr,
           *lblSongNameValue = nullptr;
    QLabel *lblCurTime = nullptr, *lblTotalTime = nullptr, *lblPlayStatus = nullptr;
    QProgressBar *gaugeVOL = nullptr, *gaugePlaytime = nullptr;
    QTimer* timerReadSourceStatus = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void ClearZoneStatus();
    void ClearCurrentInfo();
    void LoadStatusRows();
    // Reads a table's command rows with bound values, in the query's order
    // (none, logged, when the query fails).
    std::vector<TControlObject> ReadRows(const QString& sql, const QVariantList& values) const;
    // Sends rows without waiting, each once, pausing pauseMs after each;
    // stops at the next row once the page is closing.
    void SendRows(const std::vector<TControlObject>& rows, int pauseMs = 0);
    void ReadZoneStatus();
    QString ZoneName(int zoneID) const;
    QString SourceName(int sourceID) const;

    int curZoneID_ = -1, curZonePos_ = -1;
    int curSourceID_ = -1, curSourcePos_ = -1;
    bool busy_ = false;
    int zonePage_ = 1, sourcePage_ = 1;
    std::array<int, kPerPage> zones_{}, sources_{};
    std::map<int, std::vector<TControlObject>> sourceStatusRows_, zoneStatusRows_;
    std::unique_ptr<ui::SelectionFrame> zoneFrame_, sourceFrame_, touchFrame_;
    std::array<ui::TouchButton*, 7> volumeButtons_{};
    std::optional<NuvoStatusHook> nuvoHook_;
};

} // namespace music
