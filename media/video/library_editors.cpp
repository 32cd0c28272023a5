// The media library page's video and channel editors.
#include "library_page.h"

#include "library_dialogs.h"
#include "library_import.h"
#include "library_log.h"
#include "library_page_parts.h"
#include "library_pictures.h"

#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/file_save.h"
#include "core/data/files_with_rows.h"
#include "core/page/page_ids.h"
#include "core/page/stored_file.h"
#include "core/ui/controls.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/language_files.h"
#include "core/ui/notifier.h"
#include "core/ui/pictures.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"
#include "core/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QTreeWidget>

using media::Kind;
using namespace media::parts;

namespace {

// The line for a video path a client would receive otherwise
// (media::WhyPathCannotTravel).
QString PathCannotTravelLine(const QString& why) {
    // Builds the message both SaveVideo and imgUploadVideoClick show for a "\\" path that
    // media::WhyPathCannotTravel rejects; the reason is inserted as a clause after "The video
    // path".
    return QStringLiteral("The video path %1, so the client could not open the file.").arg(why);
}

} // namespace

// Lays out the video editor at fixed pixel positions inside a group box on the given sheet. Every
// widget pointer it assigns is read later by ShowVideoInfo, EditorValues and ClearVideoEditor, so
// it must run before any of them.
void TfrmSettings_Video_new::CreateVideoEditor(QWidget* sheet) {
    grpVideoInfo = new QGroupBox(QStringLiteral("Current video information"), sheet);
    grpVideoInfo->setObjectName("grpVideoInfo");
    grpVideoInfo->setGeometry(344, 4, 644, 454);
    QWidget* g = grpVideoInfo;
    // Two columns of captioned fields.
    struct Row {
        QLineEdit** edit;
        const char* name;
        const char* caption;
    };
    const Row left[] = {
        {&editVideoName, "editVideoName", "Video name:"}, {&editStart1, "editStart1", "Star 1:"},
        {&editStart2, "editStart2", "Star 2:"},           {&editStart3, "editStart3", "Star 3:"},
        {&editDirector, "editDirector", "Director:"},     {&editTime, "editTime", "Time:"},
        {&editRating, "editRating", "Rating:"},           {&editAwards, "editAwards", "Awards:"}};
    const Row right[] = {
        {&editFAV1, "editFAV1", "Favorite 1:"},       {&editFAV2, "editFAV2", "Favorite 2:"},
        {&editFAV3, "editFAV3", "Favorite 3:"},       {&editRecommended, "editRecommended", "Recommended:"},
        {&editSubtitle, "editSubtitle", "Subtitle:"}, {&editTagline, "editTagline", "Tagline:"}};
    int y = 24;
    for (const Row& r : left) {
        // The caption's object name is "lbl" plus the field name without its first four letters.
        // For example, "editVideoName" gives "lblVideoName" and "editFAV1" gives "lblFAV1".
        FieldCaption(g, (QStringLiteral("lbl") + QString::fromLatin1(r.name).mid(4)).toLatin1(),
                     {4, y, 96, 26}, r.caption);
        *r.edit = Field(g, r.name, {104, y, 190, 26});
        y += 30;
    }
    // The right column starts again at the top. Its six rows end at y = 24 + 6 × 30 = 204, where
    // the start letter and language rows follow.
    y = 24;
    for (const Row& r : right) {
        FieldCaption(g, (QStringLiteral("lbl") + QString::fromLatin1(r.name).mid(4)).toLatin1(),
                     {296, y, 114, 26}, r.caption);
        *r.edit = Field(g, r.name, {414, y, 220, 26});
        y += 30;
    }
    // Here y is 204, so the start letter row sits at 204 and the language row at 234. Both line up
    // with the last two rows of the eight-row left column (24 + 7 × 30 = 234).
    FieldCaption(g, "lblStartLetter", {310, y, 100, 26}, "Start letter:");
    cboStartLetter_video = Choice(g, "cboStartLetter_video", {414, y, 70, 26});
    chkRipped = new ui::TouchCheckBox(QStringLiteral("Ripped"), g);
    chkRipped->setObjectName("chkRipped");
    chkRipped->setGeometry(500, y, 130, 26);
    chkRipped->setFont(FieldFont());
    y += 30;
    FieldCaption(g, "lblLanguage", {310, y, 100, 26}, "Language:");
    cboLanguage = Choice(g, "cboLanguage", {414, y, 220, 26});
    // Fixed at 264, just below the left column's last row (234 + 26 = 260), so the full-width rows
    // start under both columns.
    y = 264;
    FieldCaption(g, "lblBriefStory", {4, y, 96, 26}, "Story:");
    editBriefStory = Field(g, "editBriefStory", {104, y, 530, 26});
    y += 30;
    FieldCaption(g, "lblResolution", {4, y, 96, 26}, "Resolution:");
    cboResolution = Choice(g, "cboResolution", {104, y, 200, 26});
    FieldCaption(g, "lblSurround", {310, y, 100, 26}, "Surround:");
    cboSurround = Choice(g, "cboSurround", {414, y, 220, 26});
    y += 30;
    FieldCaption(g, "lblPicPath", {4, y, 96, 26}, "Cover:");
    editPicPath = Field(g, "editPicPath", {104, y, 150, 26});
    btnOpenPic = TextButton(g, "imgOpenPic", "lblOpenPic", {258, y, 40, 26}, "...");
    y += 30;
    FieldCaption(g, "lblPicOfInfo", {4, y, 96, 26}, "Info picture:");
    editPicOfInfo = Field(g, "editPicOfInfo", {104, y, 150, 26});
    btnLoadPicOfInfo = TextButton(g, "imgLoadPicOfInfo", "lblSelectPicOfInfo", {258, y, 40, 26}, "...");
    y += 30;
    FieldCaption(g, "lblVideoPath", {4, y, 96, 26}, "Video path:");
    editVideoPath = Field(g, "editVideoPath", {104, y, 380, 26});
    btnUploadVideo = TextButton(g, "imgUploadVideo", "lblUploadVideo", {488, y, 40, 26}, "...");
    // A hint shown in red just under the video path field (y + 28), giving the network path form
    // that SaveVideo accepts.
    QLabel* example = ui::MakeLabel(g, "lblVideoPathExample", {104, y + 28, 420, 20}, ui::TextLook(12, false),
                                    QStringLiteral("for example: \\\\mediaserver\\videos\\Film.avi"));
    example->setStyleSheet(QStringLiteral("color: #ff4040"));
    // The cover preview fills the space to the right of the two picture "..." buttons, spanning
    // the cover row (y 324) and the info picture row.
    imgPic = ui::MakeTileImage(g, "imgPic", {306, 322, 120, 58});
    btnSave_video = TextButton(g, "imgSave_video", "lblSave", {534, 408, 100, 38}, "Save", 16);
}

