// The media library's tables on a temporary database: folders by ID with
// their levels and their one-transaction delete, names with quotes and
// wildcards, the trees, videos, channels and video clients.
#include "media/video/library_store.h"

#include "tests/support/harness.h"

#include <QSqlQuery>

namespace media {
// Compares all four fields so that EXPECT_EQ can compare the vector of machines read back later.
// It is declared in namespace media so that argument-dependent lookup finds it from inside gtest.
bool operator==(const TargetMachine& a, const TargetMachine& b) {
    return a.ID == b.ID && a.Remark == b.Remark && a.subnetID == b.subnetID && a.deviceID == b.deviceID;
}
} // namespace media

using namespace media;

namespace {

// Each test runs on a freshly opened, upgraded media database. Its seeded rows are relied on
// below: Online TV folder 7 and the channels with IDs 2 to 5. The helpers render rows as "a|b|c"
// strings so that whole tables can be compared in one expectation.
class LibraryStore : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases(Schema::Upgraded);
        db = MediaDb();
    }
    // Streams the typed name into the failure message when the add is refused. It still returns
    // whatever ID the outcome carries, so a later expectation fails instead of the test stopping.
    int Add(Kind kind, int parent, const QString& name) {
        const FolderOutcome out = AddFolder(db, kind, parent, name);
        EXPECT_EQ(out.Result, FolderResult::Done) << name.toStdString();
        return out.ID;
    }
    // The new VideoID is computed inside the insert as max+1, with coalesce giving 1 on an empty
    // table. The path is a share path built from the name. The marker call makes the folder list
    // its items in the tree. The last row ordered by VideoID is the one just inserted, because its
    // ID is the largest.
    int Video(int folder, const QString& name) {
        MediaSql("insert into Video_Info(VideoID,CategoryID,VideoName,VideoNetPath,StartLetter) values("
                 "(select coalesce(max(VideoID),0)+1 from Video_Info),?,?,?,?)",
                 {folder, name, QStringLiteral("\\\\nas\\v\\") + name + ".avi", StartLetterOf(name)});
        EnsureItemMarker(db, Kind::Video, folder);
        return MediaRows("Video_Info", {"VideoID"}, "VideoID").last().toInt();
    }
    QStringList Folders() const { return MediaRows("Video_Category_def", {"ID", "Remark", "LayerID"}, "ID"); }
    // A (0, x) pair hangs folder x under the root. A (x, 0) pair is the item marker that
    // EnsureItemMarker adds for folder x.
    QStringList Links() const {
        return MediaRows("Video_Category_RS", {"ParentID", "CategoryID"}, "ParentID,CategoryID");
    }
    QStringList Videos() const {
        return MediaRows("Video_Info", {"VideoID", "CategoryID", "VideoName"}, "VideoID");
    }
    QSqlDatabase db;
};

// The folder table starts empty, so Movies gets 0+1=1 and Drama 1+1=2. Deleting Drama frees the
// highest ID, so Comedy gets max(1)+1=2 again. LayerID is 1 for a folder under the root (parent 0)
// and 2 one level down.
TEST_F(LibraryStore, NewFolderTakesMaxPlusOneAndReusesAFreedTopID) {
    EXPECT_EQ(Add(Kind::Video, 0, "Movies"), 1);
    EXPECT_EQ(Add(Kind::Video, 1, "Drama"), 2);
    EXPECT_TRUE(DeleteFolder(db, Kind::Video, 2));
    EXPECT_EQ(Add(Kind::Video, 1, "Comedy"), 2);
    EXPECT_EQ(Folders(), QStringList({"1|Movies|1", "2|Comedy|2"}));
    EXPECT_EQ(Links(), QStringList({"0|1", "1|2"}));
}

