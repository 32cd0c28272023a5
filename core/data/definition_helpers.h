// Small helpers around the definition tables that need no widgets: the walk
// of the media category tree, the panel's date format and the alarm history.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

// The category and every category below it (down to five levels), as
// "(id,child,grandchild,...)" for an "in" clause. Kinds: 0 video, 1 music,
// 3 online TV. Rows whose CategoryID is 0 are neither listed nor walked.
// The text is always closed with ")"; an ID that is not a number gives "()".
QString GetCategoryIDs(const QString& categoryID, int mediaKind);

// The date in the panel's format (DefinitionLists date parts and separator),
// numbers without leading zeros, e.g. 9-2-2012 for parts d, m, y and "-".
QString FormatDateByPattern(uint16_t year, uint16_t month, uint16_t day);

// The date-time stamp of a sensor alarm's memo line, in the system's short
// date and long time format (without a time zone).
QString SensorAlarmStamp(const QDateTime& when);

// Adds a line to the alarm history (PanelQuery6); false when the insert
// failed.
bool AddAlarmHistory(int roomID, const QString& description);