void TfrmSettings_Video_new::CreateChannelEditor(QWidget* sheet) {
    grpInfo_onlineTV = new QGroupBox(QStringLiteral("Current online TV information"), sheet);
    grpInfo_onlineTV->setObjectName("grpInfo_onlineTV");
    grpInfo_onlineTV->setGeometry(344, 4, 644, 260);
    QWidget* g = grpInfo_onlineTV;
    FieldCaption(g, "lblTVName", {4, 34, 110, 30}, "TV name:");
    editTVName = Field(g, "editTVName_onlineTV", {120, 34, 500, 30});
    FieldCaption(g, "lblStartLetter_onlineTV", {4, 74, 110, 30}, "Start letter:");
    cboStartLetter_onlineTV = Choice(g, "cboStartLetter_onlineTV", {120, 74, 80, 30});
    FieldCaption(g, "lblURL_onlineTV", {4, 114, 110, 30}, "URL:");
    editURL_onlineTV = Field(g, "editURL_onlineTV", {120, 114, 500, 30});
    btnSave_onlineTV = TextButton(g, "imgSave_onlineTV", "lblSave_onlineTV", {520, 200, 100, 44}, "Save", 16);
}

// Empties every line edit in the group, deselects the four combo boxes (index −1) and clears the
// picture and both hints. After this, a save compares the typed picture names against empty hints.
void TfrmSettings_Video_new::ClearVideoEditor() {
    for (QLineEdit* e : grpVideoInfo->findChildren<QLineEdit*>())
        e->clear();
    for (QComboBox* c : {cboStartLetter_video, cboLanguage, cboResolution, cboSurround})
        c->setCurrentIndex(-1);
    chkRipped->setChecked(false);
    imgPic->SetPicture({});
    coverHint_.clear();
    infoHint_.clear();
}

