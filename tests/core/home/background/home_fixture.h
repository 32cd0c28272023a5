// A home page's surroundings for the background work: a temporary data root
// with a fresh panel database, the bus socket on loopback with simulated
// devices, a manual clock, and recording stand-ins for texts, memo and sound.
#pragma once

#include "core/home/background/home_env.h"
#include "tools/busdev/busdev.h"

#include <QTemporaryDir>
#include <QVariantList>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace hometest {

struct RecordingSound : home::SoundPlayer {
    void PlayAlarm(const QString& path) override { alarms << path; }
    void PlayReminder(const QString& path) override { reminders << path; }
    QStringList alarms, reminders;
};

class HomeFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a statement with bound values on the panel database; fails the test
    // when it does not run.
    void Exec(const QString& sql, const QVariantList& values = {});
    // The rows of a table, selected columns joined by '|'.
    QStringList Rows(const QString& table, const QString& columns, const QString& orderBy = {});
    // Starts the simulator; devices are added before.
    void StartDevices();
    // Frames of one operation the simulated devices received.
    std::vector<busdev::Received> Sent(uint16_t op) const;
    void Touch(const QString& relativePath);

    QTemporaryDir root;
    uint16_t port = 0;
    std::unique_ptr<busdev::Simulator> sim;
    home::ManualClock clock;
    RecordingSound sound;
    std::map<QString, QString> texts, names; // "section/key" -> text
    QStringList memo;                        // newest last
    home::HomeEnv env;
};

} // namespace hometest
