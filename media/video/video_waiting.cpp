// The touches on a client control made while a request to a client waits:
// remembered, and taken once the wait ends while what they act on is
// unchanged.
#include "video_page.h"

#include "core/page/record_list.h"

#include <QComboBox>

// ---- Touches while a request waits -------------------------------------------------------

bool TfrmVideo::QueueTouch(const QString& control, std::function<QString()> choice,
                           std::function<void()> take) {
    if (!waiting_) return false;
    std::erase_if(queued_, [&](const QueuedTouch& t) { return t.control == control; });
    QString now = choice ? choice() : QString();
    queued_.push_back({control, std::move(now), std::move(choice), std::move(take)});
    return true;
}

void TfrmVideo::TakeQueuedTouches() {
    // One at a time: a touch whose request waits leaves the others for the
    // end of its wait.
    while (!waiting_ && !Closing() && !queued_.empty()) {
        QueuedTouch touch = std::move(queued_.front());
        queued_.erase(queued_.begin());
        if (touch.choiceNow && touch.choiceNow() != touch.choice) {
            AddMemo(Context().Text(QStringLiteral("VideoSendOut"), QStringLiteral("NotTaken"),
                                   QStringLiteral("A touch made while the page was busy was not taken: "
                                                  "the choice changed meanwhile.")));
            continue;
        }
        touch.take();
    }
}

// The item and the machines a send-out touch acts on.
QString TfrmVideo::SendChoice() {
    const LibraryTab& tab = ShownTab();
    QStringList parts{QString::number(int(tab.kind)), QString::number(tab.currentID), tab.currentName,
                      keptUrl_};
    for (const int key : targets->TickedKeys())
        parts << QString::number(key);
    return parts.join(QLatin1Char('\n'));
}

// The Monitor's machine and the entry of its list shown that a touch acts on
// (while the list is read again, the entry chosen before: the touch acts on
// it when it is read again).
QString TfrmVideo::RemoteEntryChoice() const {
    const std::optional<int> key = RemoteChosenKey(ShownRemoteList());
    return MachineChoice() + QStringLiteral(" %1 %2").arg(ShownRemoteType()).arg(key ? *key : 0);
}

// The Monitor's machine a Monitor touch acts on.
QString TfrmVideo::MachineChoice() const {
    return QStringLiteral("%1 %2 %3")
        .arg(cboTarget_machine_Remote->currentIndex())
        .arg(chosenSubnet_)
        .arg(chosenDevice_);
}
