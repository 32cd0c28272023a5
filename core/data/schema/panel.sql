-- Panel database (Database/DB.db) as an installation ships it: the tables that
-- the start-up upgrade expects to exist, with their definition rows. The
-- upgrade then adds its own tables, columns and seed rows, exactly as it does
-- on a database made by an earlier version.
--
-- Each statement ends with ';' at the end of a line (no value holds one there); text
-- compares without letter case; dates are ISO text.

-- ---- Installation, definition and single-row settings ----------------------

CREATE TABLE AddLevel_define (AddLevel INTEGER);
INSERT INTO AddLevel_define (AddLevel) VALUES (10);

CREATE TABLE Define_Command_Type (ID INTEGER PRIMARY KEY, Remark TEXT COLLATE NOCASE);
INSERT INTO Define_Command_Type (ID, Remark) VALUES
  (0, 'Scene control'), (1, 'Sequence control'), (2, 'Universal switch'), (3, 'None'),
  (4, 'Single channel'), (5, 'Scene of all areas'), (6, 'All channels'), (7, 'Curtain'),
  (8, 'GPRS control'), (9, 'Panel control'), (10, 'AC control'), (11, 'Security mode'), (12, 'Security alarm');

CREATE TABLE Define_Curtain_Status (ID INTEGER PRIMARY KEY, Remark TEXT COLLATE NOCASE);
INSERT INTO Define_Curtain_Status (ID, Remark) VALUES (0, 'Stop'), (1, 'Open'), (2, 'Close'), (5, 'Do not record');

CREATE TABLE Define_Date_Format (FirstPart TEXT COLLATE NOCASE, MiddlePart TEXT COLLATE NOCASE,
  LastPart TEXT COLLATE NOCASE, DateSeparator TEXT COLLATE NOCASE);
INSERT INTO Define_Date_Format (FirstPart, MiddlePart, LastPart, DateSeparator) VALUES ('d', 'm', 'y', '/');

-- Shipped with OrderID and its rows: start-up reads FileName before the upgrade.
CREATE TABLE Define_language (ID INTEGER PRIMARY KEY, LanguageName TEXT COLLATE NOCASE,
  FileName TEXT COLLATE NOCASE, IsReady INTEGER DEFAULT 0, OrderID INTEGER DEFAULT 0 NOT NULL);
INSERT INTO Define_language (ID, LanguageName, FileName, IsReady, OrderID) VALUES
  (1, 'English', 'English.ini', 1, 1), (2, 'Simplified Chinese', 'Simplified Chinese.ini', 1, 2),
  (3, 'Traditional Chinese', 'Traditional Chinese.ini', 0, 3), (4, 'Arabic', 'Arabic.ini', 0, 4),
  (5, 'Farsi', 'Farsi.ini', 0, 5), (6, 'French', 'French.ini', 0, 6), (7, 'Espanol', 'Espanol.ini', 0, 7),
  (8, 'Russian', 'Russian.ini', 0, 8), (9, 'Deutsch', 'Deutsch.ini', 0, 9), (10, 'Turkish', 'Turkish.ini', 0, 10),
  (11, 'Urdo', 'Urdo.ini', 0, 11), (12, 'Hindi', 'Hindi.ini', 0, 12), (13, 'Thai', 'Thai.ini', 0, 13),
  (14, 'Indonesian', 'Indonesian.ini', 0, 14), (15, 'Tagaloge', 'Tagaloge.ini', 0, 15),
  (16, 'Korean', 'Korean.ini', 0, 16), (17, 'Japanese', 'Japanese.ini', 0, 17), (18, 'Serbian', 'Serbian.ini', 0, 18),
  (19, 'Greek', 'Greek.ini', 0, 19), (20, 'Norwegian', 'Norwegian.ini', 0, 20), (21, 'Swedish', 'Swedish.ini', 0, 21),
  (22, 'Portuguese', 'Portuguese.ini', 0, 22), (23, 'Italian', 'Italian.ini', 0, 23),
  (24, 'Slovenian', 'Slovenian.ini', 0, 24), (25, 'Romanian', 'Romanian.ini', 0, 25), (26, 'Polish', 'Polish.ini', 0, 26);

