// Browsing the video page's library: a tab's names by all, by start letter
// or by search, the chosen item and its abstract, and the library read anew
// after its settings.
#include "video_page.h"

#include "library_pictures.h"
#include "video_page_parts.h"

#include "core/page/page_ids.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/language_files.h"
#include "core/ui/pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <optional>

using media::Kind;
using media::ListMode;
using video::parts::Colour;
using video::parts::kChosenColour;
using video::parts::kNameColour;
using video::parts::Media;

// ---- Library tabs -------------------------------------------------------------------

TfrmVideo::LibraryTab& TfrmVideo::ShownTab() {
    // Left page index 1 is the online TV tab and any other index the video tab. Only the shown
    // tab's changes reach the shared preview and name label.
    return pageLeft->currentIndex() == 1 ? online : video;
}

// Hides every name label, reads one page of the tab's list, fills as many labels as there are both
// rows and labels, then chooses the first name or clears the choice. A page below 1 is taken as 1,
// so 0 lists page 1.
void TfrmVideo::ShowList(LibraryTab& tab, ListMode mode, int page) {
    for (QLabel* label : tab.names)
        label->hide();
    tab.page = std::max(1, page);
    tab.mode = mode;
    const bool byName = LanguageFiles.LanguageID == 1;
    const media::ListResult list =
        media::ListItems(Media(), tab.kind, mode, tab.page, tab.condition, tab.letter, byName);
    tab.pages = list.Pages();
    tab.counter->setText(media::CounterText(tab.kind, list));
    // On an empty result the page arrows are hidden.
    tab.prevPage->setVisible(list.Total > 0);
    tab.nextPage->setVisible(list.Total > 0);
    // The online TV tab shows its letter panel and hides the condition caption outside search; the
    // video tab's panels stay as its callers set them.
    if (tab.kind == Kind::OnlineTV && mode != ListMode::Search) {
        tab.letterPanel->show();
        tab.conditionPanel->hide();
    }
    for (size_t i = 0; i < list.Rows.size() && i < tab.names.size(); ++i) {
        QLabel* label = tab.names[i];
        video::parts::NameFitter::Show(label, list.Rows[i].Name);
        // The ID is kept on the label, so ChooseName gets it without reading the library again.
        label->setProperty("itemID", list.Rows[i].ID);
        label->show();
    }
    // The first label is hidden only when the page had no rows.
    if (!tab.names[0]->isHidden())
        ChooseName(tab, 1);
    else
        ClearCurrentItem(tab);
}

// The tab's own choice is always cleared. The shared preview, name label and kept address are
// touched only while this tab is shown, so clearing the hidden tab leaves the other tab's item
// alone.
void TfrmVideo::ClearCurrentItem(LibraryTab& tab) {
    tab.currentID = 0;
    tab.currentName.clear();
    if (&tab != &ShownTab()) return;
    if (player_) player_->SetUrl({});
    lblCurVideoName_sendout->clear();
    if (tab.kind == Kind::Video) keptUrl_.clear();
}

// Positions are 1-based: position 3 colours names[2], and 0 colours none as chosen.
void TfrmVideo::HighlightNames(LibraryTab& tab, int position) {
    for (int i = 0; i < media::kNamesPerPage; ++i)
        Colour(tab.names[i], i + 1 == position ? kChosenColour : kNameColour);
}

// A hidden label means an empty slot, so a click there changes nothing.
void TfrmVideo::ChooseName(LibraryTab& tab, int position) {
    QLabel* label = tab.names[position - 1];
    if (label->isHidden()) return;
    tab.position = position;
    tab.currentName = video::parts::NameFitter::NameOf(label);
    tab.currentID = label->property("itemID").toInt();
    HighlightNames(tab, position);
    // For the hidden tab the choice is only recorded and coloured. The shared widgets follow when
    // pageLeftChange shows the tab, and it chooses the tab's first name.
    if (&tab != &ShownTab()) return;
    if (player_) player_->Stop();
    lblCurVideoName_sendout->setText(tab.currentName);
    if (tab.kind == Kind::Video)
        ShowVideoAbstract(tab.currentID);
    else
        ShowOnlineTVAbstract(tab.currentID);
}

