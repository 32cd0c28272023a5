-- The demo house: four rooms with lights, scenes, curtains, an AC panel and
-- sensors, all answered by the simulated devices that scripts/run-demo.sh
-- starts on loopback (subnet 1):
--   1/12 dimmer, 4 channels     living room lights 1-3, kitchen light 4
--   1/13 dimmer, 4 channels     bedroom lights 1-2, study lights 3-4
--   1/20 scene module           the living room's "Cinema" scene
--   1/30 curtain module, 2      living room and bedroom curtains
--   1/40 AC wall panel          living room
--   1/50 dry-contact sensor, 4  kitchen and bedroom sensors
--   1/60, 1/61 multi-zone player  music zones 1 (living room) and 2 (bedroom)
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

-- The multi-zone player's zones and the player serving each; zone 1 is the
-- one the audio page opens on.
INSERT INTO Macro_Music_Zone_Define (ZoneID, Remark, DefaultZone) VALUES (1, 'Living room', 1), (2, 'Bedroom', 0);
INSERT INTO Melvane_Address (ZoneID, SubNetID, DeviceID) VALUES (1, 1, 60), (2, 1, 61);

COMMIT;
