/*
 * Defines the shared home lists and the sensor alarm counter, which starts at zero.
 */
#include "home_lists.h"

THomeLists HomeLists;
int32_t SensorAlarmCounter = 0;
