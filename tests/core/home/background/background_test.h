// The home page's background work as the home page sets it up, built from the
// test harness: the panel database with the meter tables, the bus on loopback
// with simulated devices, the manual clock, and recording texts, names, memo
// lines and sounds.
#pragma once

#include "core/bus/requests.h"
#include "core/data/database.h"
#include "core/data/upgrade.h"
#include "core/home/background/home_env.h"
#include "tests/support/answer_waits.h"
#include "tests/support/harness.h"

#include <map>

namespace hometest {

class BackgroundTest : public support::Harness {
  public:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases();
        ASSERT_TRUE(data::UpgradeElectricity()); // the daily totals table and the meter interval
        bus::Timing().ReplyTimeoutMs = support::kAnsweredReplyMs; // the devices answer
        StartBus();
        Devices();
        static_cast<page::PageContext&>(env) = Context();
        env.database = [] { return data::SharedDatabase.PanelConnection(); };
        env.text = [this](const QString& s, const QString& k) { return Lookup(texts, s, k); };
        env.name = [this](const QString& s, const QString& k) { return Lookup(names, s, k); };
        env.addMemoLine = [this](const QString& line) { memo << line; };
    }

    std::map<QString, QString> texts, names; // "section/key" -> text
    QStringList memo;                        // newest last
    home::HomeEnv env;

  private:
    static QString Lookup(const std::map<QString, QString>& table, const QString& section, const QString& key) {
        const auto it = table.find(section + QLatin1Char('/') + key);
        return it == table.end() ? QString() : it->second;
    }
};

} // namespace hometest
