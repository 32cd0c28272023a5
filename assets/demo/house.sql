-- The demo house: four rooms with lights, scenes, curtains, an AC panel and
-- sensors, all answered by the simulated devices that scripts/run-demo.sh
-- starts on loopback (subnet 1):
--   1/12 dimmer, 4 channels     living room lights 1-3, kitchen light 4
--   1/13 dimmer, 4 channels     bedroom lights 1-2, study lights 3-4
--   1/20 scene module           the living room's "Cinema" scene
--   1/30 curtain module, 2      living room and bedroom curtains
--   1/40 AC wall panel          living room
--   1/50 dry-contact sensor, 4  kitchen and bedroom sensors
--   1/60 electricity meter      its readings and charts (meters menu)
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

-- The electricity meter 1/60 (the simulator reads 8100 kWh), with about ten
-- weeks of daily and fourteen months of monthly readings before today (some
-- 9.7 kWh a day); the tariff is the one the upgrade seeds.
UPDATE Electricity_Meter_Address SET SubnetID = 1, DeviceID = 60, IsExist = 1, AlarmCurrent = 100;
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

COMMIT;