void TfrmVideo::ShowLetters(LibraryTab& tab, int letterPage) {
    tab.letterPage = letterPage;
    for (QLabel* l : tab.letters)
        l->hide();
    const auto letters = media::ReadLetterPage(Media(), letterPage);
    for (size_t i = 0; i < letters.size(); ++i) {
        tab.letters[i]->setText(letters[i].second);
        tab.letters[i]->setProperty("letterID", letters[i].first);
        tab.letters[i]->show();
    }
}

// Letter mode passes 2, which hides both pictures, since no letter button exists among the mode
// buttons here.
void TfrmVideo::ModeLook(LibraryTab& tab, int pressed) {
    // The pressed mode button shows its picture, the others only their caption.
    tab.showAll->Picture()->setVisible(pressed == 0);
    tab.bySearch->Picture()->setVisible(pressed == 1);
}

// A hidden or blank letter label is ignored. Otherwise the tab lists page 1 of that letter, with
// the letter coloured as chosen.
void TfrmVideo::ChooseLetter(LibraryTab& tab, int index) {
    QLabel* label = tab.letters[index];
    if (label->isHidden() || label->text().isEmpty()) return;
    tab.mode = ListMode::Letter;
    for (QLabel* l : tab.letters)
        Colour(l, l == label ? kChosenColour : kNameColour);
    tab.letter = label->text();
    ModeLook(tab, 2);
    tab.letterPanel->show();
    tab.searchPanel->hide();
    tab.conditionPanel->hide();
    ShowList(tab, ListMode::Letter, 1);
}

// The list is refilled only when the mode was not All already, so a second press keeps the page
// shown.
void TfrmVideo::ShowAllClick(LibraryTab& tab) {
    tab.letterPanel->show();
    tab.searchPanel->hide();
    tab.conditionPanel->hide();
    for (QLabel* l : tab.letters)
        Colour(l, kNameColour);
    ModeLook(tab, 0);
    if (tab.mode != ListMode::All) ShowList(tab, ListMode::All, 1);
}

// The blank first entry stands for no category; CategoryClick and SearchClick take a blank name as
// none.
void TfrmVideo::FillCategories(LibraryTab& tab, QComboBox* box, int parentID) {
    box->clear();
    box->addItem(QString());
    box->addItems(media::ReadCategoryNames(Media(), tab.kind, parentID));
}

void TfrmVideo::BySearchClick(LibraryTab& tab) {
    tab.letterPanel->hide();
    tab.conditionPanel->hide();
    tab.searchPanel->show();
    ModeLook(tab, 1);
    // The categories are read only once, when the search panel first opens; ReloadLibrary clears
    // them so they are read again.
    if (tab.category->count() == 0) FillCategories(tab, tab.category, 0);
    // A sub list holding just the blank entry is hidden along with its caption.
    if (tab.subCategory->count() <= 1) {
        tab.subCategory->hide();
        tab.subCaption->hide();
    }
    // Only the mode changes here; the list stays as it is until SearchClick.
    tab.mode = ListMode::Search;
}

// An unknown or blank category leaves the sub list empty, so the count of at least 2 needed to
// show it is not met.
void TfrmVideo::CategoryClick(LibraryTab& tab) {
    const QString name = tab.category->currentText();
    tab.subCategory->clear();
    if (!name.isEmpty()) {
        if (const auto id = media::FindCategoryID(Media(), tab.kind, name))
            FillCategories(tab, tab.subCategory, *id);
    }
    const bool subs = tab.subCategory->count() > 1;
    tab.subCategory->setVisible(subs);
    tab.subCaption->setVisible(subs);
}

