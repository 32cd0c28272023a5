// The home page's tiles: filling them from the database, the pages they
// open, the settings gate, the skin button and the touch feedback.
#include "core/bus/bus_state.h"
#include "core/data/data_root.h"
#include "core/data/room_list.h"
#include "core/home/about_page.h"
#include "core/home/background/home_background.h"
#include "core/home/change_skin.h"
#include "core/home/home_log.h"
#include "core/home/home_text_fit.h"
#include "core/home/main_pexo.h"
#include "core/page/page_ids.h"
#include "core/page/page_registry.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/startup_trace.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <tuple>

namespace home {

namespace {

// The tile rows of one table, in the installer's order.
struct TileRow {
    int id = 0;
    QString picName;
};
std::vector<TileRow> ReadTileRows(const QString& sql) {
    std::vector<TileRow> rows;
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("PanelConnection"), false));
    if (!q.exec(sql)) {
        qCWarning(lcHome) << sql << q.lastError().text();
        return rows;
    }
    while (q.next()) rows.push_back({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return rows;
}

// Shows a tile with its caption; its picture joins pictures, to be loaded
// with the others (a missing one shows the skin's blank button).
void ShowTile(std::vector<ui::ImagePicture>& pictures, ui::TImage* image, QLabel* label, int id,
              const QString& pictureFile, const QString& caption) {
    image->SetAutoSize(false);
    image->SetStretch(true);
    pictures.push_back({image, pictureFile, ui::SkinPicture(QStringLiteral("ByZone/Zone/blank button.jpg"))});
    ui::SetTag(image, id);
    image->show();
    ui::SetTag(label, id);
    label->setText(caption);
    label->show();
}

// The pictures of tiles filled on their own (after the settings) are loaded
// when the tiles are: the given list, else one of their own.
class TilePictures {
  public:
    explicit TilePictures(std::vector<ui::ImagePicture>* shared) : list_(shared ? *shared : own_) {}
    ~TilePictures() {
        if (&list_ == &own_) ui::LoadImagePictures(own_);
    }
    TilePictures(const TilePictures&) = delete;
    TilePictures& operator=(const TilePictures&) = delete;
    std::vector<ui::ImagePicture>& List() { return list_; }

  private:
    std::vector<ui::ImagePicture> own_;
    std::vector<ui::ImagePicture>& list_;
};

// A picture file under a skin sub-folder; the name comes from the database.
QString SkinFile(const QString& folder, const QString& name) {
    return data::SafeJoin(ui::SkinPicture(folder), name).value_or(QString());
}

// The tiles' captions in one font size for the whole page, the largest at
// which every shown caption fits its place (at most the design's 10 points);
// the clock and the date as large as their places allow, the clock never
// reaching into the date. Sizes once worked out are kept (home_text_fit.h).
void FitHomeTexts(TfrmMain_Pexo& page) {
    // The largest sizes on the 1024x768 design, scaled with the page like
    // every other font.
    const float scale = ui::FontScaleOf(&page);
    auto scaled = [scale](int designPixels) {
        QFont font;
        font.setPixelSize(designPixels);
        return ui::ScaledFont(font, scale).pixelSize();
    };
    const int captionLargest = scaled(13), timeLargest = scaled(52), dateLargest = scaled(24);
    std::vector<QLabel*> captions{page.lblMacroTitle, page.lblSettings};
    for (auto* l : page.lblComRemark)
        captions.push_back(l);
    for (auto* l : page.lblMacro)
        captions.push_back(l);
    for (auto* l : page.lblZone)
        captions.push_back(l);
    std::vector<std::pair<QString, QSize>> texts;
    for (QLabel* l : captions)
        if (!l->isHidden() && !l->text().isEmpty()) texts.push_back({l->text(), l->size() - QSize(8, 0)});
    QFont bold = page.lblSettings->font();
    bold.setBold(true);
    const int captionPixels = FittingPixelSize(bold, texts, captionLargest);
    for (QLabel* l : captions) {
        QFont font = l->font();
        font.setPixelSize(captionPixels);
        l->setFont(font);
    }

    QLabel* time = page.lblTime;
    QLabel* date = page.lblDate;
    if (date->y() > time->y()) time->resize(time->width(), std::min(time->height(), date->y() - time->y()));
    date->resize(date->width(), std::max(1, std::min(date->height(), page.height() - date->y())));
    for (auto [label, largest, sample] :
         {std::tuple{time, timeLargest, QStringLiteral("00:00:00")},
          std::tuple{date, dateLargest, QStringLiteral("Wednesday 30/09/2026")}}) {
        QFont font = label->font();
        font.setPixelSize(FittingPixelSize(font, {{sample, label->size()}}, largest));
        label->setFont(font);
    }
}

}  // namespace

void TfrmMain_Pexo::LoadMainPictures() {
    // Laid out first, so that every picture is decoded, side by side, at the
    // size it is shown at and the first paint scales none.
    ui::ApplyFormDesignPosition(this);
    ui::StartupMark("home page laid out");
    std::vector<ui::ImagePicture> pictures;
    const auto add = [&pictures](ui::TImage* image, const QString& relative) {
        pictures.push_back({image, ui::SkinPicture(relative), {}});
    };
    add(imgBG, QStringLiteral("PublicPic/Background/background.jpg"));
    for (ui::TImage* image : {imgSettings, imgProjectLogo, imgLogo, imgChangeSkin, imgMacroBtnTitle}) {
        image->SetAutoSize(false);
        image->SetStretch(true);
    }
    add(imgSettings, QStringLiteral("PublicPic/SETTING.jpg"));
    add(imgChangeSkin, QStringLiteral("PublicPic/SkinChange.jpg"));
    add(imgProjectLogo, QStringLiteral("Logo/Project Logo.jpg"));
    add(imgLogo, QStringLiteral("Logo/Logo.jpg"));
    LoadCommunicationTiles(&pictures);
    LoadMacroTiles(&pictures);
    LoadRoomTiles(&pictures);
    ui::StartupMark("home tiles listed");
    ui::LoadImagePictures(pictures);
    for (const ui::ImagePicture& p : pictures)
        if (!p.loaded && !p.fallback.isEmpty()) qCInfo(lcHome) << "tile picture missing:" << p.file;
    ui::StartupMark("home pictures loaded");
    FitHomeTexts(*this);
    ui::StartupMark("home texts fitted");
    HideFrame();
}

void TfrmMain_Pexo::LoadRoomTiles(std::vector<ui::ImagePicture>* pictures) {
    TilePictures tiles(pictures);
    for (int k = 0; k < 9; ++k) {
        imgZone[k]->hide();
        lblZone[k]->hide();
    }
    const auto rows = ReadTileRows(QString::fromLatin1(data::kRoomListSql));
    for (size_t k = 0; k < rows.size() && k < imgZone.size(); ++k) {
        ShowTile(tiles.List(), imgZone[k], lblZone[k], rows[k].id, ui::GetRoomIconFile(rows[k].picName),
                 ui::NameText(QStringLiteral("DBRoom"), ui::NumberKey(rows[k].id)));
    }
}

void TfrmMain_Pexo::LoadMacroTiles(std::vector<ui::ImagePicture>* pictures) {
    TilePictures tiles(pictures);
    imgMacroBtnTitle->SetAutoSize(false);
    imgMacroBtnTitle->SetStretch(true);
    tiles.List().push_back(
        {imgMacroBtnTitle, ui::SkinPicture(QStringLiteral("ByMacro/Buttons/marco buttons.jpg")), {}});
    lblMacroTitle->setText(ui::LangText(QStringLiteral("MacroButton"), QStringLiteral("00000")));
    for (int k = 0; k < 6; ++k) {
        imgMacro[k]->hide();
        lblMacro[k]->hide();
    }
    const auto rows = ReadTileRows(
        QStringLiteral("select ID, PicName from MacroButtons_define where NeededID=1 order by OrderID"));
    for (size_t k = 0; k < rows.size() && k < imgMacro.size(); ++k) {
        ShowTile(tiles.List(), imgMacro[k], lblMacro[k], rows[k].id,
                 SkinFile(QStringLiteral("ByMacro/Buttons"), rows[k].picName),
                 ui::LangText(QStringLiteral("DBMacroButtons"), ui::NumberKey(rows[k].id)));
    }
}

void TfrmMain_Pexo::LoadCommunicationTiles(std::vector<ui::ImagePicture>* pictures) {
    TilePictures tiles(pictures);
    for (int k = 0; k < 8; ++k) {
        imgCom[k]->hide();
        lblComRemark[k]->hide();
    }
    const auto rows = ReadTileRows(
        QStringLiteral("select ID, PicName from Communication_buttons_define where NeededID=1 order by OrderID"));
    for (size_t k = 0; k < rows.size() && k < imgCom.size(); ++k) {
        ShowTile(tiles.List(), imgCom[k], lblComRemark[k], rows[k].id,
                 SkinFile(QStringLiteral("Communication/Buttons"), rows[k].picName),
                 ui::LangText(QStringLiteral("DBCommunicationButtons"), ui::NumberKey(rows[k].id)));
    }
}

void TfrmMain_Pexo::RunOpening(const std::function<void()>& open) {
    try {
        const ui::BusyCursor busy(ui::BusyCursor::Until::EventLoop);
        open();
    } catch (const std::exception& e) {
        qCWarning(lcHome) << "page failed:" << e.what();
    } catch (...) {
        qCWarning(lcHome) << "page failed";
    }
}

void TfrmMain_Pexo::OpenZoneControl(int roomID) {
    {
        const ui::BusyCursor busy(ui::BusyCursor::Until::EventLoop);
        context_.OpenPage(page::id::kZone, this, roomID);
    }
    BusCloseFlags.ZoneReadStop = false;
}

void TfrmMain_Pexo::OpenMacroPage(int index) {
    const char* id = nullptr;
    switch (index) {
    case 0: id = page::id::kLightingMacro; break;
    case 1: id = page::id::kSecurity; break;
    case 2: id = page::id::kAcPresets; break;
    case 3: id = page::id::kCameras; break;
    case 4:
        if (MusicState.MusicSystem == 1) id = page::id::kGeneralMusic;
        else if (MusicState.MusicSystem == 2) id = page::id::kMultiZoneMusic;
        break;
    case 5: id = page::id::kAppliances; break;
    default: break;
    }
    if (!id) return;
    context_.OpenPage(id, this);
}

void TfrmMain_Pexo::ApplianceScheduleListClosed(bool changed) {
    if (!background_) return;
    ApplianceScheduler& schedules = background_->Schedules();
    // On again in every case, also when the reload failed.
    const auto on = qScopeGuard([&schedules] { schedules.SwitchTimerOn(); });
    if (!changed) return;
    schedules.SwitchTimerOff();
    schedules.LoadApplianceSchedules();
}

void TfrmMain_Pexo::OpenCommunicationPage(int index) {
    static constexpr const char* kPages[] = {page::id::kIntercom, page::id::kVoiceMessages, page::id::kVideo,
                                             page::id::kReminders, page::id::kPhotos,        page::id::kCommunity,
                                             page::id::kHomeStatus, page::id::kMeters};
    if (index < 0 || index >= int(std::size(kPages))) return;
    const int result = context_.OpenPage(kPages[index], this);
    // The reminders page may have changed today's reminders.
    if (index == 3 && result != page::kPageMissing && background_) background_->Timers().ReloadReminders();
}

void TfrmMain_Pexo::imgMacroBtnTitleClick() {
    RunOpening([this] { context_.OpenPage(page::id::kMacroButtons, this); });
}

void TfrmMain_Pexo::imgSettingsClick() {
    SettingsFlags.SettingsUnlocked = false;
    SettingsFlags.RoomsChanged = false;
    SettingsFlags.HomeButtonsChanged = false;
    // Until the PIN page exists the settings stay closed.
    if (!context_.HasPage(page::id::kSettingsPin)) return;
    if (context_.OpenPage(page::id::kSettingsPin, this) == QDialog::Accepted) SettingsFlags.SettingsUnlocked = true;
    if (SettingsFlags.SettingsUnlocked && context_.HasPage(page::id::kSettingsHub)) {
        context_.OpenPage(page::id::kSettingsHub, this);
        if (SettingsFlags.RoomsChanged) LoadRoomTiles();
        if (SettingsFlags.HomeButtonsChanged) {
            LoadCommunicationTiles();
            LoadMacroTiles();
        }
        FitHomeTexts(*this);
    }
    SettingsFlags.SettingsUnlocked = false;
}

void TfrmMain_Pexo::imgChangeSkinClick() {
    TfrmChangeSkin page(context_, this);
    connect(&page, &TfrmChangeSkin::skinSaved, this, &TfrmMain_Pexo::LoadMainPictures);
    page.exec();
}

void TfrmMain_Pexo::imgLogoClick() { showMinimized(); }

void TfrmMain_Pexo::OpenAboutPage() {
    TfrmVersion page(context_, this);
    page.exec();
}

// ---- Touch feedback and clicks ---------------------------------------------

void TfrmMain_Pexo::ShowFrameAround(QWidget* target) { touchFrame->Show(target); }

void TfrmMain_Pexo::HideFrame() { touchFrame->Hide(); }

void TfrmMain_Pexo::ConnectTouch() {
    // A tile and its caption are one touch button: pressing either frames the
    // tile, a release on it opens its page, and the button takes no touch
    // until the page it opened has closed.
    const auto button = [this](ui::TImage* picture, QLabel* caption, std::function<void()> handler) {
        auto* b = new ui::TouchButton(picture, caption, touchFrame.get());
        b->OnClick(std::move(handler));
        return b;
    };
    // While a room's page is open, no room tile takes a touch.
    for (int k = 0; k < 9; ++k) {
        ui::TouchButton* room =
            button(imgZone[k], lblZone[k], [this, k] { OpenZoneControl(ui::Tag(imgZone[k])); });
        for (int j = 0; j < 9; ++j)
            if (j != k) room->DisableWhileRunning({imgZone[j], lblZone[j]});
    }
    for (int k = 0; k < 6; ++k)
        button(imgMacro[k], lblMacro[k],
               [this, k] { RunOpening([this, k] { OpenMacroPage(ui::Tag(imgMacro[k])); }); });
    for (int k = 0; k < 8; ++k)
        button(imgCom[k], lblComRemark[k],
               [this, k] { RunOpening([this, k] { OpenCommunicationPage(ui::Tag(imgCom[k])); }); });
    button(imgSettings, nullptr, [this] { imgSettingsClick(); });
    // The title's caption frames the title picture; it opens nothing itself.
    button(imgMacroBtnTitle, lblMacroTitle, [this] { imgMacroBtnTitleClick(); })->SetCaptionClicks(false);
    button(imgLogo, nullptr, [this] { imgLogoClick(); });
    button(imgChangeSkin, nullptr, [this] { imgChangeSkinClick(); });
    // Holding the project logo closes the program.
    connect(imgProjectLogo, &ui::TImage::pressed, this, [this] {
        ShowFrameAround(imgProjectLogo);
        if (background_) background_->Timers().imgProjectLogoMouseDown();
    });
    connect(imgProjectLogo, &ui::TImage::released, this, [this] {
        HideFrame();
        if (background_) background_->Timers().imgProjectLogoMouseUp();
    });
    // The clock and the date open the about page.
    for (QLabel* clock : {lblTime, lblDate})
        (new ui::TouchButton(nullptr, clock))->OnClick([this] { OpenAboutPage(); });
}

}  // namespace home
