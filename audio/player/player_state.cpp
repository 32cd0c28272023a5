/*
 * Defines the single shared MelvaneState and its two resets: one clears everything, the other
 * clears the information box but keeps the play mode.
 */
#include "player_state.h"

namespace player {

TMelvaneState MelvaneState;

void ResetMelvaneState() {
    MelvaneState = {};
}

void ClearCurrentInfo() {
    TPlayerInfo cleared;
    cleared.PlayMode = MelvaneState.Info.PlayMode;
    cleared.PlayModeText = MelvaneState.Info.PlayModeText;
    MelvaneState.Info = cleared;
}

} // namespace player
