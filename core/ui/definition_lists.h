// The definition lists (command types, universal switch states, curtain
// states, security alarm types, security modes) with their names in the
// chosen language, and the getters that translate between IDs and names.
#pragma once


#include <QString>

class QComboBox;

// Loaders (panel database; the names come from the language text file).
// Each returns false when its statement failed; the list is then left as it
// was. The start-up loaders of the other lists live with start-up.
bool LoadSecurityModes();           // an empty table empties the list
bool LoadUniversalSwitchStatuses(); // an empty table leaves the list as it was

// Getters: the first match wins; names compare exactly.
QString GetControlTypeName(int id);
int GetControlTypeID(const QString& name);
QString GetUniversalSwitchStatusName(int id);
int GetUniversalSwitchStatusID(const QString& name);
QString GetUniversalSwitchStatusNote(const QString& name);
void FillUniversalSwitchStatusCombo(QComboBox* combo);
QString GetCurtainStatusName(int id);
int GetCurtainStatusID(const QString& name);
QString GetAlarmTypeName(int value);
int GetAlarmTypeValue(const QString& name);
QString GetSecurityModeName(int id);
int GetSecurityModeID(const QString& name);

// Channel commands (types 4 and 6) carry a channel and a run time.
bool IsChannelCommandType(int commandType);

// The key of [ParameterOfControlType] that names a command type's parameter
// (1, 2 or 3); empty when the type has none for it. Types 0-7, 11 and 12.
QString ParameterCaptionKey(int commandType, int parameter);

// "(" + what the parameter means + ")" for command types 0 to 7; empty text
// for other types and for parameters a type does not use.
QString GetParameterCaption(int commandType, int parameter);
