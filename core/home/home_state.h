// State that start-up fills for pages that come later: the intercom's
// addresses from Database/IPIntercom.ini (read by the intercom page).
#pragma once

#include <QString>

struct TIntercomSettings {
    QString LocalDeviceNo;
    QString OutsideIP;
    QString OutsideDeviceNo;
    int IntercomEnabled = 0;  // 1 only when [Enable] Enable is the integer 1
};
extern TIntercomSettings IntercomSettings;
