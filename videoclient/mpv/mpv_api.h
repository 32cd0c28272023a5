// libmpv, loaded when the player first needs it rather than when the
// program starts: its libraries take longer to load than the whole window
// takes to show. The entry points come from the library the build found
// (the headers give their types).
#pragma once

#include <QString>
#include <mpv/client.h>
#include <mpv/render.h>

namespace videoclient {

struct MpvApi {
    decltype(&mpv_create) create;
    decltype(&mpv_initialize) initialize;
    decltype(&mpv_terminate_destroy) terminate_destroy;
    decltype(&mpv_set_option_string) set_option_string;
    decltype(&mpv_set_property) set_property;
    decltype(&mpv_command) command;
    decltype(&mpv_command_async) command_async;
    decltype(&mpv_set_property_async) set_property_async;
    decltype(&mpv_request_log_messages) request_log_messages;
    decltype(&mpv_observe_property) observe_property;
    decltype(&mpv_wait_event) wait_event;
    decltype(&mpv_set_wakeup_callback) set_wakeup_callback;
    decltype(&mpv_error_string) error_string;
    decltype(&mpv_render_context_create) render_context_create;
    decltype(&mpv_render_context_set_update_callback) render_context_set_update_callback;
    decltype(&mpv_render_context_render) render_context_render;
    decltype(&mpv_render_context_free) render_context_free;
};

// The entry points, loaded once; nullptr (with the reason) when the library
// or one of them is missing. The library is the one the build found, or the
// one the environment's VIDALKO_LIBMPV names (entry points found through its
// dependencies count).
const MpvApi* Mpv(QString* error = nullptr);
// The same table, writable: tests put their own entry points in, wrapping
// the library's.
MpvApi* MutableMpv();

} // namespace videoclient