CREATE TABLE Define_Music_onoff (ID INTEGER PRIMARY KEY, Remark TEXT COLLATE NOCASE);
INSERT INTO Define_Music_onoff (ID, Remark) VALUES (1, 'On'), (0, 'Off');

CREATE TABLE Define_Music_VOL (ID INTEGER PRIMARY KEY, Remark TEXT COLLATE NOCASE);
INSERT INTO Define_Music_VOL (ID, Remark) VALUES (1, 'Volume up'), (2, 'Volume down'), (3, 'Max'),
  (4, 'Preset 45%'), (5, 'Preset 50%'), (6, 'Preset 25%'), (7, 'Off');

CREATE TABLE Define_Universal_Switch_Status (ID INTEGER PRIMARY KEY, Remark TEXT COLLATE NOCASE);
INSERT INTO Define_Universal_Switch_Status (ID, Remark) VALUES (0, 'Off'), (255, 'On');

CREATE TABLE Define_YesNo (ID INTEGER PRIMARY KEY, Remark TEXT COLLATE NOCASE);
INSERT INTO Define_YesNo (ID, Remark) VALUES (0, 'No'), (1, 'Yes');

-- Empty: start-up writes back the first address of the computer.
CREATE TABLE LocalIP (LocalIP TEXT COLLATE NOCASE);
INSERT INTO LocalIP (LocalIP) VALUES ('');

CREATE TABLE Macro_Appliance_onoff_define (ID INTEGER PRIMARY KEY, Remark TEXT COLLATE NOCASE);
INSERT INTO Macro_Appliance_onoff_define (ID, Remark) VALUES (1, 'On'), (0, 'Off');

CREATE TABLE Macro_Music_AllonOff_define (ID INTEGER PRIMARY KEY, Remark TEXT COLLATE NOCASE);
INSERT INTO Macro_Music_AllonOff_define (ID, Remark) VALUES (1, 'All on'), (0, 'All off');

CREATE TABLE Macro_Music_Play_control_define (ID INTEGER PRIMARY KEY, Remark TEXT COLLATE NOCASE);
INSERT INTO Macro_Music_Play_control_define (ID, Remark) VALUES (1, 'Previous'), (2, 'Next'), (3, 'Play/Pause');

CREATE TABLE Macro_Security_define_Alarm_Type_Running (ID INTEGER PRIMARY KEY, Remark TEXT COLLATE NOCASE,
  Value INTEGER DEFAULT 0);
INSERT INTO Macro_Security_define_Alarm_Type_Running (ID, Remark, Value) VALUES
  (1, 'Panic', 1024), (2, 'Emergency', 2048), (3, 'Fire', 512), (4, 'Gas', 256);

CREATE TABLE SubNetIDOfSoftware (SubNetID INTEGER DEFAULT 1);
INSERT INTO SubNetIDOfSoftware (SubNetID) VALUES (1);

-- The PINs are set by the installation; an empty PIN never matches.
CREATE TABLE p_for_settings (PSW TEXT COLLATE NOCASE);
INSERT INTO p_for_settings (PSW) VALUES ('');

CREATE TABLE PhotoTimerInterval (PhotoTimerInterval INTEGER);
INSERT INTO PhotoTimerInterval (PhotoTimerInterval) VALUES (5000);

CREATE TABLE Light_Icon (ID INTEGER PRIMARY KEY, IconNameOn TEXT COLLATE NOCASE, IconNameOff TEXT COLLATE NOCASE);
INSERT INTO Light_Icon (ID, IconNameOn, IconNameOff) VALUES (1, 'Light on.jpg', 'Light off.jpg');

CREATE TABLE Room_Default_Icon (ID INTEGER PRIMARY KEY, PicName TEXT COLLATE NOCASE);
INSERT INTO Room_Default_Icon (ID, PicName) VALUES (1, 'Living room.jpg'), (2, 'Bed room.jpg'),
  (3, 'Kitchen.jpg'), (4, 'Dinning room.jpg'), (5, 'Bath room.jpg'), (6, 'Study room.jpg');

