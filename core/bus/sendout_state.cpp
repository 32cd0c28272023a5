/*
 * Defines the single SendOutState instance; AwaitedReply starts at 0.
 */
#include "sendout_state.h"

TSendOutState SendOutState;