void TfrmSettings_Video_new::ShowVideoInfo(int videoID) {
    // loading_ stays true while the fields are filled. The scope guard resets it on every return,
    // including the early one for a video that cannot be read.
    loading_ = true;
    const auto done = qScopeGuard([this] { loading_ = false; });
    ClearVideoEditor();
    const std::optional<media::Video> v = media::ReadVideo(Media(), videoID);
    // A missing video leaves the editor cleared.
    if (!v) return;
    shownVideo_ = v->VideoID;
    editVideoName->setText(v->VideoName);
    editStart1->setText(v->StartName1);
    editStart2->setText(v->StartName2);
    editStart3->setText(v->StartName3);
    editDirector->setText(v->Director);
    editTime->setText(v->VideoTime);
    editRating->setText(v->Rating);
    editAwards->setText(v->Awards);
    editFAV1->setText(v->Favorites1);
    editFAV2->setText(v->Favorites2);
    editFAV3->setText(v->Favorites3);
    editRecommended->setText(v->Recommended);
    editSubtitle->setText(v->SubTitle);
    editTagline->setText(v->Tagline);
    editBriefStory->setText(v->BriefStory);
    editVideoPath->setText(v->VideoNetPath);
    // The pictures as stored: their names in the picture folder.
    const QString folder = media::PictureFolder();
    // The hints keep the text shown for each stored picture. SaveVideo compares the field against
    // its hint to tell an untouched picture from a new choice.
    coverHint_ = page::StoredFileText(folder, v->PicNetPath);
    infoHint_ = page::StoredFileText(folder, v->PicNameOfInfo);
    editPicPath->setText(coverHint_);
    editPicOfInfo->setText(infoHint_);
    // The preview loads only when the stored name resolves to a source file that exists; otherwise
    // it stays cleared.
    if (const std::optional<QString> cover = page::StoredFileSource(folder, coverHint_);
        cover && QFileInfo::exists(*cover))
        imgPic->SetPicture(ui::LoadPicture(*cover, imgPic->size()));
    // The stored letter is matched in upper case. An unknown letter gives findText −1, which
    // leaves the combo box with no selection.
    cboStartLetter_video->setCurrentIndex(cboStartLetter_video->findText(v->StartLetter.toUpper()));
    // These combo boxes are matched by the ID kept as item data, not by their text; an unknown ID
    // leaves them unselected.
    cboResolution->setCurrentIndex(cboResolution->findData(v->ResolutionID));
    cboSurround->setCurrentIndex(cboSurround->findData(v->SurroundID));
    cboLanguage->setCurrentIndex(cboLanguage->findData(v->VideoLanguageID));
    chkRipped->setChecked(v->Ripped);
}

void TfrmSettings_Video_new::imgSave_videoClick() {
    // Does nothing while a question is open.
    if (QuestionOpen()) return;
    SaveVideo(EditorValues());
}

