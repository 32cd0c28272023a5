// The player page's lists on a full disk: a zone chosen (or the page opened)
// while the disk is full, or fills as the lists are read, shows the player's
// whole lists, leaves the zone's old playlist cache as it was and logs why;
// once there is room, choosing the zone again keeps the whole lists.
#include "player_page_fixture.h"

#include "audio/player/pages/melvane_zone_select.h"
#include "tests/support/full_disk.h"

#include <QDir>
#include <QFile>
#include <map>
#include <mutex>
#include <optional>

using namespace playertest;

namespace {

// When the disk fills.
enum class Fills {
    FromTheStart,
    AfterTheFirstBlock, // as the player is asked for the second block of categories
    AtTheSongs,         // as the player is asked for the songs of a category
};

struct FullDiskCase {
    const char* name;
    bool opening;  // the page opens on the zone; else the zone is chosen on the page
    bool oldCache; // the zone has a cache from before
    Fills fills;
};

std::ostream& operator<<(std::ostream& os, const FullDiskCase& c) {
    return os << c.name;
}

// The warnings logged while it lives, as "category: text".
class LoggedWarnings {
  public:
    LoggedWarnings() {
        {
            std::lock_guard lock(mutex_);
            current_ = this;
        }
        old_ = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                std::lock_guard lock(mutex_);
                if ((type == QtWarningMsg || type == QtCriticalMsg) && current_)
                    current_->lines_ << QString::fromLatin1(context.category ? context.category : "") +
                                            QStringLiteral(": ") + text;
            });
    }
    ~LoggedWarnings() {
        qInstallMessageHandler(old_);
        std::lock_guard lock(mutex_);
        current_ = nullptr;
    }
    LoggedWarnings(const LoggedWarnings&) = delete;
    LoggedWarnings& operator=(const LoggedWarnings&) = delete;
    QStringList Of(const QString& category) const {
        std::lock_guard lock(mutex_);
        return lines_.filter(category + QStringLiteral(": "));
    }

  private:
    static inline std::mutex mutex_;
    static inline LoggedWarnings* current_ = nullptr;
    QtMessageHandler old_ = nullptr;
    QStringList lines_;
};

