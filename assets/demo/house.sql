-- The demo house: four rooms with lights, scenes, curtains, an AC panel and
-- sensors, all answered by the simulated devices that scripts/run-demo.sh
-- starts on loopback (subnet 1):
--   1/12 dimmer, 4 channels     living room lights 1-3, kitchen light 4
--   1/13 dimmer, 4 channels     bedroom lights 1-2, study lights 3-4
--   1/20 scene module           the living room's "Cinema" scene
--   1/30 curtain module, 2      living room and bedroom curtains
--   1/40 AC wall panel          living room
--   1/50 dry-contact sensor, 4  kitchen and bedroom sensors
--   1/41 AC wall panel          no room; with 1/40 the AC presets
--   1/60 universal switches     the appliances (switch 1-3)
--   1/51 four-input sensor      living room motion and terrace door
--   1/52 dry-contact sensor, 2  the living room's garden window
--   1/14 relay module, 4        living room water heater 1, fans 2-3
--   1/62, 1/63 power sensors    living room TV and DVD player (on and off)
--   1/70 command module         living room remote codes and music matrix
--   1/65 security module        eight zones, two alarm logs, the security modes
--   1/90, 1/91 multi-zone player  music zones 1 (living room) and 2 (bedroom)
--   1/66 electricity meter      its readings and charts (meters menu)
-- Applied to a fresh data root after tessaro-mkdb (base schema + upgrade).

BEGIN TRANSACTION;

UPDATE LocalIP SET LocalIP = '127.0.0.1';
UPDATE SubNetIDOfSoftware SET SubNetID = 1;

INSERT INTO Room (ID, PicName, OrderID, RemarkLanguage1) VALUES
  (1, 'Living room.jpg', 1, 'Living room'),
  (2, 'Kitchen.jpg', 2, 'Kitchen'),
  (3, 'Bedroom.jpg', 3, 'Bedroom'),
  (4, 'Study.jpg', 4, 'Study');

-- Lighting 1, curtain 4, AC panel 19, dry-contact sensor 21.
INSERT INTO System_Of_Room (RoomID, SystemID) VALUES
  (1, 1), (1, 4), (1, 19),
  (2, 1), (2, 21),
  (3, 1), (3, 4), (3, 21),
  (4, 1);

INSERT INTO Address_Light_Of_Room (RoomID, LightID, SubNetID, DeviceID, Channel, LightLevel, RunTimeOfON,
  RunTimeOfOff, IconID, OrderID, CanDimming) VALUES
  (1, 1, 1, 12, 1, 100, 0, 0, 1, 1, 1),
  (1, 2, 1, 12, 2, 80, 2, 2, 1, 2, 1),
  (1, 3, 1, 12, 3, 100, 0, 0, 1, 3, 0),
  (2, 1, 1, 12, 4, 100, 0, 0, 1, 1, 0),
  (3, 1, 1, 13, 1, 60, 3, 3, 1, 1, 1),
  (3, 2, 1, 13, 2, 100, 0, 0, 1, 2, 0),
  (4, 1, 1, 13, 3, 100, 0, 0, 1, 1, 1),
  (4, 2, 1, 13, 4, 100, 0, 0, 1, 2, 0);

INSERT INTO Scene (RoomID, SceneID) VALUES (1, 1), (1, 2), (1, 3), (3, 1), (3, 2);