// Collects the editor's fields into an EditedVideo without touching the store. The ID is the video
// shown last, and the typed picture fields travel with their hints so SaveVideo can see what
// changed.
TfrmSettings_Video_new::EditedVideo TfrmSettings_Video_new::EditorValues() const {
    EditedVideo edits;
    media::Video& v = edits.fields;
    v.VideoID = shownVideo_;
    v.VideoName = editVideoName->text();
    v.StartLetter = cboStartLetter_video->currentText();
    v.StartName1 = editStart1->text();
    v.StartName2 = editStart2->text();
    v.StartName3 = editStart3->text();
    v.Director = editDirector->text();
    v.VideoTime = editTime->text();
    v.Rating = editRating->text();
    v.Awards = editAwards->text();
    v.Favorites1 = editFAV1->text();
    v.Favorites2 = editFAV2->text();
    v.Favorites3 = editFAV3->text();
    v.Recommended = editRecommended->text();
    v.SubTitle = editSubtitle->text();
    v.Tagline = editTagline->text();
    v.BriefStory = editBriefStory->text();
    v.VideoNetPath = editVideoPath->text();
    // No selection becomes −1 for resolution and surround but 0 for the language.
    v.ResolutionID = cboResolution->currentIndex() < 0 ? -1 : cboResolution->currentData().toInt();
    v.SurroundID = cboSurround->currentIndex() < 0 ? -1 : cboSurround->currentData().toInt();
    v.VideoLanguageID = cboLanguage->currentIndex() < 0 ? 0 : cboLanguage->currentData().toInt();
    v.Ripped = chkRipped->isChecked();
    edits.cover = editPicPath->text();
    edits.info = editPicOfInfo->text();
    edits.coverHint = coverHint_;
    edits.infoHint = infoHint_;
    return edits;
}

