-- The music settings of a six-zone NUVO system behind an RS232 gateway (run
-- after music_tables.sql). Every command row triggers one of the gateway's
-- stored commands (command type 9, the command's number as first parameter):
-- per zone z a block of 30 numbers from (z - 1) * 30: the six sources (1-6),
-- the volume actions (7-11), previous, next and play/pause (13-15) and the
-- zone's status request (16); all zones on and off are 181 and 182, the six
-- sources' track-status requests 191-196. The address is written by the
-- NUVO defaults afterwards (the gateway's own).
INSERT INTO Macro_Music_NUVO (IsNUVO) VALUES (1);
INSERT INTO Macro_Music_Function_Enabled (ID, PriviousSong, NextSong, PlayAndPause) VALUES (1, 1, 1, 1);

INSERT INTO Macro_Music_Zone_Define (ZoneID, Remark, DefaultZone) VALUES
  (1, 'Zone 1', 1), (2, 'Zone 2', 0), (3, 'Zone 3', 0), (4, 'Zone 4', 0), (5, 'Zone 5', 0), (6, 'Zone 6', 0);
INSERT INTO Define_Source_of_music (SourceID) VALUES (1), (2), (3), (4), (5), (6);

INSERT INTO Macro_Music_Zone_Source (ZoneID, TypeID, ObjectID, OrderID, Remark, CommandTypeID, FirstParameter,
  SecondParameter, ThirdParameter, DelayMS)
  SELECT z.ZoneID, s.SourceID, 1, 1, 'Zone ' || z.ZoneID || ' source ' || s.SourceID, 9,
         (z.ZoneID - 1) * 30 + s.SourceID, 255, 0, 0
  FROM Macro_Music_Zone_Define z, Define_Source_of_music s;

-- Volume up, down, max, preset and off (5 and 6 are not used).
INSERT INTO Macro_Music_Zone_Volume (ZoneID, TypeID, ObjectID, OrderID, Remark, CommandTypeID, FirstParameter,
  SecondParameter, ThirdParameter, DelayMS)
  SELECT z.ZoneID, v.TypeID, 1, 1, 'Zone ' || z.ZoneID || ' volume ' || v.TypeID, 9,
         (z.ZoneID - 1) * 30 + v.Command, 255, 0, 0
  FROM Macro_Music_Zone_Define z,
       (SELECT 1 AS TypeID, 7 AS Command UNION ALL SELECT 2, 8 UNION ALL SELECT 3, 9 UNION ALL SELECT 4, 10
        UNION ALL SELECT 7, 11) v;

INSERT INTO Macro_Music_Play_Control (ZoneID, TypeID, ObjectID, OrderID, Remark, CommandTypeID, FirstParameter,
  SecondParameter, ThirdParameter, DelayMS)
  SELECT z.ZoneID, p.TypeID, 1, 1, 'Zone ' || z.ZoneID || ' play control ' || p.TypeID, 9,
         (z.ZoneID - 1) * 30 + 12 + p.TypeID, 255, 0, 0
  FROM Macro_Music_Zone_Define z,
       (SELECT 1 AS TypeID UNION ALL SELECT 2 UNION ALL SELECT 3) p;

INSERT INTO Macro_Music_Read_Zone_Status (ZoneID, ObjectID, OrderID, Remark, CommandTypeID, FirstParameter,
  SecondParameter, ThirdParameter, DelayMS)
  SELECT ZoneID, 1, 1, 'Zone ' || ZoneID || ' status', 9, (ZoneID - 1) * 30 + 16, 255, 0, 0
  FROM Macro_Music_Zone_Define;

INSERT INTO Macro_Music_Read_Source_Status (SourceID, ObjectID, OrderID, Remark, CommandTypeID, FirstParameter,
  SecondParameter, ThirdParameter, DelayMS)
  SELECT SourceID, 1, 1, 'Source ' || SourceID || ' track', 9, 190 + SourceID, 255, 0, 0
  FROM Define_Source_of_music;

INSERT INTO Macro_Music_AllonOff (TypeID, ObjectID, OrderID, Remark, CommandTypeID, FirstParameter,
  SecondParameter, ThirdParameter, DelayMS) VALUES
  (1, 1, 1, 'All zones on', 9, 181, 255, 0, 0), (0, 1, 1, 'All zones off', 9, 182, 255, 0, 0);
