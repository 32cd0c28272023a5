/*
 * Defines lcUi, the logging category the ui library's warnings go under.
 */
#include "ui_log.h"

Q_LOGGING_CATEGORY(lcUi, "tessaro.ui")
