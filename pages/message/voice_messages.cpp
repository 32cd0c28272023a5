#include "voice_messages.h"

#include "message_log.h"
#include "voice_file.h"

#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/file_save.h"
#include "core/data/files_with_rows.h"
#include "core/page/page_ids.h"
#include "core/page/page_registry.h"
#include "core/ui/chosen_row.h"
#include "core/ui/controls.h"
#include "core/ui/modules.h"
#include "core/ui/notifier.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/sound.h"
#include "core/ui/sound_player.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// The file name of a message (empty when it has none or the read failed).
QString MessageFileName(QSqlDatabase db, int id) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!data::PrepareExec(q, QStringLiteral("select VOLFileName from Message where ID=?"), {id})) {
        qCWarning(lcMessage) << "message not read:" << q.lastError().text();
        return {};
    }
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// Deletes a message's row; false (the watch of the page's write told why)
// when the database refused it or the row was gone already.
bool DeleteMessageRow(const QSqlDatabase& db, int id) {
    data::Transaction transaction(db);
    QSqlQuery del(db);
    if (!transaction.active() ||
        !data::PrepareExecChanges(del, QStringLiteral("delete from Message where ID=?"), {id}) ||
        !transaction.commit()) {
        qCWarning(lcMessage) << "message" << id << "not deleted:" << del.lastError().text();
        return false;
    }
    return true;
}

// The status of a message (0 when the read failed).
int MessageStatusOf(QSqlDatabase db, int id) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!data::PrepareExec(q, QStringLiteral("select Status from Message where ID=?"), {id}) || !q.next())
        return 0;
    return q.value(0).toInt();
}

} // namespace

// ---- Creation and closing ---------------------------------------------------

TfrmMessage::TfrmMessage(const page::PageContext& context, QWidget* parent, ui::VoiceRecorder* recorder)
    : page::Page(context, QStringLiteral("frmMessage"), page::Chrome::FullPageWithClose().WithTitle(),
                 parent),
      recorder_(recorder) {
    Build();
}

TfrmMessage::~TfrmMessage() {
    if (mode_ == kRecording) {
        QByteArray samples;
        if (Recorder().Stop(&samples, nullptr)) SaveRecording(samples);
    }
    StopPlayback();
}

void TfrmMessage::CreateControls() {
    lsv = new ui::TListView(this);
    lsv->setObjectName(QStringLiteral("lsv"));
    lsv->setGeometry(40, 84, 620, 470);
    lsv->setColumnCount(3);
    lsv->setRootIsDecorated(false);
    lsv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsv->setSelectionMode(QAbstractItemView::SingleSelection);
    lsv->setEditTriggers(QAbstractItemView::NoEditTriggers);

    imgRecord = ui::MakeTileImage(this, QStringLiteral("imgRecord"), {730, 90, 120, 100});
    imgStop = ui::MakeTileImage(this, QStringLiteral("imgStop"), {730, 214, 120, 100});
    imgPlay = ui::MakeTileImage(this, QStringLiteral("imgPlay"), {730, 338, 120, 100});
    imgDelete = ui::MakeImage(this, QStringLiteral("imgDelete"), {730, 480, 120, 50});
    Label1 = ui::MakeLabel(this, QStringLiteral("Label1"), {730, 480, 120, 50},
                           ui::TextLook(16, true, Qt::AlignCenter), QStringLiteral("Delete"));
    lblHint = ui::MakeLabel(this, QStringLiteral("lblHint"), {40, 566, 620, 30}, ui::TextLook(18, true));
    buttonFrame =
        std::make_unique<ui::SelectionFrame>(this, QStringLiteral("shape_l"), QStringLiteral("shape_R"),
                                             QStringLiteral("shape_T"), QStringLiteral("shape_B"));
    touchFrame =
        std::make_unique<ui::SelectionFrame>(this, QStringLiteral("shapeLeft"), QStringLiteral("shapeRight"),
                                             QStringLiteral("shapeTop"), QStringLiteral("shapeBottom"));
}