// Writes the edited video and any new pictures. It returns true only when the row was saved; every
// refusal or failure is reported in the memo first. It stops at once for an ID of 0 or below, a
// library that cannot be written or a row that can no longer be read.
bool TfrmSettings_Video_new::SaveVideo(const EditedVideo& edits) {
    const ui::BusyCursor busy;
    if (edits.fields.VideoID <= 0 || !LibraryWritable()) return false;
    const std::optional<media::Video> row = media::ReadVideo(Media(), edits.fields.VideoID);
    if (!row) return false;
    // The editor's fields over the row: its folder and pictures stay until
    // the pictures below are settled.
    media::Video v = edits.fields;
    // The folder and both picture columns start from the stored row, so a picture left unchanged
    // keeps its stored value.
    v.CategoryID = row->CategoryID;
    v.PicNetPath = row->PicNetPath;
    v.PicNameOfInfo = row->PicNameOfInfo;
    // The checks come first: a refused save copies no picture.
    const auto refuse = [this](const QString& line) {
        AddMemo(line);
        return false;
    };
    if (v.VideoName.isEmpty()) return refuse(T("00058", "Please type a name."));
    // A "\\" path is first checked for whether it can travel to a client, so that specific reason
    // is given before the generic network-path refusal below.
    if (v.VideoNetPath.startsWith(QLatin1String("\\\\")))
        if (const QString why = media::WhyPathCannotTravel(v.VideoNetPath); !why.isEmpty())
            return refuse(PathCannotTravelLine(why));
    if (!media::VideoPathAccepted(v.VideoNetPath))
        return refuse(
            T("00061", "The video path must be a network path (%")
                .replace(QLatin1Char('%'), QStringLiteral("\\\\computer\\share\\film.avi, "
                                                          "http://server/film.avi, mms://server/film)")));
    // A new picture is written into the picture folder beside the row's
    // write and put in place with it: the row and its pictures are saved
    // all or none. The field shows a stored picture by its name; a name
    // typed is one in the picture folder, a path one to copy there
    // (page::StoredFileSource). The fields take the stored names once the
    // row is saved: a save refused or failed keeps what was typed.
    const QString folder = media::PictureFolder();
    media::PictureStore pictures(folder);
    struct NewPicture {
        QString chosen, file;
        QByteArray bytes, digest;
    };
    std::vector<NewPicture> fresh;
    QString coverHint = edits.coverHint, infoHint = edits.infoHint;
    // Settles one picture field and returns false after reporting why it could not. Text equal to
    // the hint leaves the column as stored, and empty text clears both column and hint. Any other
    // text is resolved to a source file and placed by the PictureStore; only a place marked fresh
    // is queued for writing, while an existing place just lends its name.
    auto picture = [&](const QString& typed, const QString& shown, QString& column, QString& hint) -> bool {
        const QString chosen = typed.trimmed();
        if (chosen == shown) return true;
        if (chosen.isEmpty()) {
            column.clear();
            hint.clear();
            return true;
        }
        const std::optional<QString> source = page::StoredFileSource(folder, chosen);
        // Used when the source does not resolve or is not a file; pictures.Find may replace it
        // with its own reason.
        QString error = QStringLiteral("there is no such file");
        const std::optional<media::PictureStore::Place> place =
            source && QFileInfo(*source).isFile() ? pictures.Find(*source, &error) : std::nullopt;
        if (!place) {
            AddMemo(
                QStringLiteral("The picture %1 could not be copied: %2").arg(data::ShownPath(chosen), error));
            return false;
        }
        if (place->fresh)
            fresh.push_back({chosen, folder + QLatin1Char('/') + place->name, place->bytes, place->digest});
        column = place->name;
        hint = place->name;
        return true;
    };
    // The cover is settled before the info picture, and a failed cover skips the info picture. So
    // far only the fresh list has been filled; nothing has been written yet.
    if (!picture(edits.cover, edits.coverHint, v.PicNetPath, coverHint) ||
        !picture(edits.info, edits.infoHint, v.PicNameOfInfo, infoHint))
        return false;
    // Prepare runs after each picture is added, so the first picture that cannot be written is the
    // one named. The row update then runs inside CommitWithFiles with those files.
    const auto saveWithPictures = [&] {
        data::FileSet files;
        for (const NewPicture& p : fresh) {
            files.Add(p.file, p.bytes, p.digest);
            if (!files.Prepare()) {
                AddMemo(QStringLiteral("The picture %1 could not be copied: %2")
                            .arg(data::ShownPath(p.chosen), files.ErrorString()));
                return media::ItemResult::Failed;
            }
        }
        media::ItemResult outcome = media::ItemResult::Failed;
        const bool saved = data::CommitWithFiles(
            Media(),
            [&] {
                outcome = media::UpdateVideo(Media(), v);
                return outcome == media::ItemResult::Saved;
            },
            files);
        // A commit that failed after UpdateVideo returned Saved becomes Failed; otherwise the
        // update's own result is passed on. For example, NameInUse makes the update callback
        // return false, so saved is false and NameInUse is returned.
        return saved || outcome != media::ItemResult::Saved ? outcome : media::ItemResult::Failed;
    };
    // Only Saved continues. NameInUse is reported here; every other result was reported with its
    // reason inside the write.
    switch (WriteOutcome(saveWithPictures, media::ItemResult::Failed, media::WriteFailed,
                         Context().Text("20091010", "00002", "Failed. Please try again."))) {
    case media::ItemResult::Saved:
        break;
    case media::ItemResult::NameInUse:
        return refuse(T("00060", "That name is in use already."));
    default:
        return false; // said with its reason
    }
    // The tree node is renamed only when its caption differs from the saved name.
    if (QTreeWidgetItem* node = FindNode(trvVideo->topLevelItem(0), v.VideoID, true))
        if (node->text(0) != v.VideoName) node->setText(0, v.VideoName);
    // The editor takes the stored names while it still shows that video.
    if (shownVideo_ == v.VideoID) {
        coverHint_ = coverHint;
        infoHint_ = infoHint;
        loading_ = true;
        editPicPath->setText(coverHint_);
        editPicOfInfo->setText(infoHint_);
        loading_ = false;
        // VideoChanged is cleared only when the editor still shows the saved video.
        VideoChanged = false;
    }
    AddMemo(T("00062", "Saved."));
    MarkChanged();
    return true;
}

QString TfrmSettings_Video_new::DialogFolder(const QString& value) const {
    // The file dialog's starting folder is worked out from the share mount list and the field's
    // current value, with the picture folder passed as the fallback.
    return media::FileDialogFolder(media::ReadShareMounts(media::ShareMountsFile()), value,
                                   media::PictureFolder());
}

