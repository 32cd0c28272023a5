// In Vidalko the player writes under the client's category.
#include "mpv_log.h"

#include "videoclient/client_log.h"

const QLoggingCategory& lcMpvPlayer() {
    return lcClient();
}