void TfrmMessage::ConnectHandlers() {
    connect(imgRecord, &ui::TImage::clicked, this, &TfrmMessage::imgRecordClick);
    connect(imgStop, &ui::TImage::clicked, this, &TfrmMessage::imgStopClick);
    connect(imgPlay, &ui::TImage::clicked, this, &TfrmMessage::imgPlayClick);
    // Delete and its caption, and the page's title as the design binds it,
    // delete the chosen message; delete and close are framed while pressed.
    auto* deleteButton = new ui::TouchButton(imgDelete, Label1, touchFrame.get());
    deleteButton->OnClick([this] { imgDeleteClick(); });
    (new ui::TouchButton(nullptr, lblTitle))->OnClick([this] { imgDeleteClick(); });
    BackButton()->SetFrame(touchFrame.get());
}

void TfrmMessage::FormCreate() {
    current_.clear();
    mode_ = kIdle;
    ui::LoadSkinPicture(imgPlay, QStringLiteral("Communication/messages/play.jpg"));
    ui::LoadSkinPicture(imgStop, QStringLiteral("Communication/messages/Stop.jpg"));
    ui::LoadSkinPicture(imgRecord, QStringLiteral("Communication/messages/record.jpg"));
    ui::LoadBlankButtonPicture(imgDelete);
    lblHint->clear();
}

void TfrmMessage::LoadTexts() {
    lblClose->setText(Context().Text("Public", "00002"));
    for (QLabel* caption : {lblTitle, Label1})
        if (const QString text = Context().Text(QStringLiteral("frmMessage"), caption->objectName());
            !text.isEmpty())
            caption->setText(text);
    lsv->setHeaderLabels(
        {QStringLiteral("ID"), Context().Text("frmMessage", "00006"), Context().Text("frmMessage", "00007")});
    // After the design positions: 20, 40 and 38 % of the list's width.
    const int width = lsv->width();
    lsv->setColumnWidth(0, int(std::lround(width * 0.20)));
    lsv->setColumnWidth(1, int(std::lround(width * 0.40)));
    lsv->setColumnWidth(2, int(std::lround(width * 0.38)));
    FillList();
}

QString TfrmMessage::StatusText(int status) const {
    return Context().Text(QStringLiteral("MessageStatus"), QString::number(status));
}

void TfrmMessage::done(int result) {
    // A recording still running is kept; one that cannot be kept is said in
    // a box before the page goes, as its memo box goes with it.
    if (mode_ == kRecording && !current_.isEmpty())
        if (const QString notKept = StopRecording(); !notKept.isEmpty()) Context().Notify().Error(notKept);
    StopPlayback();
    page::Page::done(result);
}

QString TfrmMessage::MessageFolder() {
    return data::RootPath(QStringLiteral("Message"));
}

ui::VoiceRecorder& TfrmMessage::Recorder() {
    if (!recorder_) recorder_ = Context().recorder;
    if (!recorder_) {
        auto* own = new ui::MediaVoiceRecorder;
        ownRecorder_.reset(own);
        recorder_ = own;
    }
    return *recorder_;
}

void TfrmMessage::EnableButtons() {
    imgRecord->setEnabled(true);
    imgPlay->setEnabled(true);
    imgStop->setEnabled(true);
}

// ---- The list ------------------------------------------------------------------

void TfrmMessage::FillList() {
    // Filled again, the list shows no message chosen (nor a focus mark a
    // touch could be taken for): Play and Delete wait for a touch on a row.
    lsv->clear();
    ui::ChooseNone(lsv);
    const QSqlDatabase db = Context().Database();
    if (!db.isOpen()) return; // the page's design alone
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!data::PrepareExec(q, QStringLiteral("select ID, Datetime, Status from Message order by ID desc"))) {
        qCWarning(lcMessage) << "messages not read:" << q.lastError().text();
        return;
    }
    while (q.next()) {
        auto* item = new QTreeWidgetItem(lsv);
        item->setText(0, q.value(0).toString());
        item->setText(1, q.value(1).toString());
        item->setText(2, StatusText(q.value(2).toInt()));
    }
}

