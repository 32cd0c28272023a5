// Device models for every operation the panel's request routines send.
//
// Each answers exactly as the panel's dispatcher expects (the reply is the
// request's operation + 1). Fail answers with the failure status 0xF5 where
// the reply carries a status; replies without a status stay away instead.
// Silent and Slow are handled by the Simulator. All state is guarded by the
// Simulator's lock.
#pragma once

#include "busdev.h"
#include "rs232_model.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace busdev {

// Scenes 0x0002 [area, scene] -> 0x0003 [area, scene];
// sequences 0x001A [area, sequence] -> 0x001B [0xF8|0xF5, area, sequence].
class SceneModule : public Device {
public:
    SceneModule(uint8_t subnet, uint8_t device) : Device(subnet, device, 0x0101) {}
    std::vector<Reply> Handle(const Received& frame) override;
    std::map<uint8_t, uint8_t> scenes, sequences;  // by area
};

// Universal switches 0xE01C [switch, status] -> 0xE01D [switch, status].
class UniversalSwitch : public Device {
public:
    UniversalSwitch(uint8_t subnet, uint8_t device) : Device(subnet, device, 0x0102) {}
    std::vector<Reply> Handle(const Received& frame) override;
    std::map<uint8_t, uint8_t> switches;
};

// Curtains 0xE3E0 [curtain, action] -> 0xE3E1 [curtain, action];
// 0xE3E2 [curtain] -> 0xE3E3 [curtain, status] (0 stop, 1 open, 2 close).
class CurtainModule : public Device {
public:
    CurtainModule(uint8_t subnet, uint8_t device, int curtains)
        : Device(subnet, device, 0x0103), status(size_t(std::clamp(curtains, 1, 16)), 0) {}
    std::vector<Reply> Handle(const Received& frame) override;
    std::vector<uint8_t> status;  // curtain 1 first
};

// AC wall panel:
//   0xE3D8 [item, value] -> 0xE3D9 [item, value] (failure [0xF5, item, value]):
//       3 power (0 off, else on), 4 cooling and 7 heating set point (within
//       their limits), 5 fan and 6 mode (a value of its list)
//   0xE0EC [] -> 0xE0ED [power, cool, mode index << 4 | fan index, 0, current, heat, 0]
//       (the positions of the fan and the mode in their lists)
//   0x1900 [] -> 0x1901 [coolMin, coolMax, heatMin, heatMax, 0, 0]
//   0xE120 [] -> 0xE121 [unit] (0 Celsius, 1 Fahrenheit)
//   0xE124 [] -> 0xE125 [fans, fan 1..4, modes, mode 1..4]
// Fan values: 0 auto, 1 high, 2 medium, 3 low; modes: 0 cool, 1 heat, 2 fan, 3 auto.
class AcPanel : public Device {
public:
    AcPanel(uint8_t subnet, uint8_t device) : Device(subnet, device, 0x0104) {}
    std::vector<Reply> Handle(const Received& frame) override;
    uint8_t power = 0, cool = 24, heat = 20, fan = 0, mode = 0, current = 22,
            unit = 0; // fan and mode: values
    uint8_t coolMin = 16, coolMax = 30, heatMin = 10, heatMax = 26;
    std::vector<uint8_t> fans{0, 1, 2, 3}, modes{0, 1, 2, 3};  // at most four each
};

// Dry-contact sensor 0xDB00 [] -> 0xDB01 [state of contact 1 .. n]; a contact
// is closed at 1 (contact 4 reports a fault with anything but 0).
class DryContactSensor : public Device {
public:
    DryContactSensor(uint8_t subnet, uint8_t device, int contacts)
        : Device(subnet, device, 0x0105), contacts(size_t(std::clamp(contacts, 1, 20)), 0) {}
    std::vector<Reply> Handle(const Received& frame) override;
    std::vector<uint8_t> contacts;
};

// Four-input sensor 0x012C [] -> 0x012D [0xF8, n, kind 1..n, state 1..n].
// An input of kind 1 is OK at state 0, one of kind 0 or 3 at state 1; kind 2
// reports nothing the panel shows.
class InputSensor : public Device {
public:
    InputSensor(uint8_t subnet, uint8_t device) : Device(subnet, device, 0x0106) {}
    std::vector<Reply> Handle(const Received& frame) override;
    std::vector<uint8_t> kinds{1, 1, 2, 2}, states{0, 0, 0, 0};
};

// Power sensor 0xD970 [] -> 0xD971 [1, state]; 0xD974 [] -> 0xD975 [threshold].
// It sits in front of an appliance's remote control (a TV, a DVD player): the
// generic commands 0xE3D4 / 0xF116 [code, value] are answered with op + 1
// [code, value], and the codes onCode and offCode switch the appliance, which
// the state then shows (onState, offState: the panel reads a state above the
// threshold as off).
class PowerSensor : public Device {
public:
    PowerSensor(uint8_t subnet, uint8_t device) : Device(subnet, device, 0x0107) {}
    std::vector<Reply> Handle(const Received& frame) override;
    uint8_t state = 0, threshold = 10;
    uint8_t onCode = 1, offCode = 2;
    uint8_t onState = 0, offState = 20;
    std::vector<std::array<uint8_t, 2>> received; // the generic commands, in order
};

// Electricity meter: 0xD908 -> 0xD909 (payload[12..15]: whole part and three
// decimal bytes), 0xD91A -> 0xD91B (payload[12..15]: 32-bit pulse count),
// 0xD920 -> 0xD921 [factor high, low]; payload bytes 0..11 are 0.
class Meter : public Device {
public:
    Meter(uint8_t subnet, uint8_t device) : Device(subnet, device, 0x0108) {}
    std::vector<Reply> Handle(const Received& frame) override;
    std::array<uint8_t, 4> value{12, 3, 4, 5};
    uint32_t pulses = 3200;
    uint16_t factor = 1;
};