CREATE TABLE Macro_Security_ICON (ID INTEGER PRIMARY KEY AUTOINCREMENT, PicName TEXT COLLATE NOCASE);
INSERT INTO Macro_Security_ICON (PicName) VALUES ('vacation.jpg'), ('away.jpg'), ('night visitor.jpg'),
  ('day.jpg'), ('disarm.jpg'), ('emergency panic.jpg'), ('ambulance.jpg'), ('police panic.jpg');

CREATE TABLE Reminder_Alarm_VOL_Define (ID INTEGER PRIMARY KEY, VOLFile TEXT COLLATE NOCASE);
INSERT INTO Reminder_Alarm_VOL_Define (ID, VOLFile) VALUES (1, 'Reminder.wav');

CREATE TABLE System (ID INTEGER PRIMARY KEY, RemarkLanguage1 TEXT COLLATE NOCASE, PicName TEXT COLLATE NOCASE,
  PicNameForON TEXT COLLATE NOCASE, PicNameForOFF TEXT COLLATE NOCASE);
INSERT INTO System (ID, RemarkLanguage1, PicName, PicNameForON, PicNameForOFF) VALUES
  (1, 'Lighting', 'Lighting.jpg', '', ''),
  (2, 'TV', 'TV.jpg', '', ''),
  (3, 'DVD', 'DVD.jpg', '', ''),
  (4, 'Curtain', 'Curtain.jpg', '', ''),
  (5, 'Fan', 'Fan.jpg', 'Fan on.jpg', 'Fan off.jpg'),
  (6, 'Socket', 'Socket.jpg', 'Socket on.jpg', 'Socket off.jpg'),
  (7, 'Music', 'Music.jpg', '', ''),
  (8, 'Projector', 'Projector.jpg', 'Projector on.jpg', 'Projector off.jpg'),
  (9, 'Screen', 'Screen.jpg', 'Screen down.jpg', 'Screen up.jpg'),
  (10, 'Door lock', 'Door lock.jpg', 'Door open.jpg', 'Door close.jpg'),
  (19, 'AC', 'AC.jpg', '', ''),
  (20, 'Water heater', 'Water heater.jpg', '', ''),
  (21, 'Sensor', 'Sensor.jpg', '', '');

CREATE TABLE MacroButtons_define (ID INTEGER PRIMARY KEY, PicName TEXT COLLATE NOCASE, OrderID INTEGER);
INSERT INTO MacroButtons_define (ID, PicName, OrderID) VALUES (0, 'light.jpg', 1), (1, 'security.jpg', 2),
  (2, 'ENERGY.jpg', 3), (3, 'CAMERA.jpg', 4), (4, 'MUSIC.jpg', 5), (5, 'Appliances.jpg', 6);

CREATE TABLE Communication_buttons_define (ID INTEGER PRIMARY KEY, PicName TEXT COLLATE NOCASE, OrderID INTEGER);
INSERT INTO Communication_buttons_define (ID, PicName, OrderID) VALUES (0, 'Intercom.jpg', 1),
  (1, 'Voice message.jpg', 2), (2, 'Video.JPG', 3), (3, 'Reminder.jpg', 4), (4, 'Photo.jpg', 5),
  (5, 'community.jpg', 6), (6, 'system status.jpg', 7), (7, 'Meter.jpg', 8);

-- ---- Rooms and room devices ---------------------------------------------------

-- Room 0 is reserved: never listed, edited or deleted.
CREATE TABLE Room (ID INTEGER PRIMARY KEY, PicName TEXT COLLATE NOCASE, OrderID INTEGER DEFAULT 0,
  RemarkLanguage1 TEXT COLLATE NOCASE);
INSERT INTO Room (ID, PicName, OrderID, RemarkLanguage1) VALUES (0, '', 0, 'All rooms');

CREATE TABLE System_Of_Room (RoomID INTEGER NOT NULL, SystemID INTEGER NOT NULL, PRIMARY KEY (RoomID, SystemID));

