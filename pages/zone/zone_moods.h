// The Mood tab of the lighting panel: the room's moods ten to a page.
// Touching a mood recalls it: its command rows are sent one by one, each
// waited for, and then the room's music zone is brought back to the recorded
// source, play status and volume. From the tab the user records a new mood,
// edits the room's moods, and renames or deletes one through its tile's menu
// (a right-click or a touch held on the tile).
#pragma once

#include "zone_mood_music.h"
#include "zone_panel.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QProgressBar;

namespace page {
class PageRegistry;
class TouchBatch;
} // namespace page

namespace ui {
class SelectionFrame;
class TImage;
class TouchButton;
} // namespace ui

namespace zone {

// The mood dialogs by ID. Arguments: a list of the room ID and the room's
// name; the name dialog also gets the MoodID and the mood's name. They report
// through their results (record, edit) and SettingsFlags.NewMoodName (name).
namespace id {
inline constexpr char kMoodRecord[] = "zone.mood-record";
inline constexpr char kMoodName[] = "zone.mood-name";
inline constexpr char kMoodEdit[] = "zone.mood-edit";
} // namespace id

// Registers the three mood dialogs (RegisterZonePages calls it).
void RegisterMoodDialogs(page::PageRegistry& registry);

class MoodPanel : public ZonePanel {
    Q_OBJECT
  public:
    static constexpr int kMoodsPerPage = 10;

    MoodPanel(page::Page* page, QWidget* parent, const QString& name, const QRect& place);
    ~MoodPanel() override;

    // The lighting system was chosen (the lights loaded their first page):
    // the room's first page of moods.
    void LoadSystem(int roomID, int systemID) override;

    // Fills the tiles with page p (from 1) of the room's moods; a page beyond
    // the last shows the last.
    void LoadMoodPage(int roomID, int page);
    // The music part of the room's mood of that name; true when it is in
    // place or the mood has none. current, when given, is asked between the
    // steps: false ends the restore (another room, the page closing ...).
    bool RecallMoodMusic(int roomID, const QString& moodName, const std::function<bool()>& current = {});
    void DeleteMood(int tile);               // tile 1..10
    void RenameMood(int tile);               // tile 1..10
    QString GetMoodTileName(int tile) const; // tile 1..10; empty for another number
    void ShowMoodHint(const QString& text);
    void ShowMoodTiles(bool visible);
    void ShowMoodProgress(bool visible);

    // The command list text of tile 1..10 (its Hint); empty when none.
    QString MoodHint(int tile) const;
    // The page shown and the page count (what the page buttons carry).
    int ShownPage() const { return moodPage_; }
    int PageCount() const { return pageCount_; }

    MoodVolumeTiming VolumeTiming;

    // ---- Controls (named as in the form design) -----------------------------------
    std::array<ui::TImage*, kMoodsPerPage> imgMood; // imgMood1 .. imgMood10
    std::array<QLabel*, kMoodsPerPage> lblMood;     // lblMood1 .. lblMood10
    std::array<QMenu*, kMoodsPerPage> pomenuMood;   // pomenuMood1 .. pomenuMood10
    ui::TImage* imgPgUp_of_mood;
    ui::TImage* imgPgDn_of_mood;
    QProgressBar* GaugeMood;
    QLabel* lblHint_of_mood;
    ui::TImage* imgRecordToNewMood;
    QLabel* lblRecordToNewMood;
    ui::TImage* imgEditMood;
    QLabel* lblEditMood;
    std::unique_ptr<ui::SelectionFrame> moodFrame; // shape_left_of_mood ...
    // Each tile with its caption, and the two buttons with theirs; a press on
    // either part frames the picture.
    std::array<ui::TouchButton*, kMoodsPerPage> moodButton;
    ui::TouchButton* recordButton;
    ui::TouchButton* editButton;

    // ---- Handlers ---------------------------------------------------------------------
    void imgMood1Click(int tile); // every tile, 1..10
    void lblMood1Click(int tile); // every caption
    void imgPgUp_of_moodClick();
    void imgPgDn_of_moodClick();
    void imgRecordToNewMoodClick(); // image and caption
    void imgEditMoodClick();        // image and caption
    // A press on a tile or its caption frames the tile; the frame stays after
    // the release and marks the last touched mood until the next load.
    void imgMood1MouseDown(int tile);

  signals:
    // A recall has ended (tile 1..10, true when rows and music are in place).
    void moodRecalled(int tile, bool ok);

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void LoadTexts() override;

  private:
    void Recall(int tile);
    bool ValidTile(int tile) const { return tile >= 1 && tile <= kMoodsPerPage; }
    page::PageArgs RoomArgs() const;

    std::array<QString, kMoodsPerPage> hints_;
    std::array<int, kMoodsPerPage> moodIDs_{}; // -1: no mood shown there
    int moodPage_ = 0;
    int pageCount_ = 0;
    std::unique_ptr<page::TouchBatch> batch_; // GaugeMood and lblHint_of_mood
};

} // namespace zone