// Lets the user pick a video file and fills the path field only with a "\\" network path. A chosen
// file that SharePathOf maps through the mount list takes that share path; otherwise the chosen
// path is used as is. A path that is not "\\" is refused with a hint to share the folder first.
void TfrmSettings_Video_new::imgUploadVideoClick() {
    if (QuestionOpen()) return;
    const QStringList files =
        ChooseFiles(QStringLiteral("All(*.*) (*)"), false, DialogFolder(editVideoPath->text()));
    if (files.isEmpty()) return;
    const QString path =
        media::SharePathOf(media::ReadShareMounts(media::ShareMountsFile()), files.first().trimmed())
            .value_or(files.first().trimmed());
    // A share path that cannot travel is reported and the field is left as it was.
    if (path.startsWith(QLatin1String("\\\\"))) {
        if (const QString why = media::WhyPathCannotTravel(path); !why.isEmpty())
            return AddMemo(PathCannotTravelLine(why));
        editVideoPath->setText(path);
        return;
    }
    AddMemo(QStringLiteral(
        "Please choose the video by its network path (\\\\computer\\share\\...); share a local "
        "folder first."));
}

void TfrmSettings_Video_new::imgOpenPicClick() {
    if (QuestionOpen()) return;
    const QStringList files = ChooseFiles(QStringLiteral("Pictures (*.jpg *.jpeg *.bmp)"), false,
                                          DialogFolder(editPicPath->text()));
    if (files.isEmpty()) return;
    // The field takes the full chosen path. SaveVideo treats a path that differs from the hint as
    // a picture to copy into the picture folder, and the preview shows it at once.
    editPicPath->setText(files.first().trimmed());
    imgPic->SetPicture(ui::LoadPicture(files.first().trimmed(), imgPic->size()));
}

void TfrmSettings_Video_new::imgLoadPicOfInfoClick() {
    if (QuestionOpen()) return;
    const QStringList files = ChooseFiles(QStringLiteral("Pictures (*.jpg *.jpeg *.bmp)"), false,
                                          DialogFolder(editPicOfInfo->text()));
    // Unlike the cover, the info picture has no preview; only the field changes.
    if (!files.isEmpty()) editPicOfInfo->setText(files.first().trimmed());
}

// ---- Channels ---------------------------------------------------------------------------------

void TfrmSettings_Video_new::ShowOnlineTVInfo(int id) {
    // The channel is read before the fields are cleared, so a missing channel leaves them empty.
    const std::optional<media::Channel> c = media::ReadChannel(Media(), id);
    editTVName->clear();
    editURL_onlineTV->clear();
    cboStartLetter_onlineTV->setCurrentIndex(-1);
    if (!c) return;
    shownChannel_ = c->ID;
    editTVName->setText(c->TVName);
    editURL_onlineTV->setText(c->URL);
    // As in the video editor, the letter is matched in upper case; no match leaves no selection.
    cboStartLetter_onlineTV->setCurrentIndex(cboStartLetter_onlineTV->findText(c->StartLetter.toUpper()));
}

void TfrmSettings_Video_new::imgSave_onlineTVClick() {
    const ui::BusyCursor busy;
    // Saving needs no open question, a channel shown (ID above 0) and a library that can be
    // written.
    if (QuestionOpen() || shownChannel_ <= 0 || !LibraryWritable()) return;
    // The stored row is re-read, so only the name, URL and letter come from the editor and the
    // channel's other columns keep their stored values.
    std::optional<media::Channel> c = media::ReadChannel(Media(), shownChannel_);
    if (!c) return;
    c->TVName = editTVName->text();
    c->URL = editURL_onlineTV->text();
    c->StartLetter = cboStartLetter_onlineTV->currentText();
    switch (WriteOutcome([&] { return media::UpdateChannel(Media(), *c); }, media::ItemResult::Failed,
                         media::WriteFailed,
                         Context().Text("20091010", "00002", "Failed. Please try again."))) {
    case media::ItemResult::Saved:
        break;
    // The channel's empty name is refused by UpdateChannel's result rather than by a check
    // beforehand, as is done for a video.
    case media::ItemResult::EmptyName:
        return AddMemo(T("00058", "Please type a name."));
    case media::ItemResult::NameInUse:
        return AddMemo(T("00060", "That name is in use already."));
    default:
        return; // said with its reason
    }
    if (QTreeWidgetItem* node = FindNode(trvOnlineTV->topLevelItem(0), shownChannel_, true))
        node->setText(0, c->TVName);
    AddMemo(T("00062", "Saved."));
    // Reports "Saved." and marks the library as changed.
    MarkChanged();
}
