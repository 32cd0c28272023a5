-- The video client's database (config/DB.db). OnlineTVListNeeded is created
-- by the client itself when missing.

CREATE TABLE VideoListNeeded (VideoID INTEGER PRIMARY KEY, Status INTEGER DEFAULT 0);

-- Command lists run when the player's state changes (1 stopped, 2 paused, 3 playing).
CREATE TABLE CMD_of_control (PlayTypeID INTEGER DEFAULT 0, OrderID INTEGER DEFAULT 0, SubNetID INTEGER DEFAULT 0,
  DeviceID INTEGER DEFAULT 0, CommandTypeID INTEGER DEFAULT 3, FirstParameter INTEGER DEFAULT 0,
  SecondParameter INTEGER DEFAULT 0, ThirdParameter INTEGER DEFAULT 0, DelaySecond INTEGER DEFAULT 0);
