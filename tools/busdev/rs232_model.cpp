/*
 * Answers an RS232 gateway's configuration requests against one stored Rs232Config. Answer matches
 * the operation and checks the payload length, then the failing flag and the switch and target
 * numbers, and then either changes or reads the config. Replies use the request operation plus one
 * and begin with 0xF8 on success or 0xF5 on refusal. Rs232Gateway::Handle passes each frame to
 * Answer along with Failing(), and DemoNuvo builds a filled-in configuration.
 */
#include "rs232_model.h"

#include <algorithm>
#include <string>

namespace busdev {

std::optional<Reply> Rs232Config::Answer(const Received& f, bool failing) {
    const auto& p = f.payload;
    auto has = [&](size_t n) { return p.size() >= n; };
    auto switchOk = [&](uint8_t sw) { return sw >= 1 && sw <= 99; };
    auto targetOk = [&](uint8_t t) { return t >= 1 && t <= 20; };
    const auto op = uint16_t(f.op + 1);
    // A refusal repeats, after F5, the switch and target numbers it was asked about.
    auto refuse = [&](std::vector<uint8_t> echo) {
        echo.insert(echo.begin(), 0xF5);
        return Reply{op, echo};
    };
    auto done = [&](std::vector<uint8_t> body) {
        body.insert(body.begin(), 0xF8);
        return Reply{op, body};
    };
    switch (f.op) {
    case 0xE41C:
        if (failing) return refuse({});
        return done({bandRate, stopBit});
    case 0xE41E:
        // Length is checked before the failing flag, so a request that is too short gets no answer
        // even from a failing device.
        if (!has(2)) return std::nullopt;
        if (failing) return refuse({});
        bandRate = p[0];
        stopBit = p[1];
        return done({});
    case 0xE420:
    case 0xE428:
        if (!has(1)) return std::nullopt;
        // The range check has to come before Switch(), whose at() would throw for 0 or 100.
        if (failing || !switchOk(p[0])) return refuse({p[0]});
        if (f.op == 0xE420) {
            const Rs232Switch& s = Switch(p[0]);
            return done({p[0], s.type, s.para1, s.para2});
        } else {
            std::vector<uint8_t> body{p[0]};
            const auto& remark = Switch(p[0]).remark;
            body.insert(body.end(), remark.begin(), remark.end());
            return done(body);
        }
    case 0xE422:
        if (!has(4)) return std::nullopt;
        if (failing || !switchOk(p[0])) return refuse({p[0]});
        Switch(p[0]).type = p[1];
        Switch(p[0]).para1 = p[2];
        Switch(p[0]).para2 = p[3];
        return done({p[0]});
    case 0xE42A:
        // 21 bytes: the switch number and a 20-byte remark; any further bytes are ignored.
        if (!has(21)) return std::nullopt;
        if (failing || !switchOk(p[0])) return refuse({p[0]});
        std::copy(p.begin() + 1, p.begin() + 21, Switch(p[0]).remark.begin());
        return done({p[0]});
    case 0xE424: {
        if (!has(2)) return std::nullopt;
        if (failing || !switchOk(p[0]) || !targetOk(p[1])) return refuse({p[0], p[1]});
        // Targets are numbered from 1, so target 1 is index 0.
        const Rs232Target& t = Switch(p[0]).targets[p[1] - 1];
        std::vector<uint8_t> body{p[0], p[1], t.timeID, t.charType};
        body.insert(body.end(), t.content.begin(), t.content.end());
        body.push_back(t.realLen);
        return done(body);
    }
    case 0xE426: {
        // 29 bytes: sw, t, TimeID, CharType, 24 content bytes at 4..27 and RealLEN at 28, which is
        // stored as sent, without a check against 24.
        if (!has(29)) return std::nullopt;
        if (failing || !switchOk(p[0]) || !targetOk(p[1])) return refuse({p[0], p[1]});
        Rs232Target& t = Switch(p[0]).targets[p[1] - 1];
        t.timeID = p[2];
        t.charType = p[3];
        std::copy(p.begin() + 4, p.begin() + 28, t.content.begin());
        t.realLen = p[28];
        return done({p[0], p[1]});
    }
    case 0xE42C:
        if (failing) return refuse({});
        return done({mode});
    case 0xE42E:
        if (!has(1)) return std::nullopt;
        if (failing) return refuse({});
        mode = p[0];
        return done({});
    default:
        return std::nullopt;
    }
}

Rs232Config Rs232Config::DemoNuvo() {
    Rs232Config c;
    int number = 0;
    auto add = [&](const std::string& remark, const std::string& command) {
        // Switches are numbered in call order: each zone takes 12 (zone 1 uses 1..12, with
        // SRC1..SRC6 at 7..12), so the zones end at 72, the sources take 73..96, "All zones off"
        // is 97, and 98 and 99 stay empty.
        Rs232Switch& s = c.Switch(++number);
        std::copy_n(remark.begin(), std::min<size_t>(remark.size(), 20), s.remark.begin());
        s.type = 1;
        Rs232Target& t = s.targets[0];
        t.timeID = 1;
        t.charType = 1;
        const std::string text = command + "\r";
        // The command gets a CR and is then cut to 24 bytes; RealLEN counts the CR, so
        // "*Z1STATUS?" gives 11.
        std::copy_n(text.begin(), std::min<size_t>(text.size(), 24), t.content.begin());
        t.realLen = uint8_t(std::min<size_t>(text.size(), 24));
    };
    for (int z = 1; z <= 6; ++z) {
        const std::string zone = "Zone " + std::to_string(z), code = "*Z" + std::to_string(z);
        add(zone + " on", code + "ON");
        add(zone + " off", code + "OFF");
        add(zone + " volume up", code + "VOL+");
        add(zone + " volume down", code + "VOL-");
        add(zone + " mute", code + "MUTE");
        add(zone + " status", code + "STATUS?");
        for (int s = 1; s <= 6; ++s)
            add(zone + " source " + std::to_string(s), code + "SRC" + std::to_string(s));
    }
    for (int s = 1; s <= 6; ++s) {
        const std::string source = "Source " + std::to_string(s), code = "*S" + std::to_string(s);
        add(source + " play", code + "PLAYPAUSE");
        add(source + " next", code + "NEXT");
        add(source + " previous", code + "PREV");
        add(source + " status", code + "STATUS?");
    }
    add("All zones off", "*ALLOFF");
    return c;
}

std::vector<Reply> Rs232Gateway::Handle(const Received& frame) {
    // One reply when Answer has one, none otherwise.
    if (auto reply = config.Answer(frame, Failing())) return {*reply};
    return {};
}

} // namespace busdev