// ---- Record, stop, play, delete ------------------------------------------------------

bool TfrmMessage::NameTaken(const QString& name) const {
    const std::optional<QString> path = data::SafeJoin(MessageFolder(), name);
    if (!path || QFileInfo::exists(*path)) return true;
    QSqlQuery q(Context().Database());
    q.setForwardOnly(true);
    return data::PrepareExec(q, QStringLiteral("select 1 from Message where VOLFileName=? limit 1"),
                             {name}) &&
           q.next();
}

void TfrmMessage::imgRecordClick() {
    if (mode_ == kRecording) return;
    imgRecord->setEnabled(false);
    imgPlay->setEnabled(false);
    imgStop->setEnabled(true);
    buttonFrame->Show(imgRecord);
    if (mode_ == kPlaying) StopPlayback(); // the speaker would be recorded

    const QString folder = MessageFolder();
    // The message folder, and a first write of the recording's file beside
    // its place: a write the user started, whose failure (a full disk) is
    // said with its reason below. The file itself is written whole, with its
    // row, when the recording is saved; until then nothing of it is in the
    // folder (a kill while recording leaves no file without a row). The
    // microphone starts once the file could be begun.
    const QDateTime now = Context().Now();
    QString name;
    const bool begun = WriteSaying(
        [&] {
            if (!message::MakeMessageFolder(folder)) return false;
            name = message::UniqueRecordingFileName(now, [this](const QString& n) { return NameTaken(n); });
            const std::optional<QString> path = data::SafeJoin(folder, name);
            return path && message::CanBeginWaveFile(*path);
        },
        [] { return QString(); });
    QString why = WriteFailureReason();
    // The microphone opens in the background: one that cannot be opened
    // ends the recording later (RecordingFailed), never after its stop.
    const QPointer<TfrmMessage> self(this);
    if (!begun || !Recorder().Start(&why, [self](const QString& reason) {
            if (self) self->RecordingFailed(reason);
        })) {
        qCWarning(lcMessage).noquote() << "recording not started in" << folder << ":" << why;
        SayNotRecorded(why);
        return;
    }
    current_ = name;
    recordedAt_ = now;
    mode_ = kRecording;
    lblHint->setText(Context().Text("frmMessage", "00008"));
}

void TfrmMessage::RecordingFailed(const QString& reason) {
    if (mode_ != kRecording) return;
    qCWarning(lcMessage).noquote() << "recording" << current_ << "ended:" << reason;
    mode_ = kIdle;
    current_.clear();
    SayNotRecorded(reason);
}

void TfrmMessage::SayNotRecorded(const QString& reason) {
    EnableButtons();
    const QString notRecorded = Context().Text("frmMessage", "00010");
    lblHint->setText(notRecorded);
    if (ui::ModuleMissing(ui::kSoundModule))
        SayModuleMissing(ui::kSoundModule);
    else
        AddMemo(page::WithFailureReason(notRecorded, reason));
}

bool TfrmMessage::SaveRecording(const QByteArray& samples) {
    // The folder again (gone while recording: made anew), and the name again
    // when another file took it meanwhile: the recording is kept all the
    // same, under the next free name of its time.
    const QString folder = MessageFolder();
    if (!message::MakeMessageFolder(folder)) return false;
    if (NameTaken(current_))
        current_ =
            message::UniqueRecordingFileName(recordedAt_, [this](const QString& n) { return NameTaken(n); });
    const std::optional<QString> path = data::SafeJoin(folder, current_);
    if (!path) return false;
    // The recording and its row are kept together or not at all, also
    // across a cut (files_with_rows.h): the whole file is written beside its
    // place first (a full disk stops it there), the row's transaction
    // records it, and it is put in place once the row is committed. A start
    // after a cut puts a recorded file in place and removes one nobody
    // recorded.
    data::FileSet files;
    if (!message::FinishWaveFile(files, *path, samples) || !files.Prepare()) {
        qCWarning(lcMessage) << "recording not saved:" << *path;
        return false;
    }
    const QSqlDatabase db = Context().Database();
    QSqlQuery q(db);
    if (!data::CommitWithFiles(
            db,
            [&] {
                return data::PrepareExec(
                    q, QStringLiteral("insert into Message(Status,VOLFileName) values(?,?)"), {2, current_});
            },
            files)) {
        qCWarning(lcMessage).noquote()
            << "message not stored:"
            << (files.ErrorString().isEmpty() ? q.lastError().text() : files.ErrorString());
        return false;
    }
    return true;
}

