// The record dialog: stores the present state of a room as a new mood. The
// user ticks the systems to record (lighting, AC, music, curtains; only those
// the room has are offered), chooses for each curtain whether and how it is
// recorded, types a name and touches Record. The lights and the AC panel are
// read from the bus, the music zone through the music status readers; the
// mood is written in one transaction. Reports a recorded mood through
// its result (result::kDataChanged).
#pragma once

#include "zone_mood_store.h"

#include "core/bus/bus_records.h"
#include "core/page/page.h"

#include <cstdint>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace ui {
class TImage;
class TouchButton;
} // namespace ui

class TfrmSaveCurrentMood : public page::Page {
    Q_OBJECT
  public:
    // The curtain grid's columns (0 is the fixed column; 3 to 11 are hidden).
    enum CurtainColumn {
        kName = 1,
        kOperation = 2,
        kTypeID = 3,
        kID = 4,
        kEnabledStop = 5,
        kSubnet = 6,
        kDevice = 7,
        kCommandType = 8,
        kFirstForOpen = 9,
        kFirstForClose = 10,
        kFirstForStop = 11,
        kCurtainColumns = 12
    };
    // The curtain statuses an operation stands for.
    enum CurtainOperation { kStop = 0, kOpen = 1, kClose = 2, kNotRecorded = 5 };

    // A curtain of the room as Address_Curtain_Of_Room stores it.
    struct Curtain {
        int ID = 0;
        uint8_t SubNetID = 0, DeviceID = 0, CommandType = 0;
        uint16_t FirstForOpen = 0, FirstForClose = 0, FirstForStop = 0;
        uint16_t SecondForOpen = 0, SecondForClose = 0, SecondForStop = 0;
        bool StopEnabled = false;
    };
    // The AC wall panel's state as read for recording.
    struct AcState {
        uint8_t SubNetID = 0, DeviceID = 0;
        uint8_t Power = 0, Mode = 0, Fan = 0, CoolSetPoint = 0, HeatSetPoint = 0, Unit = 0;
    };

    explicit TfrmSaveCurrentMood(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmSaveCurrentMood() override;

    // A list of the room ID and the room's name.
    void Load(const page::PageArgs& args) override;
    void InitRoom(int roomID, const QString& roomName);
    void ShowRecordableSystems(int roomID);
    void LoadCurtainGrid(int roomID);
    void FillCurtainOperations(bool stop);
    bool CheckMoodName(int roomID);
    bool CaptureLightLevels(int roomID);
    bool CaptureACState(int roomID);
    bool CaptureMusicState(int roomID);
    bool SaveMood(int roomID);

    // The curtains of the grid, row 1 first.
    const std::vector<Curtain>& Curtains() const { return curtains_; }
    // The operation chosen for grid row 1.. (kNotRecorded when none).
    int CurtainOperationOf(int row) const;

    // ---- Controls (named as in the form design) -----------------------------------
    QFrame* panMain;
    QLabel* lblCurRoomName;
    QLabel* lblCurRoomNameValue;
    QLabel* lblSystems;
    QCheckBox* chkLighting;
    QCheckBox* chkAC;
    QCheckBox* chkMusic;
    QCheckBox* chkCurtain;
    QLabel* lblMoodName;
    QLineEdit* editMoodName;
    ui::TImage* imgKeyboard;
    ui::TImage* imgStartToRecord;
    QLabel* lblRecord;
    QFrame* panMusic;
    QLabel* lblMusicNote;
    QFrame* panCurtain;
    QLabel* lblCurtainTitle;
    QTableWidget* strgrdCurtain;
    QComboBox* cboCurtain;

    // ---- Handlers ---------------------------------------------------------------------
    void imgStartToRecordClick(); // imgStartToRecord and lblRecord: no touch on them while it records
    void chkMusicClick();
    void chkCurtainClick();
    void strgrdCurtainSelectCell(int column, int row);
    void cboCurtainChange();
    void panMainClick();
    void imgKeyboardClick();
    void imgCloseClick(); // imgClose and lblClose: close
    void imgProjectLogoClick();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    // The page kit's chrome handlers: imgCloseClick, imgProjectLogoClick.
    void BackClick() override { imgCloseClick(); }
    void BackCaptionClick() override { imgCloseClick(); }
    void ProjectLogoClick() override { imgProjectLogoClick(); }

  private:
    void Record();

    ui::TouchButton* recordButton_ = nullptr; // imgStartToRecord with lblRecord
    // Offered: the room has the system; ticked: offered and chosen.
    static bool Offered(const QCheckBox* box);
    static bool Ticked(const QCheckBox* box);
    std::optional<int> InsertMood(zone::moods::MoodWriter& writer, const QString& name);
    bool SaveLightRows(zone::moods::MoodWriter& writer);
    bool SaveACRows(zone::moods::MoodWriter& writer);
    bool SaveMusicRecord(zone::moods::MoodWriter& writer);
    bool SaveCurtainRows(zone::moods::MoodWriter& writer);
    void SetOperation(int row, const QString& text, int operation);
    void SizeCurtainColumns();

    int roomID_ = 0;
    std::vector<TControlObject> lightRows_;
    AcState ac_;
    std::vector<Curtain> curtains_;
};
