// The home page's lists: the sensors whose contacts raise alarms and today's
// reminders, and the running count of sensor alarms.
#pragma once

#include "core/data/records.h"

#include <cstdint>
#include <vector>

struct THomeLists {
    std::vector<TSensorDevice> SensorDevices;
    std::vector<TReminder> Reminders;
};

// The single instances.
extern THomeLists HomeLists;
extern int32_t SensorAlarmCounter;
