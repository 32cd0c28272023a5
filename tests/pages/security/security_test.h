// The security pages against a simulated security module (1/60) on loopback:
// a fresh panel database with the security tables, the program's English
// texts, the security PIN 2580 stored as its hash, and a registry where the
// pages the modes page opens are recorded instead of shown.
#pragma once

#include "core/bus/bus_state.h"
#include "core/bus/requests.h"
#include "core/data/database.h"
#include "core/data/password.h"
#include "core/data/records.h"
#include "core/data/upgrade.h"
#include "core/page/page_ids.h"
#include "core/ui/language_files.h"
#include "core/ui/widgets.h"
#include "pages/security/alarm_history.h"
#include "pages/security/security_modes.h"
#include "pages/security/security_status.h"
#include "tests/support/answer_waits.h"
#include "tests/support/harness.h"
#include "tools/busdev/busdev.h"
#include "tools/busdev/models.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace securitytest {

constexpr uint8_t kSubnet = 1, kModule = 60;
constexpr char kPin[] = "2580";
// Few iterations keep the tests quick; the page reads the count from the hash.
constexpr int kFastIterations = 1000;

// A command row of a mode.
struct Row {
    int subnet = kSubnet, device = kModule, type = 11, p1 = 1, p2 = 2, p3 = 0, delay = 0;
};

class SecurityTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        bus::Timing().ReplyTimeoutMs = support::kAnsweredReplyMs; // the module answers
        OpenCommandDatabases();
        ASSERT_TRUE(data::UpgradeAlarmHistory());
        // The upgrade's seeded modes are not this test's.
        SqlAll({"delete from Macro_Security_Mode_New", "delete from Macro_Security_Object_New"});
        Sql("update Macro_Security_Address set SubnetID=?, DeviceID=?", {kSubnet, kModule});
        ASSERT_TRUE(data::StorePassword(PanelDb(), data::PasswordTable::Security, kPin, kFastIterations));
        CreateLanguageFiles("[MacroSecurityButtonName]\n1=Away\n2=Night\n3=Panic\n");
        ASSERT_TRUE(ui::OpenLanguageFilesByName(QStringLiteral("English.ini")));
        DefinitionLists.DatePart1 = "d";
        DefinitionLists.DatePart2 = "m";
        DefinitionLists.DatePart3 = "y";
        DefinitionLists.DateSeparator = "-";
        registry.Add(page::id::kSecurityZones,
                     [this](const page::PageContext&, QWidget*, const page::PageArgs&) {
                         opened << QString::fromLatin1(page::id::kSecurityZones);
                         return 0;
                     });
        registry.Add(page::id::kAlarmHistory,
                     [this](const page::PageContext&, QWidget*, const page::PageArgs&) {
                         opened << QString::fromLatin1(page::id::kAlarmHistory);
                         return 0;
                     });
        StartBus();
        module = &Devices().Add<busdev::SecurityModule>(kSubnet, kModule);
    }

    void TearDown() override {
        pages.clear();
        Harness::TearDown();
    }

    // A mode with its rows (ObjectID from 1).
    void Mode(int id, int order, int confirmType, std::initializer_list<Row> rows = {}) {
        Sql("insert into Macro_Security_Mode_New (ID, ConfirmTypeID, OrderID, PicNameOfButton) values (?, ?, "
            "?, ?)",
            {id, confirmType, order, "away.jpg"});
        int object = 0;
        for (const Row& r : rows) {
            ++object;
            Sql("insert into Macro_Security_Object_New (ModeID, ObjectID, OrderID, SubNetID, DeviceID, "
                "CommandTypeID,"
                " FirstParameter, SecondParameter, ThirdParameter, DelayMS) values (?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?)",
                {id, object, object, r.subnet, r.device, r.type, r.p1, r.p2, r.p3, r.delay});
        }
    }

    template <class P> P* Open() {
        auto page = std::make_unique<P>(Context());
        P* raw = page.get();
        ShowActive(raw);
        pages.push_back(std::move(page));
        return raw;
    }

    // The newest line of a page's memo box, without its number.
    static QString LastMemo(const page::Page* page) {
        const QString first = page->memo->toPlainText().section('\n', 0, 0);
        return first.section('.', 1, -1);
    }
    static QString Text(const char* section, const char* key) {
        return ui::LangText(QString::fromLatin1(section), QString::fromLatin1(key));
    }

    busdev::SecurityModule* module = nullptr;
    QStringList opened; // the IDs of the pages opened
    std::vector<std::unique_ptr<QWidget>> pages;
};

} // namespace securitytest