void TfrmMessage::imgStopClick() {
    if (mode_ == kPlaying) {
        buttonFrame->Show(imgStop);
        StopPlayback();
        lblHint->setText(Context().Text("frmMessage", "00002"));
        EnableButtons();
    } else if (mode_ == kRecording && !current_.isEmpty()) {
        // A recording that cannot be kept says why in the memo box (the
        // microphone, the file or the row, whichever failed first).
        if (const QString notKept = StopRecording(); !notKept.isEmpty()) AddMemo(notKept);
    }
}

QString TfrmMessage::StopRecording() {
    imgStop->setEnabled(false);
    buttonFrame->Show(imgStop);
    // A microphone that had not answered yet recorded nothing: nothing is
    // written, and the page says so.
    QByteArray samples;
    QString why;
    if (!Recorder().Stop(&samples, &why)) {
        qCWarning(lcMessage).noquote() << "recording" << current_ << "not kept:" << why;
        mode_ = kIdle;
        current_.clear();
        const QString notRecorded = Context().Text("frmMessage", "00010");
        lblHint->setText(notRecorded);
        EnableButtons();
        return page::WithFailureReason(notRecorded, why);
    }
    lblHint->setText(Context().Text("frmMessage", "00003"));
    const bool saved = WriteSaying([&] { return SaveRecording(samples); }, [] { return QString(); });
    mode_ = kSaved;
    if (saved) FillList();
    lblHint->setText(Context().Text("frmMessage", saved ? "00005" : "00009"));
    EnableButtons();
    return saved ? QString() : NotSavedLine();
}

QString TfrmMessage::NotSavedLine() const {
    return page::WithFailureReason(Context().Text("frmMessage", "00009"), WriteFailureReason());
}

void TfrmMessage::imgPlayClick() {
    if (mode_ == kRecording) return;
    current_.clear();
    const QTreeWidgetItem* item = ui::ChosenItem(lsv);
    if (!item) return;
    const int id = item->text(0).toInt();
    const QSqlDatabase db = Context().Database();
    const QString name = MessageFileName(db, id);
    if (name.isEmpty()) return;
    const std::optional<QString> path = data::SafeJoin(MessageFolder(), name);
    if (!path) {
        qCWarning(lcMessage) << "message" << id << "names no file of the message folder";
        return;
    }
    buttonFrame->Show(imgPlay);
    // Touched again while it plays (its sound device may not have answered
    // yet), the message keeps the status it had before the first touch: a
    // message never heard goes back to it.
    const int statusBefore = playing_.id == id && playing_.marked ? playing_.statusBefore : -1;
    StopPlayback();
    // The events come from the sound player, which outlives the page.
    const QPointer<TfrmMessage> self(this);
    ui::PlaybackEvents events{[self] {
                                  if (self) self->PlaybackFinished();
                              },
                              [self](const QString& reason) {
                                  if (self) self->PlaybackFailed(reason);
                              }};
    ui::SoundPlayer* sound = Context().sound;
    QString why = QStringLiteral("no sound output device");
    if (!sound || !sound->PlayMessage(*path, std::move(events), &why)) {
        qCWarning(lcMessage).noquote() << "message" << id << "not played:" << *path << ":" << why;
        SayNotPlayed(why); // the message keeps its status
        return;
    }
    mode_ = kPlaying;
    playing_ = {*path, id, statusBefore >= 0 ? statusBefore : MessageStatusOf(db, id)};
    // The message plays; a mark that cannot be stored is said as such.
    playing_.marked =
        Write([&] { return WriteStatus(id, 1); },
              Context().Text("frmMessage", "00013",
                             QStringLiteral("The message plays but could not be marked as played.")));
    lblHint->setText(Context().Text("frmMessage", "00001"));
}