// Each typed name is added twice on level 1. The second add is compared with the stored form,
// which drops apostrophes but keeps % and _ as ordinary characters.
TEST_F(LibraryStore, FolderNamesWithQuotesAndWildcardsAreStoredAndComparedAsTyped) {
    struct Case {
        const char* typed;
        const char* stored;
        FolderResult second; // adding the same typed name again on the same level
    };
    // A name of only spaces and a quote is stored as "" and refused as EmptyName on both tries. It
    // leaves no row, as the final table check shows.
    const Case cases[] = {
        {"kids' films", "kids films", FolderResult::NameInUse},
        {"x' or '1'='1", "x or 1=1", FolderResult::NameInUse},
        {"50%_off", "50%_off", FolderResult::NameInUse},
        {"a_c", "a_c", FolderResult::NameInUse},
        {"  '  ", "", FolderResult::EmptyName},
    };
    for (const Case& c : cases) {
        const FolderOutcome first = AddFolder(db, Kind::Video, 0, c.typed);
        EXPECT_EQ(first.Name, c.stored) << c.typed;
        EXPECT_EQ(AddFolder(db, Kind::Video, 0, c.typed).Result, c.second) << c.typed;
    }
    // Wildcards match nothing but themselves: "abc" is free beside "a_c", "50 off" beside "50%_off".
    EXPECT_EQ(AddFolder(db, Kind::Video, 0, "abc").Result, FolderResult::Done);
    EXPECT_EQ(AddFolder(db, Kind::Video, 0, "50 off").Result, FolderResult::Done);
    EXPECT_EQ(MediaRows("Video_Category_def", {"Remark"}, "ID"),
              QStringList({"kids films", "x or 1=1", "50%_off", "a_c", "abc", "50 off"}));
}

// Both "Action" folders under the root are on level 1. Adding "Action" under Action puts it on
// level 2, which is free. "action" under Other is also level 2, so it clashes, ignoring case,
// across parents.
TEST_F(LibraryStore, SameNameOnAnotherLevelIsAllowedOnTheSameLevelRefusedEvenUnderAnotherParent) {
    const int action = Add(Kind::Video, 0, "Action");
    const int other = Add(Kind::Video, 0, "Other");
    EXPECT_EQ(AddFolder(db, Kind::Video, action, "Action").Result, FolderResult::Done);
    EXPECT_EQ(AddFolder(db, Kind::Video, other, "action").Result, FolderResult::NameInUse);
    // Renaming keeps its own name, and may not take a sibling level's.
    EXPECT_EQ(RenameFolder(db, Kind::Video, other, "Other").Result, FolderResult::Done);
    EXPECT_EQ(RenameFolder(db, Kind::Video, other, "Action").Result, FolderResult::NameInUse);
    // No folder has ID 99, so rename reports NotFound rather than Done or NameInUse.
    EXPECT_EQ(RenameFolder(db, Kind::Video, 99, "Nothing").Result, FolderResult::NotFound);
}

// Each new ID becomes the next parent, so L1 to L4 fill levels 1 to 4 and L5 would be level 5.
// Online TV starts from seeded level 1, so T2 and T3 are levels 2 and 3 and T4 would be level 4.
TEST_F(LibraryStore, LevelsStopAtFourForVideosAndThreeForOnlineTV) {
    int parent = 0;
    for (const char* name : {"L1", "L2", "L3", "L4"})
        parent = Add(Kind::Video, parent, name);
    EXPECT_EQ(AddFolder(db, Kind::Video, parent, "L5").Result, FolderResult::TooDeep);
    int tv = 7; // the seeded "Online TV" on level 1
    for (const char* name : {"T2", "T3"})
        tv = Add(Kind::OnlineTV, tv, name);
    EXPECT_EQ(AddFolder(db, Kind::OnlineTV, tv, "T4").Result, FolderResult::TooDeep);
}