-- Command rows: type 4 sets a channel (p1 channel, p2 level, p3 run time),
-- type 0 runs a scene of a scene module (p1 area, p2 scene), type 7 moves a
-- curtain (p1 curtain, p2 0 stop / 1 open / 2 close).
INSERT INTO Scene_Control_Objects (RoomID, SceneID, ObjectID, OrderID, Remark, SubNetID, DeviceID, CommandTypeID,
  FirstParameter, SecondParameter, ThirdParameter, DelayMS) VALUES
  (1, 1, 1, 1, 'Ceiling', 1, 12, 4, 1, 100, 0, 0),
  (1, 1, 2, 2, 'Wall lights', 1, 12, 4, 2, 100, 0, 0),
  (1, 1, 3, 3, 'Reading lamp', 1, 12, 4, 3, 100, 0, 0),
  (1, 2, 1, 1, 'Ceiling', 1, 12, 4, 1, 40, 2, 0),
  (1, 2, 2, 2, 'Wall lights', 1, 12, 4, 2, 60, 2, 0),
  (1, 2, 3, 3, 'Reading lamp', 1, 12, 4, 3, 0, 0, 0),
  (1, 3, 1, 1, 'Cinema scene', 1, 20, 0, 1, 2, 0, 0),
  (1, 3, 2, 2, 'Curtain', 1, 30, 7, 1, 2, 0, 500),
  (3, 1, 1, 1, 'Bedside', 1, 13, 4, 1, 30, 3, 0),
  (3, 1, 2, 2, 'Ceiling', 1, 13, 4, 2, 0, 0, 0),
  (3, 2, 1, 1, 'Bedside', 1, 13, 4, 1, 0, 3, 0),
  (3, 2, 2, 2, 'Ceiling', 1, 13, 4, 2, 0, 0, 0);

INSERT INTO Address_Curtain_Of_Room (RoomID, ID, OrderID, SubNetID, DeviceID,
  CommandTypeForOpen, FirstParameterForOpen, SecondParameterForOpen, ThirdParameterForOpen,
  CommandTypeForClose, FirstParameterForClose, SecondParameterForClose, ThirdParameterForClose,
  EnabledStopFunction, CommandTypeForStop, FirstParameterForStop, SecondParameterForStop, ThirdParameterForStop)
VALUES
  (1, 1, 1, 1, 30, 7, 1, 1, 0, 7, 1, 2, 0, 1, 7, 1, 0, 0),
  (3, 1, 1, 1, 30, 7, 2, 1, 0, 7, 2, 2, 0, 1, 7, 2, 0, 0);

INSERT INTO Address_Panel_with_AC_Of_Room (RoomID, SubNetID, DeviceID) VALUES (1, 1, 40);

-- Multi-sensor contacts (SensorTypeID 0): kitchen smoke and window, bedroom
-- window and motion. No alarm options: the demo stays quiet.
INSERT INTO Address_Sensor_Of_Room (RoomID, ID, SubNetID, DeviceID, ContactNo, NC, OrderID, EnabledMsgAlarm,
  EnabledSaveAlarmLogToDB, EnabledVOLAlarm, SensorTypeID) VALUES
  (2, 1, 1, 50, 1, 0, 1, 0, 0, 0, 0),
  (2, 2, 1, 50, 2, 0, 2, 0, 0, 0, 0),
  (3, 1, 1, 50, 3, 0, 1, 0, 0, 0, 0),
  (3, 2, 1, 50, 4, 0, 2, 0, 0, 0, 0);

