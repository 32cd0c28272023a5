-- The demo house's media library (Database/Video/Video.db after the
-- upgrade): a few video folders with videos whose covers lie under the demo
-- root's Video/pic, online-TV channels on loopback, and the demo's video
-- client Vidalko (subnet 1, device 80, at 127.0.0.20) as a target machine.
-- scripts/run-demo.sh makes a clip for each video where its share path
-- points and a stream for each channel, which it serves on 127.0.0.1:8092.
-- The share's folders are the library's (\\demo\videos\Movies\Drama\...),
-- so that importing the share into the library's top files nothing twice.
BEGIN TRANSACTION;
INSERT INTO Video_Category_def (ID, Remark, LayerID) VALUES (1, 'Movies', 1), (2, 'Drama', 2), (3, 'Comedy', 2),
  (4, 'Documentaries', 1), (5, 'Kids', 1);
INSERT INTO Video_Category_RS (ParentID, CategoryID) VALUES (0, 1), (1, 2), (1, 3), (0, 4), (0, 5),
  (2, 0), (3, 0), (4, 0), (5, 0);
INSERT INTO Video_Info (VideoID, CategoryID, VideoName, StartLetter, VideoNetPath, TypeID, Director, VideoTime,
  Rating, BriefStory, ResolutionID, SurroundID, VideoLanguageID, Ripped, PicNetPath, PicNameOfInfo) VALUES
  (1, 2, 'Demo clip', 'D', '\\demo\videos\Movies\Drama\Demo clip.mp4', 0, 'Test Pattern', '0:10', 'G',
   'Ten seconds of colour bars and a tone.', 3, 1, 1, 1, 'demo-clip.jpg', NULL),
  (2, 2, 'Harbour Lights', 'H', '\\demo\videos\Movies\Drama\Harbour Lights.mkv', 0, 'A. Mariner', '1:42', 'PG',
   'A lighthouse keeper and the last ferry.', 4, 2, 1, 0, 'harbour-lights.jpg', NULL),
  (3, 3, 'The Long Weekend', 'T', '\\demo\videos\Movies\Comedy\The Long Weekend.mp4', 0, 'B. Holiday', '1:35', 'PG',
   'Three days, one tent, too many cousins.', 3, 1, 1, 0, 'long-weekend.jpg', NULL),
  (4, 4, 'Ocean Life', 'O', '\\demo\videos\Documentaries\Ocean Life.mkv', 0, 'C. Diver', '0:52', 'G',
   'From the reef to the deep.', 4, 3, 1, 1, 'ocean-life.jpg', NULL),
  (5, 5, 'Tiny Robots', 'T', '\\demo\videos\Kids\Tiny Robots.mp4', 0, 'D. Gear', '1:20', 'G',
   'Small machines, big plans.', 3, 1, 1, 0, 'tiny-robots.jpg', NULL);
UPDATE OnlineTV_Info SET URL = 'http://127.0.0.1:8092/' || ID || '.ts';
INSERT INTO OnlineTV_Category_def (ID, Remark, LayerID) VALUES (8, 'News', 2);
INSERT INTO OnlineTV_Category_RS (ParentID, CategoryID) VALUES (7, 8), (8, 0);
INSERT INTO OnlineTV_Info (ID, TVName, StartLetter, URL, CategoryID) VALUES
  (6, 'Demo channel', 'D', 'http://127.0.0.1:8092/6.ts', 8), (7, 'City News', 'C', 'http://127.0.0.1:8092/7.ts', 8);
INSERT INTO Video_TargetMachine (Remark, subnetID, deviceID, OrderID) VALUES ('Living room Vidalko', 1, 80, 1);
COMMIT;
