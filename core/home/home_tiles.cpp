// The home page's tiles: filling them from the database, the pages they
// open, the settings gate, the skin button and the touch feedback.
#include "core/bus/shared_state.h"
#include "core/data/data_root.h"
#include "core/home/about_page.h"
#include "core/home/background/home_background.h"
#include "core/home/change_skin.h"
#include "core/home/home_log.h"
#include "core/home/main_pexo.h"
#include "core/home/page_openers.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/widgets.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <tuple>

namespace home {

namespace {

QString FiveDigits(int id) { return QStringLiteral("%1").arg(id, 5, 10, QLatin1Char('0')); }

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

void ShowTile(ui::TImage* image, QLabel* label, int id, const QString& pictureFile, const QString& caption) {
    image->SetAutoSize(false);
    image->SetStretch(true);
    // A missing picture shows the skin's blank button; the tiles after it
    // are still filled.
    if (!ui::LoadImagePicture(image, pictureFile)) {
        qCInfo(lcHome) << "tile picture missing:" << pictureFile;
        ui::LoadImagePicture(image, ui::SkinPicture(QStringLiteral("ByZone/Zone/blank button.jpg")));
    }
    image->setProperty("Tag", id);
    image->show();
    label->setProperty("Tag", id);
    label->setText(caption);
    label->show();
}

// A picture file under a skin sub-folder; the name comes from the database.
QString SkinFile(const QString& folder, const QString& name) {
    return data::SafeJoin(ui::SkinPicture(folder), name).value_or(QString());
}

int TagOf(const QObject* control) { return control->property("Tag").toInt(); }

// The largest pixel size, at most largest, at which every text fits into its
// box.
int FittingPixelSize(QFont font, const std::vector<std::pair<QString, QSize>>& texts, int largest) {
    for (int size = largest; size > 7; --size) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        bool fits = true;
        for (const auto& [text, box] : texts)
            fits = fits && metrics.horizontalAdvance(text) <= box.width() && metrics.height() <= box.height();
        if (fits) return size;
    }
    return 7;
}

// The tiles' captions in one font size for the whole page, the largest at
// which every shown caption fits its place (at most the design's 10 points);
// the clock and the date as large as their places allow, the clock never
// reaching into the date.
void FitHomeTexts(TfrmMain_Pexo& page) {
    constexpr int kCaptionPixels = 13, kTimePixels = 52, kDatePixels = 24;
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
    const int captionPixels = FittingPixelSize(bold, texts, kCaptionPixels);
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
         {std::tuple{time, kTimePixels, QStringLiteral("00:00:00")},
          std::tuple{date, kDatePixels, QStringLiteral("Wednesday 30/09/2026")}}) {
        QFont font = label->font();
        font.setPixelSize(FittingPixelSize(font, {{sample, label->size()}}, largest));
        label->setFont(font);
    }
}

