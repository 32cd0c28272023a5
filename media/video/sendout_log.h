// The logging category of the send-out routines (defined by its library).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSendOut)
