// The appliance pages against simulated universal switches, built from the
// test harness: a panel database with the command-row delays, language and
// names files, the bus on loopback and the appliance family registered in the
// test's registry (the appliances page opens the schedule list, the list the
// editor, through it).
#pragma once

#include "core/bus/bus_state.h"
#include "core/bus/requests.h"
#include "core/data/records.h"
#include "core/page/page_ids.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/widgets.h"
#include "pages/appliance/appliance_page.h"
#include "pages/appliance/appliance_pages.h"
#include "pages/appliance/schedule_editor.h"
#include "pages/appliance/schedule_list.h"
#include "tests/support/harness.h"
#include "tools/busdev/busdev.h"
#include "tools/busdev/models.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace appliancetest {

constexpr uint8_t kSubnet = 1;
constexpr uint8_t kSwitches = 60; // the universal switch module of the appliances

// Chooses a number of an hour or minute list.
inline void ChooseNumber(QComboBox* combo, int value) {
    combo->setCurrentIndex(combo->findText(QString::number(value)));
}

// Fills the editor's fields: the appliance by its place in the list, then
// start and end.
inline void Fill(TfrmSetupSchedule& e, int appliance, QDate start, int hs, int ms, QDate end, int he,
                 int me) {
    e.cboAppliance->setCurrentIndex(appliance);
    e.dateStart->setDate(start);
    ChooseNumber(e.cboHourStart, hs);
    ChooseNumber(e.cboMinuteStart, ms);
    e.dateEnd->setDate(end);
    ChooseNumber(e.cboHourEnd, he);
    ChooseNumber(e.cboMinuteEnd, me);
}

class ApplianceTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenCommandDatabases();
        OpenLanguageText(
            "[Public]\n00000=Close\n00002=Close\n[New20090211]\n00002=Appliances\n00004=ON\n00005=OFF\n"
            "[Schedule]\n00000=Appliance\n00001=Start\n00002=End\n00003=Start status\n"
            "00004=End status\n00005=Switched on\n00006=Switched off\n00007=Enabled\n00008=Yes\n"
            "00009=No\n00010=Waiting\n00011=Not yet\n00012=Add a schedule\n"
            "00013=Modify the schedule\n00014=E14\n00015=E15\n00016=E16\n00017=E17\n00018=E18\n"
            "00019=E19\n00021=Delete?\n00022=E22\n",
            "[DBMacroAppliance]\n1=Coffee maker\n2=Washing machine\n3=Pump\n4=Pump\n5=Fifth\n"
            "6=Sixth\n7=Seventh\n");
        DefinitionLists.DatePart1 = "d";
        DefinitionLists.DatePart2 = "m";
        DefinitionLists.DatePart3 = "y";
        DefinitionLists.DateSeparator = "/";
        clock.Set(QDateTime(QDate(2024, 5, 10), QTime(9, 30)));
        ui::SetScreenSizeOverride(QSize(1024, 768)); // the pages as designed
        RegisterAppliancePages(registry);
        StartBus();
        Devices();
    }

    void AddAppliance(int id, int order, const QString& pic = "Coffee maker.jpg") {
        Sql("insert into Macro_Appliance (ApplianceID, PicName, OrderID) values (?, ?, ?)", {id, pic, order});
    }
    // A command row of an appliance: switch p1 to p2 on the switch module.
    void AddRow(int appliance, int type, int order, int p1, int p2, int delay = 0) {
        Sql("insert into Macro_Appliance_Object (ApplianceID, TypeID, ObjectID, OrderID, SubNetID, DeviceID,"
            " CommandTypeID, FirstParameter, SecondParameter, ThirdParameter, DelayMS)"
            " values (?, ?, ?, ?, ?, ?, 2, ?, ?, 0, ?)",
            {appliance, type, order, order, kSubnet, kSwitches, p1, p2, delay});
    }
    struct Moment {
        int year, month, day, hour, minute;
    };
    void AddSchedule(int id, int appliance, Moment start, Moment end, int enabled = 1, int startStatus = 0,
                     int endStatus = 0) {
        Sql("insert into Macro_Appliance_Schedule (ID, ApplianceID, YearOfStart, MonthOfStart, DayOfStart,"
            " HourOfStart, MinuteOfStart, YearOfEnd, MonthOfEnd, DayOfEnd, HourOfEnd, MinuteOfEnd, Enabled,"
            " StartStatus, EndStatus) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, appliance, start.year, start.month, start.day, start.hour, start.minute, end.year, end.month,
             end.day, end.hour, end.minute, enabled, startStatus, endStatus});
    }
    // The stored schedules, all columns joined by '|'.
    QStringList Schedules() const {
        return Rows("Macro_Appliance_Schedule",
                    {"ID", "ApplianceID", "YearOfStart", "MonthOfStart", "DayOfStart", "HourOfStart",
                     "MinuteOfStart", "YearOfEnd", "MonthOfEnd", "DayOfEnd", "HourOfEnd", "MinuteOfEnd",
                     "Enabled", "StartStatus", "EndStatus"},
                    "ID");
    }

    // The [switch, status] frames the switch module received, in order.
    std::vector<std::vector<uint8_t>> SwitchFrames() const {
        std::vector<std::vector<uint8_t>> frames;
        for (const auto& f : Sent(0xE01C))
            if (f.targetDevice == kSwitches) frames.push_back(f.payload);
        return frames;
    }
};

} // namespace appliancetest