-- Macro buttons (pictures of the skin's macro button icons) and their
-- command rows, run as confirmed batches.
INSERT INTO Macro_Buttons (ID, OrderID, PicName) VALUES
  (1, 1, 'Party.jpg'), (2, 2, 'TV time.jpg'), (3, 3, 'Bed time.jpg'), (4, 4, 'Dinning.jpg');
INSERT INTO Macro_Buttons_Objects (MacroButtonsID, ObjectID, OrderID, Remark, SubNetID, DeviceID, CommandTypeID,
  FirstParameter, SecondParameter, ThirdParameter, DelayMS) VALUES
  (1, 1, 1, 'Ceiling', 1, 12, 4, 1, 100, 0, 0),
  (1, 2, 2, 'Wall lights', 1, 12, 4, 2, 100, 0, 0),
  (1, 3, 3, 'Reading lamp', 1, 12, 4, 3, 100, 0, 0),
  (1, 4, 4, 'Kitchen light', 1, 12, 4, 4, 100, 0, 0),
  (1, 5, 5, 'Cinema scene', 1, 20, 0, 1, 1, 0, 0),
  (2, 1, 1, 'Ceiling', 1, 12, 4, 1, 20, 2, 0),
  (2, 2, 2, 'Wall lights', 1, 12, 4, 2, 0, 2, 0),
  (2, 3, 3, 'Reading lamp', 1, 12, 4, 3, 0, 0, 0),
  (2, 4, 4, 'Garden curtain', 1, 30, 7, 1, 2, 0, 0),
  (3, 1, 1, 'Living room', 1, 12, 6, 0, 0, 0, 0),
  (3, 2, 2, 'Bedside', 1, 13, 4, 1, 20, 3, 0),
  (3, 3, 3, 'Bedroom ceiling', 1, 13, 4, 2, 0, 0, 0),
  (3, 4, 4, 'Window curtain', 1, 30, 7, 2, 2, 0, 0),
  (4, 1, 1, 'Kitchen light', 1, 12, 4, 4, 100, 0, 0),
  (4, 2, 2, 'Ceiling', 1, 12, 4, 1, 60, 2, 0);

-- The lighting macro: every light of the house at 100, 75, 50, 25 and 0 %.
INSERT INTO Macro_Lighting_Object (LightLevelID, ObjectID, OrderID, Remark, SubNetID, DeviceID, CommandTypeID,
  FirstParameter, SecondParameter, ThirdParameter, DelayMS)
SELECT L.ID, D.Device * 10 + C.Channel, D.Device * 10 + C.Channel, '', 1, D.Device, 4, C.Channel,
  CASE L.ID WHEN 1 THEN 100 WHEN 2 THEN 75 WHEN 3 THEN 50 WHEN 4 THEN 25 ELSE 0 END, 0, 0
FROM Macro_Lighting L,
  (SELECT 12 AS Device UNION ALL SELECT 13) D,
  (SELECT 1 AS Channel UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) C;

-- The AC presets drive both AC panels (the preset temperatures are seeded).
INSERT INTO Macro_AC_Device_Addr (SubNetID, DeviceID) VALUES (1, 40), (1, 41);
-- The demo's AC panels heat up to 26 degrees.
UPDATE Macro_AC_Temperature SET HotTem=26, WarmTem=24;

-- Appliances on the universal switches of 1/60 (1 on, 0 off), and a
-- schedule for the garden pump tomorrow morning.
INSERT INTO Macro_Appliance (ApplianceID, PicName, OrderID) VALUES
  (1, 'Coffee maker.jpg', 1), (2, 'Washing machine.jpg', 2), (3, 'Garden pump.jpg', 3);
INSERT INTO Macro_Appliance_Object (ApplianceID, TypeID, ObjectID, OrderID, Remark, SubNetID, DeviceID,
  CommandTypeID, FirstParameter, SecondParameter, ThirdParameter, DelayMS) VALUES
  (1, 1, 1, 1, 'Coffee maker on', 1, 60, 2, 1, 1, 0, 0),
  (1, 0, 1, 1, 'Coffee maker off', 1, 60, 2, 1, 0, 0, 0),
  (2, 1, 1, 1, 'Washing machine on', 1, 60, 2, 2, 1, 0, 0),
  (2, 0, 1, 1, 'Washing machine off', 1, 60, 2, 2, 0, 0, 0),
  (3, 1, 1, 1, 'Garden pump on', 1, 60, 2, 3, 1, 0, 0),
  (3, 0, 1, 1, 'Garden pump off', 1, 60, 2, 3, 0, 0, 0);
INSERT INTO Macro_Appliance_Schedule (ID, ApplianceID, YearOfStart, MonthOfStart, DayOfStart, HourOfStart,
  MinuteOfStart, YearOfEnd, MonthOfEnd, DayOfEnd, HourOfEnd, MinuteOfEnd, Enabled, StartStatus, EndStatus)
SELECT 1, 3, CAST(strftime('%Y', T) AS INTEGER), CAST(strftime('%m', T) AS INTEGER),
  CAST(strftime('%d', T) AS INTEGER), 7, 0, CAST(strftime('%Y', T) AS INTEGER),
  CAST(strftime('%m', T) AS INTEGER), CAST(strftime('%d', T) AS INTEGER), 7, 30, 1, 0, 0
FROM (SELECT date('now', 'localtime', '+1 day') AS T);
-- The living room's sensors: its garden window on the dry-contact sensor 1/52
-- (contact 1, normally open), motion and the terrace door on the four-input
-- sensor 1/51 (inputs 1 and 2). The window's alarm writes a memo line.
INSERT INTO System_Of_Room (RoomID, SystemID) VALUES (1, 21);
INSERT INTO Address_Sensor_Of_Room (RoomID, ID, SubNetID, DeviceID, ContactNo, NC, OrderID, EnabledMsgAlarm,
  EnabledSaveAlarmLogToDB, EnabledVOLAlarm, SensorTypeID) VALUES
  (1, 1, 1, 52, 1, 0, 1, 1, 0, 0, 0),
  (1, 2, 1, 51, 1, 0, 2, 0, 0, 0, 1),
  (1, 3, 1, 51, 2, 0, 3, 0, 0, 0, 1);
-- The living room's TV, DVD player, fans (5), music (7) and water heater (20).
INSERT INTO System_Of_Room (RoomID, SystemID) VALUES (1, 2), (1, 3), (1, 5), (1, 7), (1, 20);

-- Remote buttons: type 9 sends a code (p1) to a module. ON and OFF go to the
-- power sensor in front of the set (codes 1 and 2), the rest to the emitter.
INSERT INTO Address_TV_Of_Room (RoomID, TVButtonsID, ObjectID, OrderID, Remark, SubNetID, DeviceID,
  CommandTypeID, FirstParameter, SecondParameter, ThirdParameter, DelayMS) VALUES
  (1, 1, 1, 1, 'TV on', 1, 62, 9, 1, 1, 0, 0),
  (1, 2, 1, 1, 'TV off', 1, 62, 9, 2, 1, 0, 0),
  (1, 3, 1, 1, 'Mute', 1, 70, 9, 3, 1, 0, 0),
  (1, 4, 1, 1, 'Channel 1', 1, 70, 9, 11, 1, 0, 0),
  (1, 5, 1, 1, 'Channel 2', 1, 70, 9, 12, 1, 0, 0),
  (1, 6, 1, 1, 'Channel 3', 1, 70, 9, 13, 1, 0, 0),
  (1, 13, 1, 1, 'AV', 1, 70, 9, 20, 1, 0, 0),
  (1, 13, 2, 2, 'AV confirm', 1, 70, 9, 18, 1, 0, 300),
  (1, 16, 1, 1, 'Up', 1, 70, 9, 16, 1, 0, 0),
  (1, 18, 1, 1, 'OK', 1, 70, 9, 18, 1, 0, 0),
  (1, 20, 1, 1, 'Down', 1, 70, 9, 19, 1, 0, 0);
INSERT INTO Address_DVD_Of_Room (RoomID, ButtonsID, ObjectID, OrderID, Remark, SubNetID, DeviceID,
  CommandTypeID, FirstParameter, SecondParameter, ThirdParameter, DelayMS) VALUES
  (1, 1, 1, 1, 'DVD on', 1, 63, 9, 1, 1, 0, 0),
  (1, 2, 1, 1, 'DVD off', 1, 63, 9, 2, 1, 0, 0),
  (1, 7, 1, 1, 'Pause', 1, 70, 9, 37, 1, 0, 0),
  (1, 9, 1, 1, 'Play', 1, 70, 9, 39, 1, 0, 0),
  (1, 12, 1, 1, 'Stop', 1, 70, 9, 42, 1, 0, 0);
INSERT INTO Address_TV_Enable_of_Reading_Power_Status (RoomID, Enabled) VALUES (1, 1);
INSERT INTO Address_DVD_Enable_of_Reading_Power_Status (RoomID, Enabled) VALUES (1, 1);

INSERT INTO Address_WaterHeater_Of_Room (RoomID, SubNetID, DeviceID, Channel) VALUES (1, 1, 14, 1);

-- Two fans on the relay module's channels 2 and 3 (type 4: channel, level).
INSERT INTO Address_OtherOnOffDevices_Of_Room (RoomID, SystemID, ID, OrderID) VALUES (1, 5, 1, 1), (1, 5, 2, 2);
INSERT INTO OnOffDevice_Object_ON (RoomID, SystemID, ID, ObjectID, OrderID, Remark, SubNetID, DeviceID,
  CommandTypeID, FirstParameter, SecondParameter, ThirdParameter, DelayMS) VALUES
  (1, 5, 1, 1, 1, 'Ceiling fan', 1, 14, 4, 2, 100, 0, 0),
  (1, 5, 2, 1, 1, 'Desk fan', 1, 14, 4, 3, 100, 0, 0);
INSERT INTO OnOffDevice_Object_Off (RoomID, SystemID, ID, ObjectID, OrderID, Remark, SubNetID, DeviceID,
  CommandTypeID, FirstParameter, SecondParameter, ThirdParameter, DelayMS) VALUES
  (1, 5, 1, 1, 1, 'Ceiling fan', 1, 14, 4, 2, 0, 0, 0),
  (1, 5, 2, 1, 1, 'Desk fan', 1, 14, 4, 3, 0, 0, 0);

-- Music: four sources; the living room's rows go to the music matrix
-- (type 9: p1 the code, p2 the zone).
INSERT INTO Define_Source_of_music (SourceID) VALUES (1), (2), (3), (4);
INSERT INTO Address_Music_source_of_room (RoomID, TypeID, ObjectID, OrderID, Remark, SubNetID, DeviceID,
  CommandTypeID, FirstParameter, SecondParameter, ThirdParameter) VALUES
  (1, 1, 1, 1, 'Radio', 1, 70, 9, 101, 1, 0),
  (1, 2, 1, 1, 'CD player', 1, 70, 9, 102, 1, 0),
  (1, 3, 1, 1, 'Media server', 1, 70, 9, 103, 1, 0),
  (1, 4, 1, 1, 'Aux', 1, 70, 9, 104, 1, 0);
INSERT INTO Address_Music_VOL_Of_Room (RoomID, TypeID, ObjectID, OrderID, Remark, SubNetID, DeviceID,
  CommandTypeID, FirstParameter, SecondParameter, ThirdParameter) VALUES
  (1, 1, 1, 1, 'Volume up', 1, 70, 9, 111, 1, 0),
  (1, 2, 1, 1, 'Volume down', 1, 70, 9, 112, 1, 0),
  (1, 3, 1, 1, 'Volume max', 1, 70, 9, 113, 1, 0),
  (1, 4, 1, 1, 'Volume 45%', 1, 70, 9, 114, 1, 0),
  (1, 7, 1, 1, 'Volume off', 1, 70, 9, 117, 1, 0);
INSERT INTO Address_Music_PlayControl_of_Room (RoomID, TypeID, ObjectID, OrderID, Remark, SubNetID, DeviceID,
  CommandTypeID, FirstParameter, SecondParameter, ThirdParameter) VALUES
  (1, 1, 1, 1, 'Previous', 1, 70, 9, 121, 1, 0),
  (1, 2, 1, 1, 'Next', 1, 70, 9, 122, 1, 0),
  (1, 3, 1, 1, 'Play/pause', 1, 70, 9, 123, 1, 0);
-- The security module 1/65. The upgrade seeds the security modes with one row
-- each (type 11 sets the module's mode, type 12 raises an alarm); their rows
-- go to the module, and leaving the house ("Away") also switches every light
-- of both dimmers off (type 6: all channels). The security PIN is an
-- installation setting: scripts/run-demo.sh gives it to tessaro-mkdb.
UPDATE Macro_Security_Address SET SubnetID = 1, DeviceID = 65;
UPDATE Macro_Security_Object_New SET SubNetID = 1, DeviceID = 65;
INSERT INTO Macro_Security_Object_New (ModeID, ObjectID, OrderID, Remark, SubNetID, DeviceID, CommandTypeID,
  FirstParameter, SecondParameter, ThirdParameter, DelayMS) VALUES
  (2, 2, 2, 'Lights off', 1, 12, 6, 0, 0, 0, 0),
  (2, 3, 3, 'Lights off', 1, 13, 6, 0, 0, 0, 0);
-- The multi-zone player's zones and the player serving each; zone 1 is the
-- one the audio page opens on.
INSERT INTO Macro_Music_Zone_Define (ZoneID, Remark, DefaultZone) VALUES (1, 'Living room', 1), (2, 'Bedroom', 0);
INSERT INTO Melvane_Address (ZoneID, SubNetID, DeviceID) VALUES (1, 1, 90), (2, 1, 91);
-- The electricity meter 1/66 (the simulator reads 8100 kWh), with about ten
-- weeks of daily and fourteen months of monthly readings before today (some
-- 9.7 kWh a day); the tariff is the one the upgrade seeds.
UPDATE Electricity_Meter_Address SET SubnetID = 1, DeviceID = 66, IsExist = 1, AlarmCurrent = 100;
WITH RECURSIVE back(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM back WHERE n < 70)
INSERT INTO Electricity_Meter_Daily (YearNo, MonthNo, DayNo, ToalActiveDegree)
  SELECT CAST(strftime('%Y', day) AS INTEGER), CAST(strftime('%m', day) AS INTEGER),
         CAST(strftime('%d', day) AS INTEGER), round(8090 - (n - 1) * 9.7 - n % 3, 1)
  FROM (SELECT n, date('now', 'localtime', '-' || n || ' days') AS day FROM back);
WITH RECURSIVE back(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM back WHERE k < 14)
INSERT INTO Electricity_Meter_Month (YearNo, MonthNo, ToalActiveDegree)
  SELECT CAST(strftime('%Y', last) AS INTEGER), CAST(strftime('%m', last) AS INTEGER),
         round(8090 - (julianday(date('now', 'localtime')) - julianday(last) - 1) * 9.7, 1)
  FROM (SELECT date('now', 'localtime', 'start of month', '-' || (k - 1) || ' months', '-1 day') AS last
        FROM back);

-- Cameras (names in names.ini): three local ones, the third with only its
-- address, and one internet camera; their pages are served on 127.0.0.1:8090
-- by scripts/run-demo.sh from assets/demo/cameras.
INSERT INTO Camera (ID, LocationTypeID, CameraURL, RemoteIPAddr) VALUES
  (1, 1, 'http://127.0.0.1:8090/front-door.html', ''),
  (2, 1, 'http://127.0.0.1:8090/garden.html', ''),
  (3, 1, '', '127.0.0.1:8090/garage.html'),
  (4, 0, 'http://127.0.0.1:8090/street.html', '');

-- Two voice messages (scripts/run-demo.sh writes their files), one played.
INSERT INTO Message (Datetime, Status, VOLFileName) VALUES
  (datetime('now', 'localtime', '-1 day', '-3 hours'), 1, 'Welcome home.wav'),
  (datetime('now', 'localtime', '-2 hours'), 2, 'Groceries.wav');

-- Moods: the living room's and the bedroom's recorded states (rows in
-- OrderID = ObjectID order, no delays; type 10 sets an AC item: p1 3 power).
-- "Relax" also brings the living room's NUVO zone 1 back to source 2,
-- playing, at volume 25 (0 loudest .. 79 quietest). The NUVO system sits
-- behind the RS232 gateway 1/75: type 9 rows send it a code (p1) - 150 zone
-- status, 151 status of source p2, 152 play/pause, 153 volume up, 154 down,
-- 160 + n source n.
INSERT INTO Mood (RoomID, MoodID, MoodName, IsRecordMood, OrderID) VALUES
  (1, 1, 'Relax', 1, 1), (1, 2, 'Reading', 1, 2), (1, 3, 'Movie night', 1, 3),
  (3, 1, 'Wake up', 1, 1), (3, 2, 'Sleep', 1, 2);
INSERT INTO Mood_Commands (RoomID, MoodID, ObjectID, OrderID, Remark, SubNetID, DeviceID, CommandTypeID,
  FirstParameter, SecondParameter, ThirdParameter, DelayMS) VALUES
  (1, 1, 1, 1, '', 1, 12, 4, 1, 40, 0, 0),
  (1, 1, 2, 2, '', 1, 12, 4, 2, 60, 0, 0),
  (1, 1, 3, 3, '', 1, 12, 4, 3, 0, 0, 0),
  (1, 1, 4, 4, '', 1, 40, 10, 3, 1, 0, 0),
  (1, 2, 1, 1, '', 1, 12, 4, 1, 0, 0, 0),
  (1, 2, 2, 2, '', 1, 12, 4, 2, 30, 0, 0),
  (1, 2, 3, 3, '', 1, 12, 4, 3, 100, 0, 0),
  (1, 3, 1, 1, '', 1, 12, 4, 1, 0, 0, 0),
  (1, 3, 2, 2, '', 1, 12, 4, 2, 10, 0, 0),
  (1, 3, 3, 3, '', 1, 12, 4, 3, 0, 0, 0),
  (1, 3, 4, 4, '', 1, 30, 7, 1, 2, 0, 0),
  (3, 1, 1, 1, '', 1, 13, 4, 1, 100, 0, 0),
  (3, 1, 2, 2, '', 1, 30, 7, 2, 1, 0, 0),
  (3, 2, 1, 1, '', 1, 13, 4, 1, 0, 0, 0),
  (3, 2, 2, 2, '', 1, 13, 4, 2, 0, 0, 0),
  (3, 2, 3, 3, '', 1, 30, 7, 2, 2, 0, 0);
INSERT INTO Mood_Music_Record (RoomID, MoodID, ZoneID, ZonePowerStatus, SourceID, VOL, PlayStatus) VALUES
  (1, 1, 1, 1, 2, 25, 2);
INSERT INTO Address_Music_Using_ZoneID_Of_NUVO (RoomID, UsingZoneID) VALUES (1, 1);
INSERT INTO Macro_Music_Read_Zone_Status (ZoneID, ObjectID, OrderID, SubNetID, DeviceID, CommandTypeID,
  FirstParameter, SecondParameter) VALUES (1, 1, 1, 1, 75, 9, 150, 0);
INSERT INTO Macro_Music_Read_Source_Status (SourceID, ObjectID, OrderID, SubNetID, DeviceID, CommandTypeID,
  FirstParameter, SecondParameter) VALUES (1, 1, 1, 1, 75, 9, 151, 1), (2, 1, 1, 1, 75, 9, 151, 2),
  (3, 1, 1, 1, 75, 9, 151, 3);
INSERT INTO Macro_Music_Zone_Source (ZoneID, TypeID, ObjectID, OrderID, SubNetID, DeviceID, CommandTypeID,
  FirstParameter, SecondParameter) VALUES (1, 1, 1, 1, 1, 75, 9, 161, 0), (1, 2, 1, 1, 1, 75, 9, 162, 0),
  (1, 3, 1, 1, 1, 75, 9, 163, 0);
INSERT INTO Macro_Music_Play_Control (ZoneID, TypeID, ObjectID, OrderID, SubNetID, DeviceID, CommandTypeID,
  FirstParameter, SecondParameter) VALUES (1, 3, 1, 1, 1, 75, 9, 152, 0);
INSERT INTO Macro_Music_Zone_Volume (ZoneID, TypeID, ObjectID, OrderID, SubNetID, DeviceID, CommandTypeID,
  FirstParameter, SecondParameter) VALUES (1, 1, 1, 1, 1, 75, 9, 153, 0), (1, 2, 1, 1, 1, 75, 9, 154, 0);

-- Info pages. Reminders for today and the next days; two notices beside the
-- one every panel gets; the community links and the weather feeds point only
-- at pages served on 127.0.0.1:8091 by scripts/run-demo.sh from
-- assets/demo/info (the outside sites of a new database are taken out); a
-- few requests. The photos are drawn into Photos/ by tessaro-demo-pictures.
INSERT INTO Reminder (ID, ReminderName, DueDate, DueHour, DueMinute, Remark, VOLFileID, Status) VALUES
  (1, 'Dentist', date('now', 'localtime', '+1 day'), 9, 30, 'Bring the insurance card', 1, 0),
  (2, 'Call the plumber', date('now', 'localtime'), 17, 5, 'Kitchen tap', 1, 0),
  (3, 'Recycling out', date('now', 'localtime', '+3 days'), 7, 0, '', 1, 0),
  (4, 'Parents'' evening', date('now', 'localtime', '-2 days'), 18, 45, 'School hall', 1, 0);
UPDATE PhotoTimerInterval SET PhotoTimerInterval = 4000;
INSERT INTO Community_Notice (ID, Subject, CreatedDate, Content, Status) VALUES
  (2, 'Water off on Thursday', datetime('now', 'localtime', '-1 day'),
   'The water supply is off on Thursday from 9:00 to 12:00 for works on the main pipe.
Please keep some water ready.', 1),
  (3, 'Garden party', datetime('now', 'localtime', '-3 hours'),
   'All residents are welcome to the garden party in the courtyard on Saturday from 16:00.', 0);
DELETE FROM Community_News;
DELETE FROM Community_Bills;
DELETE FROM Community_Shopping;
DELETE FROM Community_RentAndLease;
DELETE FROM Community_LostAndFound;
DELETE FROM Community_SocialNetworking;
DELETE FROM Community_OnlineTV;
DELETE FROM Community_FoodOrder;
DELETE FROM Community_Weather;
INSERT INTO Community_News (Remark, URL, OrderID) VALUES
  ('Building news', 'http://127.0.0.1:8091/news.html', 1), ('Market', 'http://127.0.0.1:8091/market.html', 2);
INSERT INTO Community_Bills (Remark, URL, OrderID) VALUES ('My bills', 'http://127.0.0.1:8091/bills.html', 1);
INSERT INTO Community_Shopping (Remark, URL, OrderID) VALUES ('Market', 'http://127.0.0.1:8091/market.html', 1);
INSERT INTO Community_RentAndLease (Remark, URL, OrderID) VALUES ('Notices', 'http://127.0.0.1:8091/news.html', 1);
INSERT INTO Community_LostAndFound (Remark, URL, OrderID) VALUES ('Market', 'http://127.0.0.1:8091/market.html', 1);
INSERT INTO Community_SocialNetworking (Remark, URL, OrderID) VALUES ('Neighbours', 'http://127.0.0.1:8091/news.html', 1);
INSERT INTO Community_OnlineTV (Remark, URL, OrderID) VALUES ('Demo channel', 'http://127.0.0.1:9/demo', 1);
INSERT INTO Community_FoodOrder (Remark, URL, OrderID) VALUES ('Cafe', 'http://127.0.0.1:8091/menu.html', 1);
INSERT INTO Community_Weather (Remark, URL, OrderID) VALUES
  ('Demo city', 'http://127.0.0.1:8091/weather-city.xml', 1), ('Coast', 'http://127.0.0.1:8091/weather-coast.xml', 2);
INSERT INTO Community_Service_Log_Of_Request (ServiceID, RequestTime, StatusID, Remark) VALUES
  (2, datetime('now', 'localtime', '-2 days'), 2, 'Done on Tuesday'),
  (1, datetime('now', 'localtime', '-1 hour'), 3, '');
INSERT INTO Community_Reservation_Log_of_Request (ServiceID, RequestTime, StatusID, Remark) VALUES
  (3, datetime('now', 'localtime', '-5 hours'), 3, 'Court 2, 18:00');
-- The settings: the installer's notes on the lighting macro's rows.
UPDATE Macro_Lighting_Object SET Remark = 'Dimmer ' || DeviceID || ' ch ' || FirstParameter;
-- The general music page (music system 1) drives the same NUVO system: all
-- on / all off switch its zone (155 on, 156 off), Max and Off set the
-- volume (other codes: the gateway reports the zone and its source), and
-- the previous / next buttons step the source's songs.
INSERT INTO Macro_Music_AllonOff (TypeID, ObjectID, OrderID, SubNetID, DeviceID, CommandTypeID, FirstParameter,
  SecondParameter) VALUES (1, 1, 1, 1, 75, 9, 155, 0), (0, 1, 1, 1, 75, 9, 156, 0);
INSERT INTO Macro_Music_Zone_Volume (ZoneID, TypeID, ObjectID, OrderID, SubNetID, DeviceID, CommandTypeID,
  FirstParameter, SecondParameter) VALUES (1, 3, 1, 1, 1, 75, 9, 157, 0), (1, 4, 1, 1, 1, 75, 9, 158, 0),
  (1, 7, 1, 1, 1, 75, 9, 159, 0);
INSERT INTO Macro_Music_Play_Control (ZoneID, TypeID, ObjectID, OrderID, SubNetID, DeviceID, CommandTypeID,
  FirstParameter, SecondParameter) VALUES (1, 1, 1, 1, 1, 75, 9, 170, 0), (1, 2, 1, 1, 1, 75, 9, 171, 0);

-- The device settings: the living room's four-input sensor inputs (1/51)
-- under their own kind (29) on the device configuration page.
INSERT INTO System_Of_Room (RoomID, SystemID) VALUES (1, 29);

COMMIT;
