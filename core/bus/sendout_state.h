// What the panel's video send-out routines wait for, beside the shared reply
// state: the reply sub-command awaited, so that a failure status ends only
// the wait it answers.
#pragma once

#include <cstdint>

struct TSendOutState {
    // The reply sub-command a routine waits for (the request's + 1); 0 while
    // none waits, when every reply is taken as it comes.
    uint16_t AwaitedReply = 0;
};
extern TSendOutState SendOutState;