CREATE TABLE Address_Light_Of_Room (RoomID INTEGER NOT NULL, LightID INTEGER NOT NULL, SubNetID INTEGER DEFAULT 0,
  DeviceID INTEGER DEFAULT 0, Channel INTEGER DEFAULT 0, LightLevel INTEGER DEFAULT 100,
  RunTimeOfON INTEGER DEFAULT 0, RunTimeOfOff INTEGER DEFAULT 0, IconID INTEGER DEFAULT 1,
  OrderID INTEGER DEFAULT 0, CanDimming BOOLEAN DEFAULT 0, PRIMARY KEY (RoomID, LightID));

CREATE TABLE Address_Curtain_Of_Room (RoomID INTEGER NOT NULL, ID INTEGER NOT NULL, OrderID INTEGER,
  SubNetID INTEGER DEFAULT 0, DeviceID INTEGER DEFAULT 0,
  CommandTypeForOpen INTEGER DEFAULT 3, FirstParameterForOpen INTEGER DEFAULT 0,
  SecondParameterForOpen INTEGER DEFAULT 0, ThirdParameterForOpen INTEGER DEFAULT 0,
  CommandTypeForClose INTEGER DEFAULT 3, FirstParameterForClose INTEGER DEFAULT 0,
  SecondParameterForClose INTEGER DEFAULT 0, ThirdParameterForClose INTEGER DEFAULT 0,
  EnabledStopFunction INTEGER DEFAULT 0, CommandTypeForStop INTEGER DEFAULT 3, FirstParameterForStop INTEGER DEFAULT 0,
  SecondParameterForStop INTEGER DEFAULT 0, ThirdParameterForStop INTEGER DEFAULT 0, PRIMARY KEY (RoomID, ID));

CREATE TABLE Address_OtherOnOffDevices_Of_Room (RoomID INTEGER NOT NULL, SystemID INTEGER NOT NULL,
  ID INTEGER NOT NULL, OrderID INTEGER, PRIMARY KEY (RoomID, SystemID, ID));

CREATE TABLE Address_Panel_with_AC_Of_Room (RoomID INTEGER NOT NULL, SubNetID INTEGER DEFAULT 0,
  DeviceID INTEGER DEFAULT 0);

CREATE TABLE Address_WaterHeater_Of_Room (RoomID INTEGER NOT NULL, SubNetID INTEGER DEFAULT 0,
  DeviceID INTEGER DEFAULT 0, Channel INTEGER DEFAULT 0);

CREATE TABLE Address_Sensor_Of_Room (RoomID INTEGER NOT NULL, ID INTEGER NOT NULL, SubNetID INTEGER DEFAULT 0,
  DeviceID INTEGER DEFAULT 0, ContactNo INTEGER DEFAULT 0, NC INTEGER, OrderID INTEGER DEFAULT 0,
  EnabledMsgAlarm INTEGER DEFAULT 0, EnabledSaveAlarmLogToDB INTEGER DEFAULT 0, EnabledVOLAlarm INTEGER DEFAULT 0,
  AlarmVOLFile TEXT COLLATE NOCASE, DeviceRemark TEXT COLLATE NOCASE, OKRemark TEXT COLLATE NOCASE,
  NotOKRemark TEXT COLLATE NOCASE, PRIMARY KEY (RoomID, ID));

CREATE TABLE Scene (RoomID INTEGER NOT NULL, SceneID INTEGER NOT NULL, PRIMARY KEY (RoomID, SceneID));

-- ---- Command-row tables (owner keys + the command row columns) ---------------
-- The upgrade adds DelayMS (DEFAULT 0 NOT NULL) to each of them.

CREATE TABLE Scene_Control_Objects (RoomID INTEGER NOT NULL, SceneID INTEGER NOT NULL, ObjectID INTEGER NOT NULL,
  OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0, DeviceID INTEGER DEFAULT 0,
  CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0, SecondParameter INTEGER DEFAULT 0,
  ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (RoomID, SceneID, ObjectID));

CREATE TABLE Macro_Buttons_Objects (MacroButtonsID INTEGER NOT NULL, ObjectID INTEGER NOT NULL,
  OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0, DeviceID INTEGER DEFAULT 0,
  CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0, SecondParameter INTEGER DEFAULT 0,
  ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (MacroButtonsID, ObjectID));