void TfrmMessage::StopPlayback() {
    if (playing_.path.isEmpty()) return;
    playing_ = {};
    if (Context().sound) Context().sound->StopMessage();
}

void TfrmMessage::PlaybackFinished() {
    if (mode_ != kPlaying || playing_.path.isEmpty()) return;
    playing_ = {};
    lblHint->setText(Context().Text("frmMessage", "00012"));
}

void TfrmMessage::PlaybackFailed(const QString& reason) {
    if (mode_ != kPlaying || playing_.path.isEmpty()) return;
    qCWarning(lcMessage).noquote() << "message" << playing_.id << "not played:" << reason;
    // Not heard: the message keeps the status it had.
    const Playing failed = std::exchange(playing_, {});
    mode_ = kIdle;
    SayNotPlayed(reason);
    if (failed.marked && failed.statusBefore > 0 && failed.statusBefore != 1)
        Write([&] { return WriteStatus(failed.id, failed.statusBefore); },
              Context().Text("frmMessage", "00014",
                             QStringLiteral("The message could not be marked as new again.")));
}

void TfrmMessage::SayNotPlayed(const QString& reason) {
    lblHint->setText(Context().Text("frmMessage", "00011"));
    if (ui::ModuleMissing(ui::kSoundModule))
        SayModuleMissing(ui::kSoundModule);
    else
        AddMemo(page::WithFailureReason(Context().Text("frmMessage", "00011"), reason));
}

bool TfrmMessage::WriteStatus(int id, int status) {
    QSqlQuery q(Context().Database());
    if (!data::PrepareExec(q, QStringLiteral("update Message set Status=? where ID=?"), {status, id})) {
        qCWarning(lcMessage) << "message status not written:" << q.lastError().text();
        return false;
    }
    // The row changes at once, without the list read again.
    for (int i = 0; i < lsv->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* row = lsv->topLevelItem(i); row->text(0).toInt() == id)
            row->setText(2, StatusText(status));
    return true;
}

void TfrmMessage::imgDeleteClick() {
    const QTreeWidgetItem* item = ui::ChosenItem(lsv);
    if (!item || item->text(0).isEmpty()) return;
    // The message chosen when Delete was touched, whatever the list holds
    // once the question is answered.
    const int id = item->text(0).toInt();
    if (Context().Notify().MsgDlg(Context().Text("MSG_New", "00005")) != ui::kIdYes) return;
    QSqlDatabase db = Context().Database();
    const QString name = MessageFileName(db, id);
    // The row and its file (once no other message names it) go together,
    // the file removed after the row's commit (also across a cut:
    // files_with_rows.h). A row that cannot be deleted keeps its file, and
    // the page says why.
    const std::optional<QString> path = name.isEmpty() ? std::nullopt : data::SafeJoin(MessageFolder(), name);
    data::FileSet files;
    const auto deleteRowAndFile = [&] {
        if (!DeleteMessageRow(db, id)) return false;
        QSqlQuery shared(db);
        const bool stillUsed =
            path &&
            data::PrepareExec(shared, QStringLiteral("select 1 from Message where VOLFileName=? limit 1"),
                              {name}) &&
            shared.next();
        if (path && !stillUsed && QFileInfo(*path).isFile()) {
            if (playing_.path == *path) StopPlayback();
            files.Remove(*path);
        }
        return true;
    };
    // The hint says what became of the delete, not what the touch before it
    // did ("The message has been saved.").
    if (!Write([&] { return data::CommitWithFiles(db, deleteRowAndFile, files); }, DeleteFailedLine())) {
        lblHint->setText(DeleteFailedLine());
        return;
    }
    if (mode_ == kPlaying && playing_.path.isEmpty()) mode_ = kIdle; // the message deleted played
    lblHint->setText(Context().Text("frmMessage", "00015", QStringLiteral("The message has been deleted.")));
    FillList();
}

// ---- Registration -------------------------------------------------------------------