// The branch is Movies > Drama > Old, plus a same-named Drama elsewhere. Videos get IDs 1 to 4 in
// insertion order, so "k" keeps ID 4. CategoryIDs lists the branch root first, then its
// descendants.
TEST_F(LibraryStore, DeleteRemovesTheBranchByIDAndNothingElse) {
    const int movies = Add(Kind::Video, 0, "Movies");
    const int drama = Add(Kind::Video, movies, "Drama");
    const int old = Add(Kind::Video, drama, "Old");
    const int keep = Add(Kind::Video, 0, "Drama"); // the same name on level 1, outside the branch
    Video(movies, "m");
    Video(drama, "d");
    Video(old, "o");
    Video(keep, "k");
    EXPECT_EQ(CategoryIDs(db, Kind::Video, movies), std::vector<int>({movies, drama, old}));
    EXPECT_TRUE(DeleteFolder(db, Kind::Video, movies));
    EXPECT_EQ(Folders(), QStringList({QString("%1|Drama|1").arg(keep)}));
    // Only the kept folder's root link and its item marker from Video(keep) remain.
    EXPECT_EQ(Links(), QStringList({QString("0|%1").arg(keep), QString("%1|0").arg(keep)}));
    EXPECT_EQ(Videos(), QStringList({QString("4|%1|k").arg(keep)}));
    EXPECT_FALSE(DeleteFolder(db, Kind::Video, movies)); // gone: nothing to delete
}

// The trigger aborts deleting any link with ParentID<>0, which the branch's links have. The delete
// reports failure, and all three tables equal their snapshots. So the folder and video deletions
// that ran before it were undone with it.
TEST_F(LibraryStore, AFailingThirdStatementRollsTheWholeDeleteBack) {
    const int movies = Add(Kind::Video, 0, "Movies");
    const int drama = Add(Kind::Video, movies, "Drama");
    Video(drama, "d");
    const QStringList folders = Folders(), links = Links(), videos = Videos();
    // The third statement deletes the branch's links by parent: make it fail.
    MediaSql("create trigger refuse_links before delete on Video_Category_RS when old.ParentID<>0 "
             "begin select raise(abort,'refused'); end");
    EXPECT_FALSE(DeleteFolder(db, Kind::Video, movies));
    EXPECT_EQ(Folders(), folders);
    EXPECT_EQ(Links(), links);
    EXPECT_EQ(Videos(), videos);
}

// News > World > Asia uses all three Online TV levels. Deleting News removes the three folders,
// their links and the channel in Asia. Seeded folder 7, its links and seeded channels 2 to 5
// remain.
TEST_F(LibraryStore, OnlineTVBranchOfThreeLevelsGoesWithItsChannels) {
    const int news = Add(Kind::OnlineTV, 0, "News");
    const int world = Add(Kind::OnlineTV, news, "World");
    const int asia = Add(Kind::OnlineTV, world, "Asia");
    int id = 0;
    EXPECT_EQ(AddChannel(db, {0, "Asia One", "A", "http://127.0.0.1:9/a", asia}, &id), ItemResult::Saved);
    EXPECT_TRUE(DeleteFolder(db, Kind::OnlineTV, news));
    EXPECT_EQ(MediaRows("OnlineTV_Category_def", {"ID"}, "ID"), QStringList({"7"}));
    EXPECT_EQ(MediaRows("OnlineTV_Category_RS", {"ParentID", "CategoryID"}, "ParentID,CategoryID"),
              QStringList({"0|7", "7|0"}));
    EXPECT_EQ(MediaRows("OnlineTV_Info", {"ID"}, "ID"), QStringList({"2", "3", "4", "5"}));
}

