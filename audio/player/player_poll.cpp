/*
 * Polls the current zone's player for its status on a timer, sending the query only when MaySend
 * allows it.
 */
#include "player_poll.h"

#include "melvane_control_multi_zones.h"
#include "player_commands.h"

namespace player {

PlayerStatusPoll::PlayerStatusPoll(MelvanePageView& page, const TThreadPool* pool, QObject* parent)
    : QObject(parent), page_(page), pool_(pool) {
    connect(&timer_, &QTimer::timeout, this, &PlayerStatusPoll::PollZoneStatus);
}

void PlayerStatusPoll::Start(int intervalMs) {
    timer_.start(intervalMs);
}

void PlayerStatusPoll::Stop() {
    timer_.stop();
}

bool PlayerStatusPoll::MaySend() const {
    // Either flag means a status reply could be taken for another command's answer; without a
    // pool, only the flags decide.
    if (MelvaneState.UpdatingFlag || MelvaneState.WaitingFlag) return false;
    return !pool_ || pool_->CheckWorkersIdle();
}

bool PlayerStatusPoll::PollZoneStatus() {
    if (!MaySend()) return false;
    SendZoneStatusQuery(kZoneCode, page_.ZoneSubnetID(), page_.ZoneDeviceID());
    return true;
}

} // namespace player