void TfrmVideo::SearchClick(LibraryTab& tab) {
    tab.searchPanel->hide();
    const QString text = tab.search->text();
    // The sub-category list counts while the search panel shows it (the
    // panel itself is hidden by now).
    QString category =
        tab.subCategory->isVisibleTo(tab.searchPanel) ? tab.subCategory->currentText() : QString();
    // A shown, non-blank sub-category wins; otherwise the top category is used.
    if (category.isEmpty()) category = tab.category->currentText();
    media::SearchCondition condition{text, {}};
    if (!category.isEmpty()) {
        if (const auto id = media::FindCategoryID(Media(), tab.kind, category)) {
            // A video search takes the set of IDs that CategoryIDs returns for the category.
            if (tab.kind == Kind::Video)
                condition.Folders = media::CategoryIDs(Media(), Kind::Video, *id);
            else
                condition.Folders = {*id}; // only that folder
        } else {
            condition.Folders = {-1}; // a folder that is gone holds nothing
        }
    }
    QString caption;
    // With the default texts, category "Drama" and text "war" give "Category: Drama,Search: war".
    if (!category.isEmpty()) caption = Msg("00140", "Category: ") + category;
    if (!text.isEmpty()) {
        if (!caption.isEmpty()) caption += QLatin1Char(',');
        caption += Msg("00141", "Search: ") + text;
    }
    tab.conditionCaption->setText(caption);
    tab.conditionPanel->show();
    tab.letterPanel->hide();
    tab.condition = condition;
    // The stored flag lets CancelSearchClick go back to the page the search was on.
    tab.conditionStored = true;
    ShowList(tab, ListMode::Search, 1);
}

// Closes the search panel without a new search: a stored condition is listed again at its page,
// otherwise page 1 is listed.
void TfrmVideo::CancelSearchClick(LibraryTab& tab) {
    tab.searchPanel->hide();
    tab.conditionPanel->show();
    ShowList(tab, ListMode::Search, tab.conditionStored ? tab.page : 1);
}

// ---- Abstract -----------------------------------------------------------------------

void TfrmVideo::ShowVideoAbstract(int videoID) {
    lblDuration_PRE->clear();
    const std::optional<media::Video> v = media::ReadVideo(Media(), videoID);
    pageCenter->setTabVisible(0, true);
    // A video that cannot be read clears the two texts; the name, cover and kept address keep what
    // they showed.
    if (!v) {
        lblAbstract->clear();
        lblStory->clear();
        return;
    }
    lblVideoName->setText(v->VideoName);
    // Empty parts are dropped, so {"A", "", "C"} gives "A,C".
    auto join = [](const QStringList& parts) {
        QStringList kept;
        for (const QString& p : parts)
            if (!p.isEmpty()) kept << p;
        return kept.join(QLatin1Char(','));
    };
    // A name is looked up only when its ID is in the known list, with the section and the ID as
    // text for the key; an unknown ID gives an empty name.
    auto nameOf = [this](const char* section, const std::vector<int>& ids, int id) {
        for (int known : ids)
            if (known == id) return Context().Text(section, QString::number(id), QString());
        return QString();
    };
    QString language;
    // Among the languages read, the last one whose ID matches wins; with no match the language
    // stays empty.
    for (const auto& [id, name] : media::ReadLanguages(Context().Database()))
        if (id == v->VideoLanguageID) language = name;
    const QStringList lines{
        QStringLiteral("Subtitle: ") + v->SubTitle,
        QStringLiteral("Running time: ") + v->VideoTime,
        QStringLiteral("Director: ") + v->Director,
        QStringLiteral("Stars: ") + join({v->StartName1, v->StartName2, v->StartName3}),
        QStringLiteral("Rating: ") + v->Rating,
        QStringLiteral("Awards: ") + v->Awards,
        QStringLiteral("Recommended: ") + v->Recommended,
        QStringLiteral("Favourites: ") + join({v->Favorites1, v->Favorites2, v->Favorites3}),
        QStringLiteral("Resolution: ") + nameOf("resolution_def", resolutions_, v->ResolutionID),
        QStringLiteral("Surround: ") + nameOf("surround_def", surrounds_, v->SurroundID),
        QStringLiteral("Language: ") + language,
        QStringLiteral("Ripped: ") +
            Context().Text("SettingsForPIRSensor", v->Ripped ? "00001" : "00002", v->Ripped ? "Yes" : "No"),
        QStringLiteral("Category: ") + media::CategoryName(Media(), Kind::Video, v->CategoryID),
    };
    lblAbstract->setText(lines.join(QLatin1Char('\n')));
    // The running time is also kept on the label as the property "runningTime".
    lblAbstract->setProperty("runningTime", v->VideoTime);
    lblStory->setText(v->Tagline.isEmpty() ? v->BriefStory
                                           : v->Tagline + QStringLiteral("\n\n") + v->BriefStory);
    const QString folder = media::PictureFolder();
    const auto cover = media::PictureFile(folder, v->PicNetPath);
    // A missing or absent cover file sets an empty image, so the previous cover does not stay.
    imgPic->SetPicture(cover && QFileInfo::exists(*cover) ? ui::LoadPicture(*cover, imgPic->size())
                                                          : QImage());
    const auto info = media::PictureFile(folder, v->PicNameOfInfo);
    // An empty infoPicture_ is what imgPicClick takes as no information.
    infoPicture_ = info && QFileInfo::exists(*info) ? *info : QString();
    lblHintOfViewInfo->show();
    keptUrl_ = v->VideoNetPath;
    if (player_) {
        player_->Stop();
        player_->SetUrl({}); // the preview's buttons load the item
    }
}