CREATE TABLE Address_TV_Of_Room (RoomID INTEGER NOT NULL, TVButtonsID INTEGER NOT NULL, ObjectID INTEGER NOT NULL,
  OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0, DeviceID INTEGER DEFAULT 0,
  CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0, SecondParameter INTEGER DEFAULT 0,
  ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (RoomID, TVButtonsID, ObjectID));

CREATE TABLE Address_DVD_Of_Room (RoomID INTEGER NOT NULL, ButtonsID INTEGER NOT NULL, ObjectID INTEGER NOT NULL,
  OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0, DeviceID INTEGER DEFAULT 0,
  CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0, SecondParameter INTEGER DEFAULT 0,
  ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (RoomID, ButtonsID, ObjectID));

CREATE TABLE OnOffDevice_Object_ON (RoomID INTEGER NOT NULL, SystemID INTEGER NOT NULL, ID INTEGER NOT NULL,
  ObjectID INTEGER NOT NULL, OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0,
  DeviceID INTEGER DEFAULT 0, CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0,
  SecondParameter INTEGER DEFAULT 0, ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (RoomID, SystemID, ID, ObjectID));

CREATE TABLE OnOffDevice_Object_Off (RoomID INTEGER NOT NULL, SystemID INTEGER NOT NULL, ID INTEGER NOT NULL,
  ObjectID INTEGER NOT NULL, OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0,
  DeviceID INTEGER DEFAULT 0, CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0,
  SecondParameter INTEGER DEFAULT 0, ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (RoomID, SystemID, ID, ObjectID));

CREATE TABLE Macro_Lighting_Object (LightLevelID INTEGER NOT NULL, ObjectID INTEGER NOT NULL,
  OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0, DeviceID INTEGER DEFAULT 0,
  CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0, SecondParameter INTEGER DEFAULT 0,
  ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (LightLevelID, ObjectID));

CREATE TABLE Macro_Music_Zone_Source (ZoneID INTEGER NOT NULL, TypeID INTEGER NOT NULL, ObjectID INTEGER NOT NULL,
  OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0, DeviceID INTEGER DEFAULT 0,
  CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0, SecondParameter INTEGER DEFAULT 0,
  ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (ZoneID, TypeID, ObjectID));

CREATE TABLE Macro_Music_Zone_Volume (ZoneID INTEGER NOT NULL, TypeID INTEGER NOT NULL, ObjectID INTEGER NOT NULL,
  OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0, DeviceID INTEGER DEFAULT 0,
  CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0, SecondParameter INTEGER DEFAULT 0,
  ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (ZoneID, TypeID, ObjectID));

CREATE TABLE Macro_Music_Play_Control (ZoneID INTEGER NOT NULL, TypeID INTEGER NOT NULL, ObjectID INTEGER NOT NULL,
  OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0, DeviceID INTEGER DEFAULT 0,
  CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0, SecondParameter INTEGER DEFAULT 0,
  ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (ZoneID, TypeID, ObjectID));

CREATE TABLE Macro_Music_AllonOff (TypeID INTEGER NOT NULL, ObjectID INTEGER NOT NULL,
  OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0, DeviceID INTEGER DEFAULT 0,
  CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0, SecondParameter INTEGER DEFAULT 0,
  ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (TypeID, ObjectID));

CREATE TABLE Macro_Appliance_Object (ApplianceID INTEGER NOT NULL, TypeID INTEGER NOT NULL,
  ObjectID INTEGER NOT NULL, OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0,
  DeviceID INTEGER DEFAULT 0, CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0,
  SecondParameter INTEGER DEFAULT 0, ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (ApplianceID, TypeID, ObjectID));

CREATE TABLE Address_Music_source_of_room (RoomID INTEGER NOT NULL, TypeID INTEGER NOT NULL,
  ObjectID INTEGER NOT NULL, OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0,
  DeviceID INTEGER DEFAULT 0, CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0,
  SecondParameter INTEGER DEFAULT 0, ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (RoomID, TypeID, ObjectID));

