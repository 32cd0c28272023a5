// In Vidalko the player writes under the client's category.
#include "videoclient/client_log.h"
#include "videoclient/mpv/mpv_log.h"

const QLoggingCategory& lcMpvPlayer() {
    return lcClient();
}