// The rows are inserted directly, so no marker exists for Drama. Video 3 sits in category 0, and a
// (0,0) marker is added for the root, yet the root still shows only the Movies folder.
TEST_F(LibraryStore, TreeShowsItemsOnlyUnderMarkerRowsAndNeverAtTheRoot) {
    const int movies = Add(Kind::Video, 0, "Movies");
    const int drama = Add(Kind::Video, movies, "Drama");
    MediaSql(
        "insert into Video_Info(VideoID,CategoryID,VideoName) values(1,?,'Zulu'),(2,?,'alpha'),(3,0,'root')",
        {drama, drama});
    MediaSql("insert into Video_Category_RS(ParentID,CategoryID) values(0,0)");
    TreeNode tree = ReadTree(db, Kind::Video);
    ASSERT_EQ(tree.Children.size(), 1u);
    ASSERT_EQ(tree.Children[0].Children.size(), 1u);
    EXPECT_TRUE(tree.Children[0].Children[0].Children.empty()); // no marker yet: no items
    EXPECT_TRUE(EnsureItemMarker(db, Kind::Video, drama));
    tree = ReadTree(db, Kind::Video);
    const TreeNode& d = tree.Children[0].Children[0];
    // "alpha" sorts before "Zulu", which byte order would not do ('Z' < 'a'), so items are ordered
    // ignoring case. Their level is one below Drama's 2.
    ASSERT_EQ(d.Children.size(), 2u);
    EXPECT_EQ(d.Children[0].Name, "alpha");
    EXPECT_EQ(d.Children[0].Level, 3);
    EXPECT_TRUE(d.Children[0].Item);
    EXPECT_EQ(d.Children[1].ID, 1);
}

// The table is rebuilt without LayerID, and the links chain 0→3→2→1→4. ReadTree adds the column
// and fills each level by following the links from the root: Top 1, Mid 2, Deep 3, Four 4.
TEST_F(LibraryStore, AMissingLayerColumnIsAddedAndFilledFromTheLinks) {
    MediaSqlAll({"drop table Video_Category_def",
                 "create table Video_Category_def(ID INTEGER PRIMARY KEY, Remark TEXT NOT NULL)",
                 "insert into Video_Category_def(ID,Remark) values(1,'Deep'),(2,'Mid'),(3,'Top'),(4,'Four')",
                 "insert into Video_Category_RS(ParentID,CategoryID) values(3,2),(2,1),(0,3),(1,4)"});
    const TreeNode tree = ReadTree(db, Kind::Video);
    EXPECT_EQ(Folders(), QStringList({"1|Deep|3", "2|Mid|2", "3|Top|1", "4|Four|4"}));
    ASSERT_EQ(tree.Children.size(), 1u);
    EXPECT_EQ(tree.Children[0].Children[0].Children[0].Children[0].Name, "Four");
}

// Re-saving with its own name succeeds, because the name check leaves out the video's own row.
// "beta" matches Beta ignoring case. Drive-letter and Unix paths are refused, as is an upper-case
// "HTTP" scheme.
TEST_F(LibraryStore, VideoSaveRefusesAnotherVideosNameAndPathsNoClientCanPlay) {
    const int movies = Add(Kind::Video, 0, "Movies");
    const int a = Video(movies, "Alpha");
    Video(movies, "Beta");
    std::optional<media::Video> v = ReadVideo(db, a);
    ASSERT_TRUE(v);
    EXPECT_EQ(UpdateVideo(db, *v), ItemResult::Saved); // its own unchanged name
    v->VideoName = "beta";
    EXPECT_EQ(UpdateVideo(db, *v), ItemResult::NameInUse);
    v->VideoName = "";
    EXPECT_EQ(UpdateVideo(db, *v), ItemResult::EmptyName);
    v->VideoName = "Alpha 2";
    const std::pair<const char*, ItemResult> paths[] = {
        {"C:\\films\\a.avi", ItemResult::BadPath},
        {"/mnt/a.avi", ItemResult::BadPath},
        {"HTTP://x/a", ItemResult::BadPath},
        {"http://x/a", ItemResult::Saved},
        {"mms://x/a", ItemResult::Saved},
        {"\\\\nas\\v\\a.avi", ItemResult::Saved},
        // A share path travels in Latin-1: one with another character names
        // no file the client can open (names and addresses are not so tested).
        {"\\\\nas\\v\\Caf\u00e9 \u00bd.avi", ItemResult::Saved},
        {"\\\\nas\\v\\Snow\u2603man.mp4", ItemResult::BadPath},
        {"\\\\nas\\\u0424\\a.avi", ItemResult::BadPath},
        {"http://x/\u2603", ItemResult::Saved}};
    for (const auto& [path, result] : paths) {
        v->VideoNetPath = path;
        EXPECT_EQ(UpdateVideo(db, *v), result) << path;
    }
    // The apostrophe survives in Director, unlike in folder names. Negative and zero IDs are
    // stored as given.
    v->Director = "O'Brien";
    v->ResolutionID = -1;
    v->SurroundID = -1;
    v->VideoLanguageID = 0;
    EXPECT_EQ(UpdateVideo(db, *v), ItemResult::Saved);
    EXPECT_EQ(MediaRows("Video_Info",
                        {"VideoName", "Director", "ResolutionID", "SurroundID", "VideoLanguageID"}, "VideoID")
                  .first(),
              "Alpha 2|O'Brien|-1|-1|0");
}

