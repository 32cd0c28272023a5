// The video page's Monitor: the machine chosen, its lists, its reported
// status, transport, repeat mode, volume and mute, and the status timer that
// keeps it current.
#include "video_page.h"

#include "video_page_parts.h"

#include "core/page/record_list.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/language_files.h"
#include "core/ui/notifier.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <optional>

using video::parts::SetQuietly;

namespace {

// Whether a client in a play state holds an item it plays, pauses or moves
// through: not while it is stopped, its item has ended, it waits for one
// (ready) or its state is unknown.
bool HoldsMedia(int playState) {
    switch (playState) {
    case 2:  // paused
    case 3:  // playing
    case 4:  // fast forward
    case 5:  // fast reverse
    case 6:  // buffering
    case 7:  // waiting
    case 9:  // transitioning
    case 11: // reconnecting
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- Monitor ------------------------------------------------------------------------

bool TfrmVideo::MonitorShown() const {
    return pageCenter->currentIndex() == 2;
}

bool TfrmVideo::HasChosenMachine() {
    if (!cboTarget_machine_Remote->currentText().isEmpty()) return true;
    AddMemo(ChooseMachineLine("00008"));
    return false;
}

bool TfrmVideo::IsMonitorMachine(std::pair<uint8_t, uint8_t> client) const {
    return cboTarget_machine_Remote->currentIndex() >= 0 && chosenSubnet_ + chosenDevice_ > 0 &&
           client.first == chosenSubnet_ && client.second == chosenDevice_;
}

void TfrmVideo::cboTarget_machine_RemoteClick(int index) {
    if (QueueTouch(QStringLiteral("machine"), nullptr,
                   [this, index] { cboTarget_machine_RemoteClick(index); }))
        return;
    chosenSubnet_ = chosenDevice_ = 0;
    if (index >= 0 && index < int(machines_.size())) {
        // The machine by its row, not looked up by its name.
        chosenSubnet_ = machines_[index].subnetID;
        chosenDevice_ = machines_[index].deviceID;
    }
    // The machine list takes no touch while its lists are read.
    cboTarget_machine_Remote->setEnabled(false);
    const QPointer<QComboBox> box = cboTarget_machine_Remote;
    const auto enable = qScopeGuard([box] {
        if (box) box->setEnabled(true);
    });
    RefreshRemoteLists(true);
}

void TfrmVideo::RefreshClick() {
    if (cboTarget_machine_Remote->currentIndex() < 0) {
        AddMemo(ChooseMachineLine("00009"));
        return;
    }
    if (QueueTouch(
            QStringLiteral("refresh"), [this] { return MachineChoice(); },
            [this] { btnRefresh_remote->Click(); }))
        return;
    RefreshRemoteLists(true);
}

bool TfrmVideo::RefreshRemoteLists(bool showMessages) {
    if (cboTarget_machine_Remote->currentIndex() < 0) {
        if (showMessages) AddMemo(ChooseMachineLine("00009"));
        return false;
    }
    if (waiting_) return false;
    bool ok = false;
    {
        ClientWait wait(this);
        NoteAsked(uint8_t(chosenSubnet_), uint8_t(chosenDevice_));
        BeginRemoteRead(lstVideo_remote);
        lblTotalVideos->setText("0");
        lblWatching_video_name_remote->clear();
        lblPlayState_remote->clear();
        lblPlayState_remote->setProperty("state", 0); // unknown until the client reports it
        const video::RemoteList videos = link_->ReadList(uint8_t(chosenSubnet_), uint8_t(chosenDevice_), 0);
        if (Closing()) return false;
        EndRemoteRead(lstVideo_remote, videos.names);
        if (videos.complete) {
            BeginRemoteRead(lstOnlineTV_remote);
            lblTotal_onlineTV_remote->setText("0");
            const video::RemoteList channels =
                link_->ReadList(uint8_t(chosenSubnet_), uint8_t(chosenDevice_), 3);
            if (Closing()) return false;
            EndRemoteRead(lstOnlineTV_remote, channels.names);
            ok = channels.complete;
        }
        lblTotalVideos->setText(QString::number(lstVideo_remote->Count()));
        lblTotal_onlineTV_remote->setText(QString::number(lstOnlineTV_remote->Count()));
    }
    if (showMessages)
        AddMemo(ok ? Msg("00010", "The lists of the machine were read.")
                   : Msg("00011", "Failed to read the lists of the machine!"));
    return ok;
}

void TfrmVideo::ShowRemoteStatus(int repeatMode, int playState, const QString& name, int mediaType,
                                 int volumeValid, int mute, int volume) {
    // The client asked last sent it. Its status (not a transport's answer,
    // which reports the state before an entry it chose starts) tells what
    // became of a play sent to it; the Monitor shows only its own machine.
    if (asked_) {
        if (volumeValid == 1) FollowSentPlay(*asked_, playState, name);
        if (!IsMonitorMachine(*asked_)) return;
    }
    if (repeatMode == 0) rdoRepeat_Off->setChecked(true);
    if (repeatMode == 1) rdoRepeat_one_video->setChecked(true);
    if (repeatMode == 2) rdoRepeat_video_list->setChecked(true);
    lblPlayState_remote->setText(ui::GetNUVOText(uint8_t(playState)));
    lblPlayState_remote->setProperty("state", playState);
    lblWatching_video_name_remote->setText(name);
    remoteMute_ = mute;
    if (volumeValid == 1) {
        if (mute == 1) {
            SetMuteLook(imgIsMute, true);
            scrVOL->setEnabled(false);
        } else {
            SetMuteLook(imgIsMute, false);
            // A reported volume is shown, never sent back.
            SetQuietly(scrVOL, volume);
            scrVOL->setEnabled(true);
        }
    }
    scrVOL->setProperty("muted", volumeValid == 1 ? mute == 1 : scrVOL->property("muted").toBool());
    lblTypeNote->setText(name.isEmpty()   ? QString()
                         : mediaType == 3 ? QStringLiteral("Online TV")
                                          : QStringLiteral("Video"));
    remoteType_ = mediaType;
    UpdateRemoteButtons(mediaType, playState);
}

void TfrmVideo::UpdateRemoteButtons(int type, int playState) {
    if (type == 3) {
        grpRepeat->hide();
        btnPause_Remote->SetVisible(false);
        btnFastReverse_Remote->SetVisible(false);
        btnFastForward_remote->SetVisible(false);
        return;
    }
    grpRepeat->setVisible(pageList_of_monitor->currentIndex() == 0 && pageLeft->currentIndex() != 1);
    const bool running = playState != 1;
    btnPause_Remote->SetVisible(running);
    btnFastReverse_Remote->SetVisible(running);
    btnFastForward_remote->SetVisible(running);
}

void TfrmVideo::RemoteTransport(int code) {
    if (!HasChosenMachine()) return;
    // The texts with the item's name, and those without it (keys of
    // [VideoMonitor]) for a client that holds no item.
    struct Row {
        int code, playFlag;
        const char *ok, *okText, *failed, *failedText;
        const char *okNameless, *okNamelessText, *failedNameless, *failedNamelessText;
    };
    static const Row rows[] = {
        {3, 1, "00012", "% plays on @", "00013", "% failed to play on @", "Plays", "Playing on @",
         "PlayFailed", "Failed to play on @"},
        {2, 0, "00014", "% paused on @", "00015", "% failed to pause on @", "Paused", "Paused on @",
         "PauseFailed", "Failed to pause on @"},
        {1, 0, "00016", "% stopped on @", "00017", "% failed to stop on @", "Stopped", "Stopped on @",
         "StopFailed", "Failed to stop on @"},
        {5, 0, "00018", "% runs back on @", "00019", "% failed to run back on @", "RunsBack",
         "Running back on @", "RunBackFailed", "Failed to run back on @"},
        {4, 0, "00020", "% runs forward on @", "00021", "% failed to run forward on @", "RunsForward",
         "Running forward on @", "RunForwardFailed", "Failed to run forward on @"},
        {101, 0, "00022", "The previous item plays on @", "00023", "The previous item failed on @", nullptr,
         nullptr, nullptr, nullptr},
        {102, 0, "00024", "The next item plays on @", "00025", "The next item failed on @", nullptr, nullptr,
         nullptr, nullptr},
    };
    const Row* row = nullptr;
    for (const Row& r : rows)
        if (r.code == code) row = &r;
    if (!row) return;
    ui::TouchButton* const button = code == 3     ? btnPlay_Remote
                                    : code == 2   ? btnPause_Remote
                                    : code == 1   ? btnStop_Remote
                                    : code == 5   ? btnFastReverse_Remote
                                    : code == 4   ? btnFastForward_remote
                                    : code == 101 ? btnPre_video_Remote
                                                  : btnNext_video_Remote;
    if (QueueTouch(
            QStringLiteral("transport %1").arg(code), [this] { return MachineChoice(); },
            [button] { button->Click(); }))
        return;
    const QString name = lblWatching_video_name_remote->text();
    const bool heldBefore = HoldsMedia(lblPlayState_remote->property("state").toInt());
    const QString machine = cboTarget_machine_Remote->currentText();
    // The user drives the client now: what it reports is no longer about a
    // play this page sent.
    ForgetSentPlay(uint8_t(chosenSubnet_), uint8_t(chosenDevice_));
    bool ok = false;
    {
        ClientWait wait(this);
        NoteAsked(uint8_t(chosenSubnet_), uint8_t(chosenDevice_));
        ok = link_->Control(uint8_t(chosenSubnet_), uint8_t(chosenDevice_), uint8_t(code),
                            uint8_t(row->playFlag), 1, name, uint8_t(remoteType_), true, true);
    }
    if (Closing()) return;
    // The line names the item the client acted on: the one its answer
    // reports (shown by now), or the one watched when it did not answer;
    // and only when the client held it before the command, holds it after
    // it, or starts it (a play answered). A client that plays nothing
    // (stopped, or it could not open what it was sent) has no item to name.
    const QString item = ok ? lblWatching_video_name_remote->text() : name;
    const bool heldAfter = ok && (code == 3 || HoldsMedia(lblPlayState_remote->property("state").toInt()));
    if (row->okNameless && (item.isEmpty() || !(heldBefore || heldAfter))) {
        AddMemo(
            WithNames(ok ? Context().Text(QStringLiteral("VideoMonitor"), QLatin1String(row->okNameless),
                                          QLatin1String(row->okNamelessText))
                         : Context().Text(QStringLiteral("VideoMonitor"), QLatin1String(row->failedNameless),
                                          QLatin1String(row->failedNamelessText)),
                      {}, machine));
        return;
    }
    AddMemo(WithNames(ok ? Msg(row->ok, row->okText) : Msg(row->failed, row->failedText),
                      QLatin1Char('\'') + item + QLatin1Char('\''), machine));
}

page::RecordList* TfrmVideo::ShownRemoteList() const {
    return pageList_of_monitor->currentIndex() == 1 ? lstOnlineTV_remote : lstVideo_remote;
}

std::vector<ui::GridRow>& TfrmVideo::RemoteRows(const page::RecordList* list) {
    return list == lstOnlineTV_remote ? remoteChannels_ : remoteVideos_;
}

// Every send-out and refresh reads the lists again, emptying each first: an
// entry read again from the same machine (known by its name, as panel and
// client know entries) keeps its key, and the one chosen before is chosen
// again, so a touch on "Play selection" or "Delete" then, or made meanwhile,
// acts on it. Read from another machine, nothing is chosen.
void TfrmVideo::BeginRemoteRead(page::RecordList* list) {
    RemoteRead& read = list == lstOnlineTV_remote ? channelRead_ : videoRead_;
    std::vector<ui::GridRow>& rows = RemoteRows(list);
    const std::pair<int, int> machine{chosenSubnet_, chosenDevice_};
    const bool sameMachine = read.machine == machine;
    read.machine = machine;
    read.chosenBefore = sameMachine ? list->ChosenKey() : std::nullopt;
    read.rowsBefore = sameMachine ? std::move(rows) : std::vector<ui::GridRow>{};
    read.reading = true;
    rows.clear();
    list->Refill();
}

void TfrmVideo::EndRemoteRead(page::RecordList* list, const QStringList& names) {
    RemoteRead& read = list == lstOnlineTV_remote ? channelRead_ : videoRead_;
    std::vector<ui::GridRow>& rows = RemoteRows(list);
    rows.clear();
    bool chosenRead = false;
    for (const QString& name : names) {
        const auto same =
            std::find_if(read.rowsBefore.begin(), read.rowsBefore.end(),
                         [&name](const ui::GridRow& row) { return row.cells.value(0) == name; });
        if (same == read.rowsBefore.end()) {
            rows.push_back({nextRemoteKey_++, {name}});
            continue;
        }
        rows.push_back({same->key, {name}});
        chosenRead = chosenRead || same->key == read.chosenBefore;
        read.rowsBefore.erase(same); // a second entry of that name takes the next one
    }
    read.reading = false;
    read.rowsBefore.clear();
    if (chosenRead)
        list->RefillChoosing(*read.chosenBefore);
    else
        list->Refill();
}

std::optional<int> TfrmVideo::RemoteChosenKey(const page::RecordList* list) const {
    const RemoteRead& read = list == lstOnlineTV_remote ? channelRead_ : videoRead_;
    return read.reading ? read.chosenBefore : list->ChosenKey();
}

int TfrmVideo::ShownRemoteType() const {
    return pageList_of_monitor->currentIndex() == 1 ? 3 : 0;
}

void TfrmVideo::PlaySelectionClick() {
    if (!HasChosenMachine()) return;
    // Before the list is looked at: a re-read empties it while it waits.
    if (QueueTouch(
            QStringLiteral("play selection"), [this] { return RemoteEntryChoice(); },
            [this] { btnPlaySelected->Click(); }))
        return;
    page::RecordList* list = ShownRemoteList();
    if (list->Count() == 0) return;
    if (!list->ChosenKey()) {
        AddMemo(Msg("00032", "Please choose an item of the list first!"));
        return;
    }
    const QString name = list->ChosenName();
    const int type = ShownRemoteType();
    const Target machine{cboTarget_machine_Remote->currentText(), uint8_t(chosenSubnet_),
                         uint8_t(chosenDevice_)};
    ForgetSentPlay(machine.subnet, machine.device);
    bool ok = false;
    {
        ClientWait wait(this);
        NoteAsked(machine.subnet, machine.device);
        ok = link_->Control(machine.subnet, machine.device, 3, 1, 2, name, uint8_t(type), true, true);
    }
    if (Closing()) return;
    AddMemo(WithNames(ok ? Msg("00012", "% plays on @") : Msg("00013", "% failed to play on @"),
                      QLatin1Char('\'') + name + QLatin1Char('\''), machine.name));
    UpdateRemoteButtons(type, 3);
    // The client answers before it opens the entry: what became of it is
    // followed as a play sent out is.
    if (ok) WatchSentPlay(machine, name);
}

void TfrmVideo::DeleteRemoteClick() {
    // Before the list is looked at: a re-read empties it while it waits.
    if (QueueTouch(
            QStringLiteral("delete"), [this] { return RemoteEntryChoice(); },
            [this] { btnDelete_remote->Click(); }))
        return;
    page::RecordList* list = ShownRemoteList();
    if (list->Count() == 0) return;
    const std::optional<int> key = list->ChosenKey();
    if (!key) {
        AddMemo(Msg("00028", "Please choose an item of the list first!"));
        return;
    }
    const QString name = list->ChosenName();
    if (Context().Notify().MsgDlg(WithNames(Msg("00029", "Delete % from the machine's list?"),
                                            QLatin1Char('\'') + name + QLatin1Char('\''), {})) != ui::kIdYes)
        return;
    // Deleting what the client plays stops it: not a play that failed.
    ForgetSentPlay(uint8_t(chosenSubnet_), uint8_t(chosenDevice_));
    bool ok = false;
    {
        ClientWait wait(this);
        NoteAsked(uint8_t(chosenSubnet_), uint8_t(chosenDevice_));
        ok = link_->Delete(uint8_t(chosenSubnet_), uint8_t(chosenDevice_), name, uint8_t(ShownRemoteType()),
                           true, true);
    }
    if (Closing()) return;
    if (ok) {
        AddMemo(WithNames(Msg("00030", "% was deleted."), name, {}));
        // The entry asked about leaves the list, whatever its place now.
        std::vector<ui::GridRow>& rows = RemoteRows(list);
        std::erase_if(rows, [&key](const ui::GridRow& row) { return row.key == *key; });
        list->Refill();
    } else {
        AddMemo(WithNames(Msg("00031", "% could not be deleted!"), name, {}));
    }
    (list == lstVideo_remote ? lblTotalVideos : lblTotal_onlineTV_remote)
        ->setText(QString::number(list->Count()));
}

void TfrmVideo::MoveRemoteSelection(int step) {
    page::RecordList* list = ShownRemoteList();
    step < 0 ? list->MoveUp() : list->MoveDown();
}

void TfrmVideo::imgChangeRepeatClick() {
    if (!HasChosenMachine()) return;
    if (QueueTouch(
            QStringLiteral("repeat"), [this] { return MachineChoice(); },
            [this] { btnChangeRepeat->Click(); }))
        return;
    const uint8_t mode = rdoRepeat_one_video->isChecked() ? 1 : rdoRepeat_video_list->isChecked() ? 2 : 0;
    bool ok = false;
    {
        ClientWait wait(this);
        NoteAsked(uint8_t(chosenSubnet_), uint8_t(chosenDevice_));
        ok = link_->Repeat(uint8_t(chosenSubnet_), uint8_t(chosenDevice_), mode, true, true);
    }
    if (Closing()) return;
    AddMemo(ok ? Msg("00026", "The repeat mode was saved.")
               : Msg("00027", "Failed to save the repeat mode!"));
}

void TfrmVideo::imgIsMuteClick() {
    if (cboTarget_machine_Remote->currentText().isEmpty()) {
        AddMemo(ChooseMachineLine("00151"));
        return;
    }
    // What the touch asks for is the other of the state shown as it is made,
    // also when it is taken later: a report meanwhile does not turn it round.
    const bool mute = remoteMute_ != 1;
    if (QueueTouch(
            QStringLiteral("mute"), [this] { return MachineChoice(); },
            [this, mute] { SetRemoteMute(mute); }))
        return;
    SetRemoteMute(mute);
}

void TfrmVideo::SetRemoteMute(bool mute) {
    bool ok = false;
    {
        ClientWait wait(this, true, {imgIsMute});
        NoteAsked(uint8_t(chosenSubnet_), uint8_t(chosenDevice_));
        ok = link_->Volume(uint8_t(chosenSubnet_), uint8_t(chosenDevice_), mute ? 1 : 0,
                           uint8_t(scrVOL->value()), true, true);
    }
    if (Closing() || !ok) return;
    // The picture shows what the client took; the mute kept for the next
    // touch changes with the client's next report.
    SetMuteLook(imgIsMute, mute);
    if (mute) scrVOL->setEnabled(false);
}

void TfrmVideo::scrVOLChange(int volume) {
    // Only a move the user made: a reported volume is set quietly.
    if (!scrVOL->isEnabled() || chosenSubnet_ + chosenDevice_ == 0 ||
        cboTarget_machine_Remote->currentIndex() < 0)
        return;
    link_->Volume(uint8_t(chosenSubnet_), uint8_t(chosenDevice_), uint8_t(remoteMute_), uint8_t(volume),
                  false, false);
}

void TfrmVideo::SetStatusTimer(bool on) {
    if (!timerRead_Status_of_Remote_machine) return;
    if (on && !Closing())
        timerRead_Status_of_Remote_machine->start();
    else
        timerRead_Status_of_Remote_machine->stop();
}

void TfrmVideo::StatusTimerTick() {
    if (waiting_) return;
    if (player_ && player_->Playing() && lblDuration_PRE->text().isEmpty()) UpdatePreviewDuration();
    EndUndecidedSentPlays();
    std::optional<std::pair<uint8_t, uint8_t>> monitorRead;
    if (cboTarget_machine_Remote->currentIndex() >= 0 && chosenSubnet_ + chosenDevice_ > 0 &&
        MonitorShown()) {
        // A short read: no hourglass, and every control takes touches meanwhile.
        ClientWait wait(this, false);
        monitorRead.emplace(uint8_t(chosenSubnet_), uint8_t(chosenDevice_));
        NoteAsked(monitorRead->first, monitorRead->second);
        link_->Status(monitorRead->first, monitorRead->second, true, false);
    }
    if (Closing() || sentPlays_.empty()) return;
    ReadSentPlay(monitorRead);
}