// Security module with eight zones and two alarm logs.
//   0x0104 [mode, p] -> 0x0105 [mode, p]
//   0x0106 [zone] -> 0x0107 [0xF8, zone, status]
//   0x010C [p0, p1 hi, lo, p3, p4] -> 0x010D [p0, p1 hi, lo, p3, p4]
//   0x0136 [] -> 0x0137 [alarm type of zone 1 .. 8]
//   0x0138 / 0x0174 [from year - 2000, month, day, to year - 2000, month, day]
//       -> 0x0139 / 0x0175 [count, first, last] (16-bit each): the records of
//       the log dated within the range (both days included), the lowest and
//       the highest of their numbers; 0, 0, 0 when none is
//   0x013A / 0x0176 [number hi, lo] -> 0x013B / 0x0177
//       [0xF8, number hi, lo, zone, year, month, day, hour, minute, second,
//        subnet, device, alarm type, channel, 20 remark characters]
//       (a number outside the log: [0xF5, number hi, lo])
//   0x013E [zone, value] -> 0x013F [0xF8, zone]
// A zone in silentZones is never answered when read (0x0106).
class SecurityModule : public Device {
public:
    struct LogRecord {
        // zone, year - 2000, month, day, hour, minute, second, subnet,
        // device, alarm type, channel
        std::array<uint8_t, 11> fields{};
        std::string remark; // sent padded with blanks (or cut) to 20 bytes
    };
    SecurityModule(uint8_t subnet, uint8_t device);
    std::vector<Reply> Handle(const Received& frame) override;
    uint8_t mode = 0;
    std::array<uint8_t, 8> zoneStatus{}, alarmTypes{};
    std::vector<uint8_t> silentZones;
    std::vector<LogRecord> log, log2; // record numbers from 1, oldest first
};

// The multi-zone player's list reads:
//   0x02E0 [category block] -> 0x02E1 [p0, block count]
//   0x02E2 [p0, p1] -> 0x02E3 [L hi, lo, p0, p1, record...] (L counts the whole payload)
//   0x02E4 [p0, p1] -> 0x02E5 [p0, p1, song block count]
//   0x02E6 [p0, p1, p2] -> 0x02E7 [L hi, lo, p0, p1, p2, record...]
class PlayerLists : public Device {
public:
    PlayerLists(uint8_t subnet, uint8_t device) : Device(subnet, device, 0x0109) {}
    std::vector<Reply> Handle(const Received& frame) override;
    uint8_t categoryBlocks = 2, songBlocks = 3;
    std::vector<uint8_t> record{'A', 'B', 'C'};
};

// A module answering the two generic commands: 0xE3D4 [p0, p1] -> 0xE3D5
// [p0, p1] and 0xF116 [p0, p1] -> 0xF117 [p0, p1]. A failing module stays away.
class CommandModule : public Device {
public:
    CommandModule(uint8_t subnet, uint8_t device, uint16_t type = 0x010A) : Device(subnet, device, type) {}
    std::vector<Reply> Handle(const Received& frame) override;
    std::vector<std::array<uint8_t, 2>> received;
};

// An RS232 gateway in front of a NUVO audio system with one zone: answers the
// generic commands like a CommandModule and then broadcasts the NUVO status
// texts (0xEF02) the NUVO system reports after the command. The command's
// first byte (its code) says what the installer's row asks for:
//   kZoneStatus      the zone's status text
//   kSourceStatus    the status text of the source in the second byte
//   kPlayPause       toggles the zone source's play status (playing <-> paused)
//                    and reports the source
//   kVolumeUp/Down   one step louder (toward 0) or quieter (toward 79), within
//                    0..79, and reports the zone
//   kZoneOn/Off      switches the zone and reports it
//   kSelectSource+n  source n (1..9): switches the zone on, reports the zone
// Any other code reports the zone and its source.
class NuvoGateway : public CommandModule {
  public:
    enum Code : uint8_t {
        kZoneStatus = 150,
        kSourceStatus = 151,
        kPlayPause = 152,
        kVolumeUp = 153,
        kVolumeDown = 154,
        kZoneOn = 155,
        kZoneOff = 156,
        kSelectSource = 160,
    };
    static constexpr int kQuietest = 79;
    static constexpr int kPlaying = 2, kPaused = 3, kIdle = 0;

    NuvoGateway(uint8_t subnet, uint8_t device) : CommandModule(subnet, device, 0x010B) {}
    std::vector<Reply> Handle(const Received& frame) override;
    // The status texts as the gateway forwards them: the zone, and a source
    // (the zone's own source plays with playStatus, any other is idle).
    std::string ZoneText() const;
    std::string SourceText() const { return SourceText(source); }
    std::string SourceText(int sourceNumber) const;
    static Reply StatusFrame(const std::string& text);

    int zone = 1, source = 1, volume = 20;
    bool on = true;
    int duration = 2450, position = 1250; // tenths of a second
    int playStatus = kPlaying;
    // The codes received, in order (the test's view of what the panel asked).
    std::vector<uint8_t> codes;
    // The gateway's own configuration (its serial commands), read and written
    // by the music settings page.
    Rs232Config config = Rs232Config::DemoNuvo();
};

// Registers the kinds of this file with the factory (MakeDevice calls it).
void RegisterModelKinds();

}  // namespace busdev
