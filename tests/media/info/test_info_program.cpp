// The info pages in the panel program: the home page's reminder, photo,
// community and home status tiles open their pages, and the pages bring
// their heavy modules only when they open (the dynamic loader's own record
// of every library it loads): the weather page Qt Network with its download
// module at its first feed, the link pages Qt WebEngine with their web
// module, the other pages neither.
#include "tests/support/build_paths.h"
#include "tests/support/harness.h"
#include "tests/support/loaded_libraries.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

namespace {

class InfoProgram : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        PrepareStartup();
        CreateDatabaseFiles();
        CreateLanguageFiles();
        // A city whose feed cannot be fetched (nothing listens on port 9):
        // the weather page still asks, which loads its download module.
        Sql("insert into Community_Weather(Remark,URL,OrderID) "
            "values('Nowhere','http://127.0.0.1:9/feed.xml',1)");
        Sql("delete from Community_News");
        Sql("insert into Community_News(Remark,URL,OrderID) values('Nowhere','http://127.0.0.1:9/',1)");
    }
    // The late libraries the program loaded while showing one page.
    // The late libraries the program loaded while writing the design-position
    // files, which builds every page without opening it.
    QStringList LoadedWritingDesigns() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_DEBUG", "files");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(support::BuildPath(TESSARO_PATH),
                {"--write-design-positions", Path("FormsDesignPosition"), "-platform", "offscreen"});
        EXPECT_TRUE(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << err.right(2000).toStdString();
        EXPECT_TRUE(QFileInfo::exists(Path("FormsDesignPosition/frmNews.ini")));
        return LateLibraries(err);
    }
    // The modules loaded later, and the heavy Qt modules, that the process
    // loaded; but the sound module, which the panel loads at start, and what
    // the loader says it needed (the libmpv layer, Qt Multimedia and what
    // that links).
    static QStringList LateLibraries(const QString& err) {
        return support::LoadedBesidesTheSoundModule(err).filter(support::LateLibrary());
    }
    // onX: under an X server of its own (xvfb-run), as Qt WebEngine needs
    // in the program (offscreen it cannot make its context there).
    QStringList LoadedWith(const QString& pageID, bool onX = false) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_DEBUG", "files");
        env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-background-networking "
                                                 "--disable-component-update --disable-sync --no-first-run");
        QProcess p;
        p.setProcessEnvironment(env);
        QStringList args = {"--root",
                            root,
                            "--local-ips",
                            "127.0.0.1",
                            "--port",
                            QString::number(port),
                            "--no-dialogs",
                            "--page-screenshot",
                            pageID + "=" + Path("page.png")};
        if (onX)
            p.start(QStringLiteral("xvfb-run"),
                    QStringList{"-a", "-s", "-screen 0 1024x768x24", support::BuildPath(TESSARO_PATH)} +
                        args);
        else
            p.start(support::BuildPath(TESSARO_PATH), args + QStringList{"-platform", "offscreen"});
        if (!p.waitForFinished(60000)) {
            ADD_FAILURE() << "still running after 60 s";
            p.kill();
            p.waitForFinished();
        }
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 0) << pageID.toStdString() << ": " << err.right(2000).toStdString();
        EXPECT_TRUE(QFileInfo(Path("page.png")).size() > 0) << pageID.toStdString();
        return LateLibraries(err);
    }
};

// Building the pages for their design positions opens no web view and
// fetches no feed, so it loads neither module (offscreen, Qt WebEngine could
// not even start there).
TEST_F(InfoProgram, DesignPositionsBuildThePagesWithoutTheirModules) {
    const QStringList late = LoadedWritingDesigns();
    EXPECT_TRUE(late.filter(QRegularExpression("info_|WebEngine|Network")).isEmpty())
        << late.join(' ').toStdString();
}

TEST_F(InfoProgram, TilesOpenTheirPagesWhichLoadOnlyTheirOwnModules) {
    for (const char* id : {"com.reminders", "com.photos", "com.community", "com.home-status"}) {
        const QStringList late = LoadedWith(QString::fromLatin1(id));
        EXPECT_TRUE(late.isEmpty()) << id << ": " << late.join(' ').toStdString();
    }
    // Qt Network comes with the download module, unless the sound module
    // brought it before (Qt Multimedia links it).
    const QStringList weather = LoadedWith("com.community.weather");
    EXPECT_TRUE(weather.contains("libtessaro_info_net.so")) << weather.join(' ').toStdString();
    EXPECT_LE(weather.filter(QRegularExpression("libQt6Network")).size(), 1)
        << weather.join(' ').toStdString();
    EXPECT_TRUE(weather.filter(QRegularExpression("WebEngine|info_web")).isEmpty())
        << weather.join(' ').toStdString();
}

TEST_F(InfoProgram, LinkPagesLoadTheirWebModule) {
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty()) GTEST_SKIP() << "no xvfb-run";
    const QStringList news = LoadedWith("com.community.news", true);
    EXPECT_TRUE(news.contains("libtessaro_info_web.so")) << news.join(' ').toStdString();
    EXPECT_FALSE(news.filter(QRegularExpression("libQt6WebEngineCore")).isEmpty())
        << news.join(' ').toStdString();
}

} // namespace