// A channel that cannot be read leaves every widget as it was.
void TfrmVideo::ShowOnlineTVAbstract(int channelID) {
    const std::optional<media::Channel> c = media::ReadChannel(Media(), channelID);
    if (!c) return;
    lblVideoName->setText(c->TVName);
    keptUrl_ = c->URL;
    if (player_) {
        player_->Stop();
        player_->SetUrl({}); // the preview's buttons load the item
    }
}

void TfrmVideo::imgPicClick() {
    if (infoPicture_.isEmpty()) {
        AddMemo(QStringLiteral("Do not have more information about this video!"));
        return;
    }
    Context().OpenPage(page::id::kVideoInfoPicture, this, page::MakeArgs(infoPicture_));
}

// Index 1 is online TV, which hides the controls listed here and the abstract tab (centre tab 0),
// and moves to centre tab 1 if tab 0 was showing.
void TfrmVideo::pageLeftChange(int index) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             btnPause->Picture(), btnFastReverse->Picture(), btnFastForward->Picture(),
             static_cast<QWidget*>(chkSameTime), btnSendAndPause->Picture(), btnSendAndPause->Caption(),
             btnPause_Remote->Picture(), btnFastReverse_Remote->Picture(), btnFastForward_remote->Picture(),
             btnPre_video_Remote->Picture(), btnNext_video_Remote->Picture(),
             static_cast<QWidget*>(grpRepeat)})
        w->setVisible(index != 1);
    pageCenter->setTabVisible(0, index != 1);
    if (index == 1 && pageCenter->currentIndex() == 0) pageCenter->setCurrentIndex(1);
    LibraryTab& tab = index == 1 ? online : video;
    // Chooses the first name of the tab now shown, so the shared widgets show that tab's item.
    if (!tab.names[0]->isHidden())
        ChooseName(tab, 1);
    else
        ClearCurrentItem(tab);
}

void TfrmVideo::imgSettingsClick() {
    if (player_) player_->Stop();
    // The preview is stopped before the settings page opens, and the library is read again only
    // when that page reports changed data.
    if (Context().OpenPage(page::id::kSettingsVideo, this) == page::result::kDataChanged) ReloadLibrary();
}

// Reads both tabs anew. A search, or no mode, becomes All on page 1 with its panels set back;
// other modes keep their page. Then the target machines are read again, and pageLeftChange makes
// the shown tab choose its first name.
void TfrmVideo::ReloadLibrary() {
    for (LibraryTab* t : {&video, &online}) {
        LibraryTab& tab = *t;
        // A tab that showed search results shows everything now, its caption too.
        tab.condition = {};
        tab.conditionStored = false;
        // The category boxes are emptied so the next search panel reads them again.
        tab.category->clear();
        tab.subCategory->clear();
        ListMode mode = tab.mode;
        if (mode == ListMode::Search || mode == ListMode::None) {
            mode = ListMode::All;
            tab.conditionCaption->clear();
            tab.conditionPanel->hide();
            tab.searchPanel->hide();
            tab.letterPanel->show();
            ModeLook(tab, 0);
        }
        ShowList(tab, mode, mode == tab.mode ? tab.page : 1);
    }
    LoadTargetMachines();
    pageLeftChange(pageLeft->currentIndex());
}
