// The audio page's status poll: every second, while the page is shown, the
// current zone's player is asked for its status ("*Z1STATUS?"), whose reply
// keeps the page's volume and source up to date.
//
// A timer on the main thread: the poll and the replies it brings run where
// the page runs. It sends nothing while the reply would be mistaken for
// something else or would disturb an update:
// - the player rebuilds its play list (the page's updating flag);
// - the page's own command waits for its acknowledgement (the waiting flag):
//   a status reply would count as that acknowledgement;
// - a busy worker waits for its acknowledgement or follows a play-list
//   update (the pool's CheckWorkersIdle).
#pragma once

#include "player_state.h"

#include <QObject>
#include <QTimer>

namespace player {

class TThreadPool;

class PlayerStatusPoll : public QObject {
    Q_OBJECT
  public:
    // page: the open page (its current zone's player); pool: its workers,
    // or nullptr.
    PlayerStatusPoll(MelvanePageView& page, const TThreadPool* pool, QObject* parent = nullptr);

    void Start(int intervalMs = 1000); // (re)starts it
    void Stop();
    bool Running() const { return timer_.isActive(); }

    // Whether a poll may send now.
    bool MaySend() const;
    // One poll: the status query unless MaySend() says no; whether it sent.
    bool PollZoneStatus();

  private:
    MelvanePageView& page_;
    const TThreadPool* pool_;
    QTimer timer_;
};

} // namespace player