// Each name is the file name without its extension. "Second" is already taken and is skipped. The
// snowman path cannot be sent and is listed. The local path is refused and ends the run, so
// late.avi is never added. A name starting with a digit gets StartLetter "A" here.
TEST_F(LibraryStore, AddingFilesSkipsNamesInUseAndPathsThatCannotTravelAndStopsAtALocalPath) {
    const int movies = Add(Kind::Video, 0, "Movies");
    const int other = Add(Kind::Video, 0, "Other");
    Video(other, "Second");
    const QString snowman = "\\\\nas\\v\\Snow\u2603man.mp4";
    const AddFilesOutcome out = AddVideoFiles(db, movies,
                                              {"\\\\nas\\v\\first.avi", "\\\\nas\\v\\Second.mkv", snowman,
                                               "\\\\nas\\v\\9th.avi", "/home/x.avi", "\\\\nas\\v\\late.avi"});
    EXPECT_EQ(out.Added, 2);
    EXPECT_EQ(out.Skipped, 1);
    EXPECT_EQ(out.CannotTravel, QStringList({snowman}));
    EXPECT_EQ(out.Refused, "/home/x.avi");
    EXPECT_EQ(MediaRows("Video_Info", {"VideoName", "StartLetter", "CategoryID"}, "VideoID"),
              QStringList({QString("Second|S|%1").arg(other), QString("first|F|%1").arg(movies),
                           QString("9th|A|%1").arg(movies)}));
    // At least one marker row (CategoryID 0) exists after the adds.
    EXPECT_TRUE(MediaRows("Video_Category_RS", {"CategoryID"}, {}).contains("0"));
}

// News sits on level 2 under seeded folder 7, and the new channel takes the next ID, 6. Quotes are
// kept in the name and the address. A name differing only in case is refused even in another
// folder.
TEST_F(LibraryStore, ChannelsAddTheirFolderMarkerAndKeepNamesUnique) {
    const int news = Add(Kind::OnlineTV, 7, "News");
    int id = 0;
    EXPECT_EQ(AddChannel(db, {0, "It's News", "I", "http://127.0.0.1:9/n'", news}, &id), ItemResult::Saved);
    EXPECT_EQ(id, 6);
    EXPECT_EQ(AddChannel(db, {0, "it's news", "I", "", 7}), ItemResult::NameInUse);
    EXPECT_EQ(AddChannel(db, {0, "", "I", "", 7}), ItemResult::EmptyName);
    const TreeNode tree = ReadTree(db, Kind::OnlineTV);
    const auto& online = tree.Children[0].Children; // the seeded channels, then News
    // The seeded channels are items, so the first non-item child of the first top folder is News.
    // That it lists the channel shows AddChannel added the folder's marker.
    const auto at = std::find_if(online.begin(), online.end(), [](const TreeNode& n) { return !n.Item; });
    ASSERT_NE(at, online.end());
    const TreeNode& newsNode = *at;
    ASSERT_EQ(newsNode.Children.size(), 1u);
    EXPECT_EQ(newsNode.Children[0].Name, "It's News");
    std::optional<Channel> c = ReadChannel(db, id);
    ASSERT_TRUE(c);
    c->TVName = "German"; // a seeded channel's name
    EXPECT_EQ(UpdateChannel(db, *c), ItemResult::NameInUse);
    c->TVName = "News 24";
    EXPECT_EQ(UpdateChannel(db, *c), ItemResult::Saved);
    EXPECT_TRUE(DeleteChannel(db, id));
    EXPECT_FALSE(ReadChannel(db, id));
}