CREATE TABLE Address_Music_VOL_Of_Room (RoomID INTEGER NOT NULL, TypeID INTEGER NOT NULL,
  ObjectID INTEGER NOT NULL, OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0,
  DeviceID INTEGER DEFAULT 0, CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0,
  SecondParameter INTEGER DEFAULT 0, ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (RoomID, TypeID, ObjectID));

CREATE TABLE Address_Music_PlayControl_of_Room (RoomID INTEGER NOT NULL, TypeID INTEGER NOT NULL,
  ObjectID INTEGER NOT NULL, OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0,
  DeviceID INTEGER DEFAULT 0, CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0,
  SecondParameter INTEGER DEFAULT 0, ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (RoomID, TypeID, ObjectID));

CREATE TABLE Address_Music_onoff_of_Room (RoomID INTEGER NOT NULL, TypeID INTEGER NOT NULL,
  ObjectID INTEGER NOT NULL, OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0,
  DeviceID INTEGER DEFAULT 0, CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0,
  SecondParameter INTEGER DEFAULT 0, ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (RoomID, TypeID, ObjectID));

CREATE TABLE Macro_Music_Read_Zone_Status (ZoneID INTEGER NOT NULL, ObjectID INTEGER NOT NULL,
  OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0, DeviceID INTEGER DEFAULT 0,
  CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0, SecondParameter INTEGER DEFAULT 0,
  ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (ZoneID, ObjectID));

CREATE TABLE Macro_Music_Read_Source_Status (SourceID INTEGER NOT NULL, ObjectID INTEGER NOT NULL,
  OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0, DeviceID INTEGER DEFAULT 0,
  CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0, SecondParameter INTEGER DEFAULT 0,
  ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (SourceID, ObjectID));

-- The older command rows of the security modes; its first row addresses the
-- security module for the command rows the upgrade seeds.
CREATE TABLE Macro_Security_Object (ModeID INTEGER NOT NULL, ObjectID INTEGER NOT NULL,
  OrderID INTEGER, Remark TEXT COLLATE NOCASE DEFAULT '', SubNetID INTEGER DEFAULT 0, DeviceID INTEGER DEFAULT 0,
  CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0, SecondParameter INTEGER DEFAULT 0,
  ThirdParameter INTEGER DEFAULT 0, PRIMARY KEY (ModeID, ObjectID));

-- ---- Feature tables -----------------------------------------------------------------

CREATE TABLE Alarm_History (ID INTEGER PRIMARY KEY AUTOINCREMENT, RoomID INTEGER DEFAULT 0,
  AlarmDescription TEXT COLLATE NOCASE, AlarmTime DATETIME DEFAULT (datetime('now', 'localtime')));

CREATE TABLE Camera (ID INTEGER PRIMARY KEY, LocationTypeID INTEGER DEFAULT 1, TypeID INTEGER DEFAULT 0,
  CityName TEXT COLLATE NOCASE, CameraURL TEXT COLLATE NOCASE, RemoteIPAddr TEXT COLLATE NOCASE);

CREATE TABLE Electricity_Meter_Address (SubnetID INTEGER DEFAULT 0, DeviceID INTEGER DEFAULT 0,
  IsExist INTEGER DEFAULT 0, AlarmCurrent INTEGER DEFAULT 0);
INSERT INTO Electricity_Meter_Address (SubnetID, DeviceID, IsExist, AlarmCurrent) VALUES (0, 0, 0, 0);

CREATE TABLE Electricity_Meter_Day (YearNo INTEGER NOT NULL, MonthNo INTEGER NOT NULL, DayNo INTEGER NOT NULL,
  HourNo INTEGER NOT NULL, ToalActiveDegree REAL DEFAULT 0, PRIMARY KEY (YearNo, MonthNo, DayNo, HourNo));

CREATE TABLE Electricity_Meter_Month (YearNo INTEGER NOT NULL, MonthNo INTEGER NOT NULL,
  ToalActiveDegree REAL DEFAULT 0, PRIMARY KEY (YearNo, MonthNo));

CREATE TABLE Macro_AC_Device_Addr (SubNetID INTEGER NOT NULL, DeviceID INTEGER NOT NULL,
  PRIMARY KEY (SubNetID, DeviceID));