class PlayerPageFullDisk : public PlayerPageTest, public ::testing::WithParamInterface<FullDiskCase> {
  protected:
    void SetUp() override {
        PlayerPageTest::SetUp();
        // Ten categories: two category pages; the first has two song pages.
        Model([&] {
            for (busdev::MelvanePlayer* p : {living, bedroom})
                p->sources['1'].categories = Library({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {9, 3, 3, 3, 3, 3, 2});
        });
    }
    void TearDown() override {
        Model([&] {
            Devices().onReceive = nullptr;
            full.reset();
        });
        PlayerPageTest::TearDown();
    }

    // The files of a zone's cache (leftovers beside them too) with their bytes.
    std::map<QString, QByteArray> ZoneFiles(int zone) {
        const QDir folder(Path(QStringLiteral("Melvane Cache")));
        std::map<QString, QByteArray> files;
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
            if (!name.contains(QStringLiteral("%1_49").arg(zone))) continue;
            QFile f(folder.filePath(name));
            files[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
        }
        return files;
    }

    void ChooseZone(int index) {
        Harness::WhenShown<player::TfrmMelvaneZoneSelect>([index](player::TfrmMelvaneZoneSelect& d) {
            d.TouchZone(index);
            d.lblOkClick();
        });
        Touch("imgZoneSelect_Melvane");
    }
    void Touch(const char* name) {
        ui::TouchButton* button = ui::FindTouchButton(page.get(), QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        button->Click();
    }

    // The first page of the whole lists, as the player has them.
    void ExpectFirstPagesWhole() {
        EXPECT_EQ(ShownCategories(),
                  (QStringList{"List 1", "List 2", "List 3", "List 4", "List 5", "List 6"}));
        EXPECT_EQ(Lists().lblCategoryPageOfTotal_Melvane->text(), "Page: 1 of 2");
        QStringList songs;
        for (int s = 1; s <= 8; ++s)
            songs << QStringLiteral("%1 Song 1-%1").arg(s);
        EXPECT_EQ(ShownSongs(), songs);
        EXPECT_EQ(Lists().lblSongPageOfTotal_Melvane->text(), "Page: 1 of 2");
    }

    std::optional<support::FullDisk> full; // the simulator's lock guards it
};

// Lines 1..n of a cache file, "%1" the line's number.
QByteArray NumberedLines(const char* format, int n) {
    QByteArray lines;
    for (int i = 1; i <= n; ++i)
        lines += QString::fromLatin1(format).arg(i).toLatin1() + "\r\n";
    return lines;
}
const QByteArray kWholeCategories = NumberedLines("List %1", 10);
const QByteArray kWholeSequence = NumberedLines("%1", 10);
const QByteArray kWholeSongsOf1 = NumberedLines("Song 1-%1", 9);

TEST_P(PlayerPageFullDisk, ShowsTheWholeListsKeepsTheOldCacheAndLogsThenWithRoomKeepsThem) {
    const FullDiskCase& c = GetParam();
    const int zone = c.opening ? 1 : 2;
    const uint8_t device = c.opening ? kLiving : kBedroom;
    const QString stem = QStringLiteral("%1_49").arg(zone);
    if (c.oldCache) {
        WriteFile("Melvane Cache/" + stem + ".txt", "Old 1\r\nOld 2\r\n");
        WriteFile("Melvane Cache/" + stem + "_Seq.txt", "1\r\n2\r\n");
        WriteFile("Melvane Cache/" + stem + "_1.txt", "Old song\r\n");
        WriteFile("Melvane Cache/" + stem + "_2.txt", "Older song\r\n");
    }
    if (!c.opening) OpenPage(); // on the living room, with room
    const std::map<QString, QByteArray> before = ZoneFiles(zone);

    Model([&] {
        if (c.fills == Fills::FromTheStart) full.emplace();
        Devices().onReceive = [this, c, device](const busdev::Received& r) {
            if (r.targetDevice != device || full) return;
            if ((c.fills == Fills::AfterTheFirstBlock && r.op == 0x02E2 && r.payload.size() >= 2 &&
                 r.payload[1] == 2) ||
                (c.fills == Fills::AtTheSongs && r.op == 0x02E4))
                full.emplace();
        };
    });
    const LoggedWarnings warnings;
    if (c.opening)
        OpenPage();
    else
        ChooseZone(1);
    ASSERT_EQ(page->GetZoneID(), zone);
    Model([&] { EXPECT_TRUE(full.has_value()); });

    ExpectFirstPagesWhole();
    // The second category page, and the songs of its first category read
    // while the disk is full.
    Click(Lists().imgNextPlayList_Melvane);
    EXPECT_EQ(ShownCategories(), (QStringList{"List 7", "List 8", "List 9", "List 10"}));
    EXPECT_EQ(Lists().lblCategoryPageOfTotal_Melvane->text(), "Page: 2 of 2");
    EXPECT_EQ(ShownSongs(), (QStringList{"1 Song 7-1", "2 Song 7-2"}));

    // The cache keeps what it had: categories kept before the disk filled
    // are whole, and no songs file was written.
    std::map<QString, QByteArray> kept = before;
    if (c.fills == Fills::AtTheSongs) {
        kept[stem + ".txt"] = kWholeCategories;
        kept[stem + "_Seq.txt"] = kWholeSequence;
    }
    EXPECT_EQ(ZoneFiles(zone), kept);
    const QStringList logged = warnings.Of(QStringLiteral("tessaro.player.proto"));
    ASSERT_FALSE(logged.isEmpty());
    for (const QString& line : logged)
        EXPECT_TRUE(line.contains("cannot write Melvane Cache/" + stem)) << line.toStdString();

    // Room is made; the zone chosen again keeps its whole lists, the old
    // songs files gone with the old list.
    Model([&] {
        Devices().onReceive = nullptr;
        full.reset();
    });
    ChooseZone(zone - 1);
    ASSERT_EQ(page->GetZoneID(), zone);
    ExpectFirstPagesWhole();
    EXPECT_EQ(ZoneFiles(zone), (std::map<QString, QByteArray>{{stem + ".txt", kWholeCategories},
                                                              {stem + "_Seq.txt", kWholeSequence},
                                                              {stem + "_1.txt", kWholeSongsOf1}}));
}

INSTANTIATE_TEST_SUITE_P(
    Player, PlayerPageFullDisk,
    ::testing::Values(FullDiskCase{"ZoneOverAnOldCache", false, true, Fills::FromTheStart},
                      FullDiskCase{"ZoneOverAnOldCacheFillingAfterABlock", false, true,
                                   Fills::AfterTheFirstBlock},
                      FullDiskCase{"ZoneWithoutACache", false, false, Fills::FromTheStart},
                      FullDiskCase{"ZoneWithoutACacheFillingAtTheSongs", false, false, Fills::AtTheSongs},
                      FullDiskCase{"OpeningWithoutACache", true, false, Fills::FromTheStart}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