// Subnet 0 and device 254 pass, while subnet 255, non-numbers and device -1 or empty fail. Passing
// a machine pointer fills it, replacing the apostrophe in the name with "_".
TEST_F(LibraryStore, TargetMachinesGoByRowNotByName) {
    struct Case {
        const char* name;
        const char* subnet;
        const char* device;
        TargetCheck result;
    };
    const Case cases[] = {
        {"Lounge", "0", "254", TargetCheck::Ok},        {" ", "1", "1", TargetCheck::EmptyName},
        {"Lounge", "255", "1", TargetCheck::BadSubnet}, {"Lounge", "x", "1", TargetCheck::BadSubnet},
        {"Lounge", "1", "-1", TargetCheck::BadDevice},  {"Lounge", "1", "", TargetCheck::BadDevice}};
    for (const Case& c : cases)
        EXPECT_EQ(CheckTargetMachine(c.name, c.subnet, c.device, nullptr), c.result)
            << c.name << c.subnet << c.device;
    TargetMachine m;
    ASSERT_EQ(CheckTargetMachine("Kid's room", "1", "80", &m), TargetCheck::Ok);
    EXPECT_EQ(m.Remark, "Kid_s room");
    const std::optional<int> first = InsertTargetMachine(db, m);
    // Inserting the same machine twice gives two rows with distinct IDs: nothing forces names to
    // be unique.
    const std::optional<int> second = InsertTargetMachine(db, m); // the same name twice
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    m.ID = *second;
    m.deviceID = 81;
    EXPECT_TRUE(UpdateTargetMachine(db, m));
    EXPECT_TRUE(DeleteTargetMachine(db, *first));
    EXPECT_EQ(ReadTargetMachines(db), std::vector<TargetMachine>({{*second, "Kid_s room", 1, 81}}));
    // OrderID is not set by the insert, so the remaining row keeps the column's default of 0.
    EXPECT_EQ(MediaRows("Video_TargetMachine", {"OrderID"}), QStringList({"0"})); // the column's default
}

// "0%" matches "100% Fun" but not "1000 Fun", so % is literal. "n_p" matches "Fun_Park" but not
// "FunXPark", so _ is literal and case is ignored. The total counts all matches, not just the rows
// returned.
TEST_F(LibraryStore, SearchTreatsWildcardsAsTextAndLimitsToTheGivenFolders) {
    const int a = Add(Kind::Video, 0, "A");
    const int b = Add(Kind::Video, 0, "B");
    Video(a, "100% Fun");
    Video(a, "1000 Fun");
    Video(b, "Fun_Park");
    Video(b, "FunXPark");
    EnsureLibraryIndexes(db);
    int total = 0;
    auto names = [](const std::vector<VideoRow>& rows) {
        QStringList out;
        for (const VideoRow& r : rows)
            out << r.VideoName;
        return out;
    };
    EXPECT_EQ(names(SearchVideos(db, "0%", {}, 0, 7, &total)), QStringList({"100% Fun"}));
    EXPECT_EQ(names(SearchVideos(db, "n_p", {}, 0, 7)), QStringList({"Fun_Park"}));
    EXPECT_EQ(names(SearchVideos(db, "fun", {b}, 0, 7, &total)), QStringList({"Fun_Park", "FunXPark"}));
    EXPECT_EQ(total, 2);
    // In name order the four are "100% Fun", "1000 Fun", "Fun_Park", "FunXPark", because '%' sorts
    // before '0'. Arguments 1 and 2 skip one row and return two.
    EXPECT_EQ(names(SearchVideos(db, "", {}, 1, 2, &total)), QStringList({"1000 Fun", "Fun_Park"}));
    EXPECT_EQ(total, 4);
}

} // namespace
