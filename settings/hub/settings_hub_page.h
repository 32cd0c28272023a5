// The settings hub: one tile per settings page in four groups (room control,
// centralized control, system, communication). A touch on a tile opens its
// page modally; a tile whose page is not there opens nothing. The music tile
// first asks for the music system: the multi-zone player opens its zone
// settings, other systems the music settings page, no choice nothing. The
// power meter tile reads the page's result (result::kDataChanged).
// Tiles are known by their names and pages, never by their places: a tile
// added anywhere in Tiles() changes no other.
#pragma once

#include "core/page/page.h"

#include <QString>
#include <memory>
#include <vector>

class QLabel;

namespace ui {
class SelectionFrame;
class TImage;
} // namespace ui

class TfrmSettingsZone : public page::Page {
    Q_OBJECT
  public:
    // One tile: its picture and caption controls, its picture (under the
    // skin folder), its design caption, whether the caption opens too, the
    // page it opens and its group; its caption's text is the language
    // file's frmSettingsZone/<caption> unless another section and key are
    // given.
    struct Tile {
        const char* picture;
        const char* caption;
        const char* file;
        const char* designCaption;
        bool captionOpens;
        const char* pageID;
        int group;
        const char* textSection = nullptr;
        const char* textKey = nullptr;
    };
    // The program's tiles, in the order they are shown within their groups.
    static const std::vector<Tile>& Tiles();
    static constexpr int kGroups = 4;

    explicit TfrmSettingsZone(const page::PageContext& context, QWidget* parent = nullptr,
                              std::vector<Tile> tiles = Tiles());
    ~TfrmSettingsZone() override;

    // The tiles shown, and the place among them of the tile whose caption
    // control has that name (-1 when none has).
    const std::vector<Tile>& ShownTiles() const { return tiles_; }
    int TileIndex(const QString& caption) const;

    // Opens tile k's page (the music tile through the music system choice).
    void TileClick(int k);
    void imgMacro_MusicClick();
    void imgPowerMeterClick();

    std::vector<ui::TImage*> tileImage;
    std::vector<QLabel*> tileLabel;
    std::vector<QLabel*> groupLabel;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    void showEvent(QShowEvent* event) override;

  private:
    std::vector<Tile> tiles_;
    std::vector<std::unique_ptr<ui::SelectionFrame>> frames_;
};
