-- Media database (Database/Video/Video.db) as an installation ships it. The
-- upgrade adds the music and online-TV tables, the file format lists and two
-- columns of Video_Info.

CREATE TABLE Video_Category_def (ID INTEGER PRIMARY KEY, Remark VARCHAR(50) COLLATE NOCASE NOT NULL,
  LayerID INTEGER DEFAULT 0 NOT NULL);

CREATE TABLE Video_Category_RS (ParentID INTEGER NOT NULL, CategoryID INTEGER NOT NULL,
  PRIMARY KEY (ParentID, CategoryID));

CREATE TABLE Video_Info (VideoID INTEGER PRIMARY KEY, CategoryID INTEGER DEFAULT 0,
  VideoName TEXT COLLATE NOCASE, StartLetter VARCHAR(1) COLLATE NOCASE, VideoNetPath TEXT COLLATE NOCASE,
  StartName1 TEXT COLLATE NOCASE, StartName2 TEXT COLLATE NOCASE, StartName3 TEXT COLLATE NOCASE,
  Director TEXT COLLATE NOCASE, VideoTime TEXT COLLATE NOCASE, Rating TEXT COLLATE NOCASE,
  Awards TEXT COLLATE NOCASE, Recommended TEXT COLLATE NOCASE, Favorites1 TEXT COLLATE NOCASE,
  Favorites2 TEXT COLLATE NOCASE, Favorites3 TEXT COLLATE NOCASE, SubTitle TEXT COLLATE NOCASE,
  Tagline TEXT COLLATE NOCASE, BriefStory TEXT COLLATE NOCASE, ResolutionID INTEGER DEFAULT -1,
  SurroundID INTEGER DEFAULT -1, VideoLanguageID INTEGER DEFAULT 0, Ripped INTEGER DEFAULT 0,
  PicNetPath TEXT COLLATE NOCASE);

-- Video clients that receive send-outs; lists are read in OrderID order.
CREATE TABLE Video_TargetMachine (ID INTEGER PRIMARY KEY AUTOINCREMENT, IP TEXT COLLATE NOCASE,
  Remark TEXT COLLATE NOCASE, subnetID INTEGER DEFAULT 0, deviceID INTEGER DEFAULT 0, OrderID INTEGER DEFAULT 0);

-- Start letters, paged six to a page by ID (IDs 1-30).
CREATE TABLE Letter_def (ID INTEGER PRIMARY KEY, Letter VARCHAR(1) COLLATE NOCASE);
INSERT INTO Letter_def (ID, Letter) VALUES (1, 'A'), (2, 'B'), (3, 'C'), (4, 'D'), (5, 'E'), (6, 'F'), (7, 'G'),
  (8, 'H'), (9, 'I'), (10, 'J'), (11, 'K'), (12, 'L'), (13, 'M'), (14, 'N'), (15, 'O'), (16, 'P'), (17, 'Q'),
  (18, 'R'), (19, 'S'), (20, 'T'), (21, 'U'), (22, 'V'), (23, 'W'), (24, 'X'), (25, 'Y'), (26, 'Z'),
  (27, '0'), (28, '1'), (29, '2'), (30, '3');

CREATE TABLE Resolution_def (ID INTEGER PRIMARY KEY, Remark TEXT COLLATE NOCASE);
INSERT INTO Resolution_def (ID, Remark) VALUES (1, 'SD 480'), (2, 'SD 576'), (3, 'HD 720'), (4, 'HD 1080');

CREATE TABLE Surround_def (ID INTEGER PRIMARY KEY, Remark TEXT COLLATE NOCASE);
INSERT INTO Surround_def (ID, Remark) VALUES (1, 'Stereo'), (2, 'Dolby Digital 5.1'), (3, 'DTS 5.1'),
  (4, 'Dolby Digital 7.1');