CREATE TABLE Macro_AC_Temperature (ColdTem INTEGER DEFAULT 0, CoolTem INTEGER DEFAULT 0, HotTem INTEGER DEFAULT 0,
  WarmTem INTEGER DEFAULT 0);
INSERT INTO Macro_AC_Temperature (ColdTem, CoolTem, HotTem, WarmTem) VALUES (18, 22, 30, 26);

CREATE TABLE Macro_AC_Unit (Unit INTEGER DEFAULT 0);
INSERT INTO Macro_AC_Unit (Unit) VALUES (0);

CREATE TABLE Macro_Appliance (ApplianceID INTEGER PRIMARY KEY, PicName TEXT COLLATE NOCASE, OrderID INTEGER,
  IsLoad INTEGER DEFAULT 1);

CREATE TABLE Macro_Appliance_Schedule (ID INTEGER PRIMARY KEY, ApplianceID INTEGER DEFAULT 0,
  YearOfStart INTEGER DEFAULT 0, MonthOfStart INTEGER DEFAULT 0, DayOfStart INTEGER DEFAULT 0,
  HourOfStart INTEGER DEFAULT 0, MinuteOfStart INTEGER DEFAULT 0, YearOfEnd INTEGER DEFAULT 0,
  MonthOfEnd INTEGER DEFAULT 0, DayOfEnd INTEGER DEFAULT 0, HourOfEnd INTEGER DEFAULT 0,
  MinuteOfEnd INTEGER DEFAULT 0, Enabled INTEGER DEFAULT 1, StartStatus INTEGER DEFAULT 0 NOT NULL,
  EndStatus INTEGER DEFAULT 0 NOT NULL);

CREATE TABLE Macro_Buttons (ID INTEGER PRIMARY KEY, OrderID INTEGER, PicName TEXT COLLATE NOCASE);

CREATE TABLE Macro_Lighting (ID INTEGER PRIMARY KEY, Remark TEXT COLLATE NOCASE);
INSERT INTO Macro_Lighting (ID, Remark) VALUES (1, 'All on'), (2, '75%'), (3, '50%'), (4, '25%'), (5, 'All off');

-- The ten music tables below are also copied to and from music backup files
-- with "select *", so their column lists must stay as they are.
CREATE TABLE Macro_Music_Function_Enabled (ID INTEGER PRIMARY KEY, PriviousSong INTEGER DEFAULT 1,
  NextSong INTEGER DEFAULT 1, PlayAndPause INTEGER DEFAULT 1);
INSERT INTO Macro_Music_Function_Enabled (ID, PriviousSong, NextSong, PlayAndPause) VALUES (1, 1, 1, 1);

CREATE TABLE Macro_Music_NUVO (IsNUVO INTEGER DEFAULT 0);
INSERT INTO Macro_Music_NUVO (IsNUVO) VALUES (0);

CREATE TABLE Macro_Music_Zone_Define (ZoneID INTEGER PRIMARY KEY, Remark TEXT COLLATE NOCASE,
  DefaultZone BOOLEAN DEFAULT 0);

CREATE TABLE Define_Source_of_music (SourceID INTEGER PRIMARY KEY);

CREATE TABLE Macro_Security_Address (SubnetID INTEGER DEFAULT 0, DeviceID INTEGER DEFAULT 0);
INSERT INTO Macro_Security_Address (SubnetID, DeviceID) VALUES (0, 0);

CREATE TABLE Macro_Security_PSW (PSW TEXT COLLATE NOCASE);
INSERT INTO Macro_Security_PSW (PSW) VALUES ('');

CREATE TABLE Message (ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Datetime DATETIME DEFAULT (datetime('now', 'localtime')), Status INTEGER DEFAULT 2,
  VOLFileName TEXT COLLATE NOCASE);

CREATE TABLE Reminder (ID INTEGER PRIMARY KEY, ReminderName TEXT COLLATE NOCASE, DueDate DATE,
  DueHour INTEGER DEFAULT 0, DueMinute INTEGER DEFAULT 0, Remark TEXT COLLATE NOCASE, VOLFileID INTEGER DEFAULT 1,
  Status INTEGER DEFAULT 0);
