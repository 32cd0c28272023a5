/*
 * Simulated device models for the bus, and their registration with the device factory. Each Handle
 * takes one received frame and checks its operation and payload length. It then updates the
 * model's public fields and returns the replies to send, where an empty vector means the device
 * stays silent. Failing() decides per operation whether to drop the request or answer with
 * kFailed. RegisterModelKinds binds each model name to a constructor fed by the colon-separated
 * --device fields, with a usage line and description for the help text.
 */
#include "models.h"

#include "player_model.h"

#include <QStringList>

namespace busdev {

namespace {

// Length guard that handlers call before indexing payload bytes, so a short frame is dropped
// instead of read past its end.
bool Has(const Received& f, size_t n) { return f.payload.size() >= n; }
// High and low byte of a big-endian 16-bit field; higher bits are dropped, so Hi(0x12345) is 0x23
// and Lo(0x12345) is 0x45.
uint8_t Hi(uint32_t v) { return uint8_t(v >> 8); }
uint8_t Lo(uint32_t v) { return uint8_t(v); }
} // namespace

// Scenes and sequences fail differently: a failing module drops a scene request, but a sequence
// request still gets 0x001B with kFailed and its value is not stored.
std::vector<Reply> SceneModule::Handle(const Received& f) {
    switch (f.op) {
    case 0x0002:
        if (!Has(f, 2) || Failing()) return {};
        scenes[f.payload[0]] = f.payload[1];
        return {{0x0003, {f.payload[0], f.payload[1]}}};
    case 0x001A:
        if (!Has(f, 2)) return {};
        if (!Failing()) sequences[f.payload[0]] = f.payload[1];
        return {{0x001B, {Failing() ? kFailed : kOk, f.payload[0], f.payload[1]}}};
    default:
        return {};
    }
}

std::vector<Reply> UniversalSwitch::Handle(const Received& f) {
    // Anything but a two-byte 0xE01C while healthy is ignored; the last status per switch number
    // is kept, and that number can be any byte.
    if (f.op != 0xE01C || !Has(f, 2) || Failing()) return {};
    switches[f.payload[0]] = f.payload[1];
    return {{0xE01D, {f.payload[0], f.payload[1]}}};
}

std::vector<Reply> CurtainModule::Handle(const Received& f) {
    // Curtain numbers are 1-based into status; with the default two curtains, curtain 0 or 3 is
    // unknown and neither operation answers it.
    if (!Has(f, 1) || Failing()) return {};
    const uint8_t curtain = f.payload[0];
    const bool known = curtain >= 1 && curtain <= status.size();
    switch (f.op) {
    case 0xE3E0:
        if (!Has(f, 2) || !known) return {};
        status[curtain - 1] = f.payload[1];
        return {{0xE3E1, {curtain, f.payload[1]}}};
    case 0xE3E2:
        if (!known) return {};
        return {{0xE3E3, {curtain, status[curtain - 1]}}};
    default:
        return {};
    }
}

// A 0xE3D8 set request is always answered when it has two bytes: [item, value] if accepted,
// [kFailed, item, value] if failing, out of limits, absent from its list or an unknown item.
std::vector<Reply> AcPanel::Handle(const Received& f) {
    switch (f.op) {
    case 0xE3D8: {
        if (!Has(f, 2)) return {};
        const uint8_t item = f.payload[0], value = f.payload[1];
        if (Failing()) return {{0xE3D9, {kFailed, item, value}}};
        auto listed = [](const std::vector<uint8_t>& list, uint8_t v) {
            return std::find(list.begin(), list.end(), v) != list.end();
        };
        bool accepted = true;
        switch (item) {
        // Power accepts any value and stores it as 0 or 1, so a set of 5 reads back as power 1.
        case 3: power = value ? 1 : 0; break;
        case 4:
            accepted = value >= coolMin && value <= coolMax;
            if (accepted) cool = value;
            break;
        case 5:
            accepted = listed(fans, value);
            if (accepted) fan = value;
            break;
        case 6:
            accepted = listed(modes, value);
            if (accepted) mode = value;
            break;
        case 7:
            accepted = value >= heatMin && value <= heatMax;
            if (accepted) heat = value;
            break;
        default:
            accepted = false;
            break;
        }
        if (!accepted) return {{0xE3D9, {kFailed, item, value}}};
        return {{0xE3D9, {item, value}}};
    }
    case 0xE0EC: {
        if (Failing()) return {};
        // The panel reports where its fan and mode stand in its lists.
        auto index = [](const std::vector<uint8_t>& list, uint8_t v) {
            const auto at = std::find(list.begin(), list.end(), v);
            // A value missing from its list reports index 0, and indices are capped at 15 so each
            // fits in four bits.
            return uint8_t(at == list.end() ? 0 : std::min<ptrdiff_t>(at - list.begin(), 15));
        };
        // With the default lists, mode 2 and fan 1 give 2 << 4 | 1 = 0x21.
        const uint8_t positions = uint8_t(index(modes, mode) << 4 | index(fans, fan));
        return {{0xE0ED, {power, cool, positions, 0, current, heat, 0}}};
    }
    case 0x1900:
        if (Failing()) return {};
        return {{0x1901, {coolMin, coolMax, heatMin, heatMax, 0, 0}}};
    case 0xE120:
        if (Failing()) return {};
        return {{0xE121, {unit}}};
    case 0xE124: {
        if (Failing()) return {};
        // Ten bytes: fan count at 0, up to four fans at 1..4, mode count at 5, up to four modes at
        // 6..9. Fans {0, 1} with the default modes give [2, 0, 1, 0, 0, 4, 0, 1, 2, 3].
        Reply r{0xE125, std::vector<uint8_t>(10, 0)};
        const size_t nf = std::min<size_t>(fans.size(), 4), nm = std::min<size_t>(modes.size(), 4);
        r.payload[0] = uint8_t(nf);
        std::copy_n(fans.begin(), nf, r.payload.begin() + 1);
        r.payload[5] = uint8_t(nm);
        std::copy_n(modes.begin(), nm, r.payload.begin() + 6);
        return {r};
    }
    default:
        return {};
    }
}

std::vector<Reply> DryContactSensor::Handle(const Received& f) {
    if (f.op != 0xDB00 || Failing()) return {};
    return {{0xDB01, contacts}};
}

std::vector<Reply> InputSensor::Handle(const Received& f) {
    if (f.op != 0x012C || Failing()) return {};
    // With the defaults the reply is [kOk, 4, 1, 1, 2, 2, 0, 0, 0, 0]: the count, then every kind,
    // then every state.
    Reply r{0x012D, {kOk, uint8_t(kinds.size())}};
    r.payload.insert(r.payload.end(), kinds.begin(), kinds.end());
    r.payload.insert(r.payload.end(), states.begin(), states.end());
    return {r};
}

std::vector<Reply> PowerSensor::Handle(const Received& f) {
    if (Failing()) return {};
    // The two reads need no payload; the reply carries no status, so a failing sensor answers
    // nothing.
    if (f.op == 0xD970) return {{0xD971, {1, state}}};
    if (f.op == 0xD974) return {{0xD975, {threshold}}};
    if ((f.op == 0xE3D4 || f.op == 0xF116) && Has(f, 2)) {
        // Every generic command is logged before the code is checked, so codes other than onCode
        // and offCode are still echoed and recorded but leave state alone.
        received.push_back({f.payload[0], f.payload[1]});
        if (f.payload[0] == onCode)
            state = onState;
        else if (f.payload[0] == offCode)
            state = offState;
        // The reply is the request op plus one: 0xE3D4 gives 0xE3D5, 0xF116 gives 0xF117.
        return {{uint16_t(f.op + 1), {f.payload[0], f.payload[1]}}};
    }
    return {};
}

std::vector<Reply> Meter::Handle(const Received& f) {
    if (Failing()) return {};
    // Sixteen zero bytes; only bytes 12..15 are filled, except for the factor reply, which has its
    // own two-byte payload.
    std::vector<uint8_t> p(16, 0);
    switch (f.op) {
    case 0xD908:
        std::copy(value.begin(), value.end(), p.begin() + 12);
        return {{0xD909, p}};
    case 0xD91A:
        // Pulses go big-endian into bytes 12..15; the default 3200 becomes 00 00 0C 80.
        p[12] = uint8_t(pulses >> 24);
        p[13] = uint8_t(pulses >> 16);
        p[14] = Hi(pulses);
        p[15] = Lo(pulses);
        return {{0xD91B, p}};
    case 0xD920:
        return {{0xD921, {Hi(factor), Lo(factor)}}};
    default:
        return {};
    }
}

SecurityModule::SecurityModule(uint8_t subnet, uint8_t device) : Device(subnet, device, 0x010C) {
    zoneStatus.fill(kOk);
    for (int i = 0; i < 3; ++i) {
        LogRecord r;
        // The three seeded alarms share the date 26/12/14 and differ by zone (1..3) and minute
        // (10:00, 10:01, 10:02); subnet and device are the module's own.
        r.fields = {uint8_t(i + 1), 26, 12, 14, 10, uint8_t(i), 0, subnet, device, 2, 1};
        r.remark = "Alarm " + std::to_string(i + 1);
        log.push_back(r);
    }
    // The second log starts as a copy of the first record only.
    log2 = {log.front()};
}

std::vector<Reply> SecurityModule::Handle(const Received& f) {
    // Dates compare as year, month, day (the year as sent, from 2000).
    auto dateOf = [](const uint8_t* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; };
    auto logReply = [&](uint16_t op, const std::vector<LogRecord>& records) -> std::vector<Reply> {
        if (!Has(f, 6) || Failing()) return {};
        const uint32_t from = dateOf(&f.payload[0]), to = dateOf(&f.payload[3]);
        uint16_t count = 0, first = 0, last = 0;
        // The 0xFFFF bound keeps record numbers within the 16-bit fields of the reply.
        for (size_t i = 0; i < records.size() && i < 0xFFFF; ++i) {
            const uint32_t date = dateOf(&records[i].fields[1]);
            if (date < from || date > to) continue;
            const auto number = uint16_t(i + 1);
            // Over the seeded log, a range from 26/12/01 to 26/12/31 gives count 3, first 1, last
            // 3; a range that misses 26/12/14 gives 0, 0, 0.
            if (count++ == 0) first = number;
            last = number;
        }
        return {{op, {Hi(count), Lo(count), Hi(first), Lo(first), Hi(last), Lo(last)}}};
    };
    auto recordReply = [&](uint16_t op, const std::vector<LogRecord>& records) -> std::vector<Reply> {
        if (!Has(f, 2)) return {};
        const uint16_t number = uint16_t(f.payload[0] << 8 | f.payload[1]);
        // A number outside the log gets kFailed even from a healthy module. A number inside it,
        // while failing, still returns the full record, but with kFailed as status.
        if (number < 1 || number > records.size()) return {{op, {kFailed, f.payload[0], f.payload[1]}}};
        const LogRecord& rec = records[number - 1];
        Reply r{op, {Failing() ? kFailed : kOk, f.payload[0], f.payload[1]}};
        r.payload.insert(r.payload.end(), rec.fields.begin(), rec.fields.end());
        std::string remark = rec.remark;
        // The remark is padded with blanks or cut to exactly 20 bytes, so every record reply has 3
        // + 11 + 20 = 34 bytes.
        remark.resize(20, ' ');
        r.payload.insert(r.payload.end(), remark.begin(), remark.end());
        return {r};
    };
    switch (f.op) {
    case 0x0104:
        if (!Has(f, 2) || Failing()) return {};
        mode = f.payload[0];
        return {{0x0105, {f.payload[0], f.payload[1]}}};
    case 0x0106: {
        if (!Has(f, 1)) return {};
        const uint8_t zone = f.payload[0];
        // Silent zones are checked before failure, so reading one never gets a reply, failing or
        // not.
        if (std::find(silentZones.begin(), silentZones.end(), zone) != silentZones.end()) return {};
        if (Failing() || zone < 1 || zone > 8) return {{0x0107, {kFailed, zone, 0}}};
        return {{0x0107, {kOk, zone, zoneStatus[zone - 1]}}};
    }
    case 0x010C:
        if (!Has(f, 5) || Failing()) return {};
        // The whole request payload is echoed, including any bytes beyond the five that are
        // required.
        return {{0x010D, f.payload}};
    case 0x0136:
        if (Failing()) return {};
        return {{0x0137, std::vector<uint8_t>(alarmTypes.begin(), alarmTypes.end())}};
    case 0x0138: return logReply(0x0139, log);
    case 0x0174: return logReply(0x0175, log2);
    case 0x013A: return recordReply(0x013B, log);
    case 0x0176: return recordReply(0x0177, log2);
    case 0x013E: {
        if (!Has(f, 2)) return {};
        const uint8_t zone = f.payload[0];
        if (Failing() || zone < 1 || zone > 8) return {{0x013F, {kFailed, zone}}};
        // Zone writes store the second byte as that zone's status, which later 0x0106 reads
        // report.
        zoneStatus[zone - 1] = f.payload[1];
        return {{0x013F, {kOk, zone}}};
    }
    default:
        return {};
    }
}

std::vector<Reply> PlayerLists::Handle(const Received& f) {
    if (Failing()) return {};
    // The length counts itself: a two-byte body plus the three-byte default record is five bytes,
    // giving length 7 and a payload starting 00 07.
    auto withLength = [](uint16_t op, std::vector<uint8_t> body) {
        const auto length = uint16_t(body.size() + 2);
        body.insert(body.begin(), {Hi(length), Lo(length)});
        return Reply{op, body};
    };
    // The reply body starts from the request; resize keeps only the first two or three request
    // bytes before the record is appended.
    std::vector<uint8_t> body(f.payload.begin(), f.payload.end());
    switch (f.op) {
    case 0x02E0:
        if (!Has(f, 1)) return {};
        return {{0x02E1, {f.payload[0], categoryBlocks}}};
    case 0x02E2:
        if (!Has(f, 2)) return {};
        body.resize(2);
        body.insert(body.end(), record.begin(), record.end());
        return {withLength(0x02E3, body)};
    case 0x02E4:
        if (!Has(f, 2)) return {};
        return {{0x02E5, {f.payload[0], f.payload[1], songBlocks}}};
    case 0x02E6:
        if (!Has(f, 3)) return {};
        body.resize(3);
        body.insert(body.end(), record.begin(), record.end());
        return {withLength(0x02E7, body)};
    default:
        return {};
    }
}

std::vector<Reply> CommandModule::Handle(const Received& f) {
    // The received log grows by one entry for each answered command, in arrival order.
    if ((f.op != 0xE3D4 && f.op != 0xF116) || !Has(f, 2) || Failing()) return {};
    received.push_back({f.payload[0], f.payload[1]});
    return {{uint16_t(f.op + 1), {f.payload[0], f.payload[1]}}};
}

std::string NuvoGateway::ZoneText() const {
    // Zone and source numbers are taken modulo 10 to stay one digit. The defaults give
    // "#Z1,ON,SRC1,VOL20,DND0,LOCK0\r".
    std::string text = "#Z" + std::to_string(zone % 10);
    if (!on) return text + ",OFF\r";
    return text + ",ON,SRC" + std::to_string(source % 10) + ",VOL" + std::to_string(volume) + ",DND0,LOCK0\r";
}

std::string NuvoGateway::SourceText(int sourceNumber) const {
    // Only the zone's current source reports playStatus; any other source number reports kIdle.
    const int status = sourceNumber == source ? playStatus : kIdle;
    return "#S" + std::to_string(sourceNumber % 10) + "DISPINFO,DUR" + std::to_string(duration) + ",POS" +
           std::to_string(position) + ",STATUS" + std::to_string(status % 10) + "\r";
}

Reply NuvoGateway::StatusFrame(const std::string& text) {
    return {0xEF02, std::vector<uint8_t>(text.begin(), text.end())};
}

std::vector<Reply> NuvoGateway::Handle(const Received& f) {
    // The configuration is consulted first; when it produces a reply, that reply alone is returned
    // and nothing is added to codes or received.
    if (auto reply = config.Answer(f, Failing())) return {*reply};
    auto replies = CommandModule::Handle(f);
    // A non-empty result means a generic command of at least two bytes from a healthy module,
    // which makes the two payload reads below in range.
    if (replies.empty()) return replies;
    const uint8_t code = f.payload[0], argument = f.payload[1];
    codes.push_back(code);
    auto report = [&](const std::string& text) { replies.push_back(StatusFrame(text)); };
    // Codes 161..169 select sources 1..9, so 163 selects source 3. Code 160 itself is not a
    // selection and falls to the default case.
    if (code > kSelectSource && code <= kSelectSource + 9) {
        source = code - kSelectSource;
        on = true;
        report(ZoneText());
        return replies;
    }
    switch (code) {
    case kZoneStatus:
        report(ZoneText());
        break;
    case kSourceStatus:
        report(SourceText(argument));
        break;
    case kPlayPause:
        playStatus = playStatus == kPlaying ? kPaused : kPlaying;
        report(SourceText());
        break;
    case kVolumeUp:
        // Up lowers the number toward 0, never below; down raises it toward kQuietest, never
        // above.
        volume = std::max(0, volume - 1);
        report(ZoneText());
        break;
    case kVolumeDown:
        volume = std::min(kQuietest, volume + 1);
        report(ZoneText());
        break;
    case kZoneOn:
    case kZoneOff:
        on = code == kZoneOn;
        report(ZoneText());
        break;
    default:
        report(ZoneText());
        report(SourceText());
        break;
    }
    return replies;
}

void RegisterModelKinds() {
    // A missing or non-numeric SUBNET or DEVICE field reads as 0, and a number above 255 keeps
    // only its low byte, so 300 becomes 44.
    auto address = [](const QStringList& s) { return std::pair{uint8_t(s.value(1).toInt()), uint8_t(s.value(2).toInt())}; };
    // Registers a model whose constructor takes only the address; the empty usage string marks it
    // as taking no argument.
    auto simple = [address]<class T>(const QString& kind, const char* what) {
        RegisterKind(
            kind,
            [address](const QStringList& s) -> std::unique_ptr<Device> {
                auto [subnet, device] = address(s);
                return std::make_unique<T>(subnet, device);
            },
            QString(), QString::fromUtf8(what));
    };
    simple.operator()<SceneModule>(QStringLiteral("scene"), "scene and sequence module");
    simple.operator()<UniversalSwitch>(QStringLiteral("switch"), "universal switches");
    simple.operator()<AcPanel>(QStringLiteral("ac"), "AC wall panel");
    simple.operator()<InputSensor>(QStringLiteral("inputs"), "four-input sensor");
    simple.operator()<PowerSensor>(QStringLiteral("power"),
                                   "power sensor of a TV or DVD, switched by generic commands 1 and 2");
    simple.operator()<SecurityModule>(QStringLiteral("security"),
                                      "security module, eight zones, two alarm logs");
    simple.operator()<PlayerLists>(QStringLiteral("lists"), "multi-zone player's category and song lists");
    simple.operator()<CommandModule>(QStringLiteral("command"), "module answering the two generic commands");
    simple.operator()<NuvoGateway>(QStringLiteral("nuvo"), "RS232 gateway in front of a NUVO audio system");
    simple.operator()<Rs232Gateway>(QStringLiteral("rs232"),
                                    "RS232 gateway: mode, serial port, 99 switches of 20 target commands");
    simple.operator()<MelvanePlayer>(QStringLiteral("player"),
                                     "multi-zone player: text commands, lists and file transfer");
    RegisterKind(
        QStringLiteral("curtain"),
        [address](const QStringList& s) -> std::unique_ptr<Device> {
            auto [subnet, device] = address(s);
            // The curtain count defaults to 2; the constructor clamps any other value into 1..16.
            return std::make_unique<CurtainModule>(subnet, device, s.size() > 3 ? s[3].toInt() : 2);
        },
        QStringLiteral("curtain:SUBNET:DEVICE[:CURTAINS]"),
        QStringLiteral("curtain module, 1-16 curtains (default 2)"));
    RegisterKind(
        QStringLiteral("sensor"),
        [address](const QStringList& s) -> std::unique_ptr<Device> {
            auto [subnet, device] = address(s);
            // The contact count defaults to 4; the constructor clamps it into 1..20.
            return std::make_unique<DryContactSensor>(subnet, device, s.size() > 3 ? s[3].toInt() : 4);
        },
        QStringLiteral("sensor:SUBNET:DEVICE[:CONTACTS]"),
        QStringLiteral("dry-contact sensor, 1-20 contacts (default 4)"));
    RegisterKind(
        QStringLiteral("meter"),
        [address](const QStringList& s) -> std::unique_ptr<Device> {
            auto [subnet, device] = address(s);
            auto meter = std::make_unique<Meter>(subnet, device);
            // The reading in whole kWh (0-65535) at factor 1: 3200 pulses a kWh.
            if (s.size() > 3) meter->pulses = s[3].toUInt() * 3200u;
            return meter;
        },
        QStringLiteral("meter:SUBNET:DEVICE[:KWH]"),
        QStringLiteral("electricity meter reading KWH (default 1)"));
    // The demo house's multi-zone players: a library of playlists on the SD
    // card and the FTP source, a song playing.
    RegisterKind(
        QStringLiteral("demoplayer"),
        [address](const QStringList& s) -> std::unique_ptr<Device> {
            auto [subnet, device] = address(s);
            auto player = std::make_unique<MelvanePlayer>(subnet, device);
            player->sources['1'].categories = MelvanePlayer::DemoLibrary(false);
            player->sources['2'].categories = MelvanePlayer::DemoLibrary(true);
            player->sources['1'].category = 0;
            player->sources['1'].song = 2;
            player->sources['1'].status = '2';
            player->categoriesPerBlock = 6;
            player->songsPerBlock = 8;
            return player;
        },
        QStringLiteral("demoplayer:SUBNET:DEVICE"),
        QStringLiteral("multi-zone player with the demo's playlists on its SD card and FTP source"));
}

}  // namespace busdev