// The hourglass while a page is being created; the cursor returns as soon as
// the page's own event loop runs, and at the latest when the opener returns.
class BusyCursor {
public:
    BusyCursor() {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QTimer::singleShot(0, [alive = alive_] {
            if (*alive) {
                *alive = false;
                QApplication::restoreOverrideCursor();
            }
        });
    }
    ~BusyCursor() {
        if (*alive_) {
            *alive_ = false;
            QApplication::restoreOverrideCursor();
        }
    }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

void TfrmMain_Pexo::LoadMainPictures() {
    ui::LoadImagePicture(imgBG, ui::SkinPicture(QStringLiteral("PublicPic/Background/background.jpg")));
    ui::LoadImagePicture(imgSettings, ui::SkinPicture(QStringLiteral("PublicPic/SETTING.jpg")));
    ui::LoadImagePicture(imgChangeSkin, ui::SkinPicture(QStringLiteral("PublicPic/SkinChange.jpg")));
    LoadCommunicationTiles();
    LoadMacroTiles();
    LoadRoomTiles();
    ui::LoadCommonPictures(imgLogo, imgProjectLogo, imgSettings, nullptr);
    ui::ApplyFormDesignPosition(this);
    FitHomeTexts(*this);
    HideFrame();
}

void TfrmMain_Pexo::LoadRoomTiles() {
    for (int k = 0; k < 9; ++k) {
        imgZone[k]->hide();
        lblZone[k]->hide();
    }
    const auto rows = ReadTileRows(QStringLiteral("select ID, PicName from Room where ID<>0 order by OrderID"));
    for (size_t k = 0; k < rows.size() && k < imgZone.size(); ++k) {
        ShowTile(imgZone[k], lblZone[k], rows[k].id, ui::GetRoomIconFile(rows[k].picName),
                 ui::NameText(QStringLiteral("DBRoom"), FiveDigits(rows[k].id)));
    }
}

void TfrmMain_Pexo::LoadMacroTiles() {
    imgMacroBtnTitle->SetAutoSize(false);
    imgMacroBtnTitle->SetStretch(true);
    ui::LoadImagePicture(imgMacroBtnTitle, ui::SkinPicture(QStringLiteral("ByMacro/Buttons/marco buttons.jpg")));
    lblMacroTitle->setText(ui::LangText(QStringLiteral("MacroButton"), QStringLiteral("00000")));
    for (int k = 0; k < 6; ++k) {
        imgMacro[k]->hide();
        lblMacro[k]->hide();
    }
    const auto rows = ReadTileRows(
        QStringLiteral("select ID, PicName from MacroButtons_define where NeededID=1 order by OrderID"));
    for (size_t k = 0; k < rows.size() && k < imgMacro.size(); ++k) {
        ShowTile(imgMacro[k], lblMacro[k], rows[k].id, SkinFile(QStringLiteral("ByMacro/Buttons"), rows[k].picName),
                 ui::LangText(QStringLiteral("DBMacroButtons"), FiveDigits(rows[k].id)));
    }
}

void TfrmMain_Pexo::LoadCommunicationTiles() {
    for (int k = 0; k < 8; ++k) {
        imgCom[k]->hide();
        lblComRemark[k]->hide();
    }
    const auto rows = ReadTileRows(
        QStringLiteral("select ID, PicName from Communication_buttons_define where NeededID=1 order by OrderID"));
    for (size_t k = 0; k < rows.size() && k < imgCom.size(); ++k) {
        ShowTile(imgCom[k], lblComRemark[k], rows[k].id,
                 SkinFile(QStringLiteral("Communication/Buttons"), rows[k].picName),
                 ui::LangText(QStringLiteral("DBCommunicationButtons"), FiveDigits(rows[k].id)));
    }
}

void TfrmMain_Pexo::SetZoneTilesEnabled(bool enabled) {
    for (int k = 0; k < 9; ++k) {
        imgZone[k]->setEnabled(enabled);
        lblZone[k]->setEnabled(enabled);
    }
}

void TfrmMain_Pexo::RunDisabled(QWidget* control, const std::function<void()>& open) {
    QPointer<QWidget> guard(control);
    if (control) control->setEnabled(false);
    try {
        BusyCursor busy;
        open();
    } catch (const std::exception& e) {
        qCWarning(lcHome) << "page failed:" << e.what();
    } catch (...) {
        qCWarning(lcHome) << "page failed";
    }
    if (guard) guard->setEnabled(true);
}

void TfrmMain_Pexo::OpenZoneControl(int roomID) {
    SetZoneTilesEnabled(false);
    try {
        BusyCursor busy;
        if (const auto& open = HomeOpeners().zone) open(this, roomID);
    } catch (...) {
        qCWarning(lcHome) << "zone page failed";
    }
    BusCloseFlags.ZoneReadStop = false;
    SetZoneTilesEnabled(true);
}

void TfrmMain_Pexo::OpenMacroPage(int index) {
    const PageOpeners& o = HomeOpeners();
    PageOpeners::Opener open;
    switch (index) {
    case 0: open = o.lighting; break;
    case 1: open = o.security; break;
    case 2: open = o.acPresets; break;
    case 3: open = o.cameras; break;
    case 4:
        if (MusicState.MusicSystem == 1) open = o.generalMusic;
        else if (MusicState.MusicSystem == 2) open = o.multiZoneMusic;
        break;
    case 5: open = o.appliances; break;
    default: break;
    }
    if (open) open(this);
}

void TfrmMain_Pexo::OpenCommunicationPage(int index) {
    const PageOpeners& o = HomeOpeners();
    PageOpeners::Opener open;
    switch (index) {
    case 0: open = o.intercom; break;
    case 1: open = o.voiceMessages; break;
    case 2: open = o.video; break;
    case 3:
        if (o.reminders) {
            o.reminders(this);
            // The reminders page may have changed today's reminders.
            if (background_) background_->Timers().ReloadReminders();
        }
        return;
    case 4: open = o.photos; break;
    case 5: open = o.community; break;
    case 6: open = o.homeStatus; break;
    case 7: open = o.meters; break;
    default: break;
    }
    if (open) open(this);
}

void TfrmMain_Pexo::imgMacroBtnTitleClick() {
    RunDisabled(imgMacroBtnTitle, [this] {
        if (HomeOpeners().macroButtons) HomeOpeners().macroButtons(this);
    });
}

void TfrmMain_Pexo::imgSettingsClick() {
    SettingsFlags.SettingsUnlocked = false;
    SettingsFlags.RoomsChanged = false;
    SettingsFlags.HomeButtonsChanged = false;
    const PageOpeners& o = HomeOpeners();
    // Until the PIN page exists the settings stay closed.
    if (!o.settingsPin) return;
    try {
        if (o.settingsPin(this)) SettingsFlags.SettingsUnlocked = true;
        if (SettingsFlags.SettingsUnlocked && o.settingsHub) {
            o.settingsHub(this);
            if (SettingsFlags.RoomsChanged) LoadRoomTiles();
            if (SettingsFlags.HomeButtonsChanged) {
                LoadCommunicationTiles();
                LoadMacroTiles();
            }
            FitHomeTexts(*this);
        }
    } catch (...) {
        qCWarning(lcHome) << "settings failed";
    }
    SettingsFlags.SettingsUnlocked = false;
}

void TfrmMain_Pexo::imgChangeSkinClick() {
    TfrmChangeSkin page(this);
    connect(&page, &TfrmChangeSkin::skinSaved, this, &TfrmMain_Pexo::LoadMainPictures);
    page.exec();
}

void TfrmMain_Pexo::imgLogoClick() { showMinimized(); }

void TfrmMain_Pexo::OpenAboutPage() {
    TfrmVersion page(this);
    page.exec();
}

// ---- Touch feedback and clicks ---------------------------------------------

void TfrmMain_Pexo::ShowFrameAround(QWidget* target) {
    ui::ShowSelectionFrame(shapeLeft, shapeRight, shapeTop, shapeBottom, target);
}

void TfrmMain_Pexo::HideFrame() { ui::HideSelectionFrame(shapeLeft, shapeRight, shapeTop, shapeBottom); }

void TfrmMain_Pexo::ConnectTouch() {
    auto frameOnTouch = [this](ui::TImage* image) {
        connect(image, &ui::TImage::pressed, this, [this, image] { ShowFrameAround(image); });
        connect(image, &ui::TImage::released, this, [this] { HideFrame(); });
    };
    for (int k = 0; k < 9; ++k) {
        frameOnTouch(imgZone[k]);
        connect(imgZone[k], &ui::TImage::clicked, this, [this, k] { OpenZoneControl(TagOf(imgZone[k])); });
        lblZone[k]->installEventFilter(this);
    }
    for (int k = 0; k < 6; ++k) {
        frameOnTouch(imgMacro[k]);
        connect(imgMacro[k], &ui::TImage::clicked, this,
                [this, k] { RunDisabled(imgMacro[k], [this, k] { OpenMacroPage(TagOf(imgMacro[k])); }); });
        lblMacro[k]->installEventFilter(this);
    }
    for (int k = 0; k < 8; ++k) {
        frameOnTouch(imgCom[k]);
        connect(imgCom[k], &ui::TImage::clicked, this,
                [this, k] { RunDisabled(imgCom[k], [this, k] { OpenCommunicationPage(TagOf(imgCom[k])); }); });
        lblComRemark[k]->installEventFilter(this);
    }
    frameOnTouch(imgSettings);
    connect(imgSettings, &ui::TImage::clicked, this, &TfrmMain_Pexo::imgSettingsClick);
    frameOnTouch(imgMacroBtnTitle);
    connect(imgMacroBtnTitle, &ui::TImage::clicked, this, &TfrmMain_Pexo::imgMacroBtnTitleClick);
    lblMacroTitle->installEventFilter(this);
    frameOnTouch(imgLogo);
    connect(imgLogo, &ui::TImage::clicked, this, &TfrmMain_Pexo::imgLogoClick);
    frameOnTouch(imgChangeSkin);
    connect(imgChangeSkin, &ui::TImage::clicked, this, &TfrmMain_Pexo::imgChangeSkinClick);
    // Holding the project logo closes the program.
    connect(imgProjectLogo, &ui::TImage::pressed, this, [this] {
        ShowFrameAround(imgProjectLogo);
        if (background_) background_->Timers().imgProjectLogoMouseDown();
    });
    connect(imgProjectLogo, &ui::TImage::released, this, [this] {
        HideFrame();
        if (background_) background_->Timers().imgProjectLogoMouseUp();
    });
    lblTime->installEventFilter(this);
    lblDate->installEventFilter(this);
}

bool TfrmMain_Pexo::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return QWidget::eventFilter(watched, event);
    const bool press = type == QEvent::MouseButtonPress;
    if (watched == lblTime || watched == lblDate) {
        if (!press) QTimer::singleShot(0, this, &TfrmMain_Pexo::OpenAboutPage);
        return false;
    }
    if (watched == lblMacroTitle) {
        // The title's caption frames the title picture; it has no click and
        // no release of its own.
        if (press) ShowFrameAround(imgMacroBtnTitle);
        return false;
    }
    for (int k = 0; k < 9; ++k) {
        if (watched != lblZone[k]) continue;
        if (press) ShowFrameAround(imgZone[k]);
        else {
            HideFrame();
            QTimer::singleShot(0, this, [this, k] { OpenZoneControl(TagOf(lblZone[k])); });
        }
        return false;
    }
    for (int k = 0; k < 6; ++k) {
        if (watched != lblMacro[k]) continue;
        if (press) ShowFrameAround(imgMacro[k]);
        else {
            HideFrame();
            QTimer::singleShot(0, this, [this, k] {
                RunDisabled(lblMacro[k], [this, k] { OpenMacroPage(TagOf(lblMacro[k])); });
            });
        }
        return false;
    }
    for (int k = 0; k < 8; ++k) {
        if (watched != lblComRemark[k]) continue;
        if (press) ShowFrameAround(imgCom[k]);
        else {
            HideFrame();
            QTimer::singleShot(0, this, [this, k] {
                RunDisabled(lblComRemark[k], [this, k] { OpenCommunicationPage(TagOf(lblComRemark[k])); });
            });
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace home
