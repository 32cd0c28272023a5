// Writes the seed corpus of the fuzz targets: valid datagrams of every kind
// the receive step hands on (one file each) into <dir>/receive, command list
// texts into <dir>/command_rows, every send-out request and reply into
// <dir>/sendout, the player's text replies and records into <dir>/player,
// alarm-log records (the log byte, then the reply's payload) into
// <dir>/alarm_record, ini files in every encoding the reader knows into
// <dir>/ini, NUVO status texts into <dir>/nuvo, feeds for the RSS reader into
// <dir>/rss, the command-row editor's cell texts into <dir>/command_cells, the
// video page's typed searches into <dir>/video_search, what an installer
// types for a player zone into <dir>/zone_input, the room and light dialogs'
// fields into <dir>/settings_input, the sensor and curtain dialogs' fields into
// <dir>/device_input, RS232 gateway backup files and replies into
// <dir>/rs232, damaged files' check reports and data roots into
// <dir>/startup_advice, and records of saves left behind into
// <dir>/cut_off_records.
//
//   fuzz_seeds DIR
#include "fuzz_seeds.h"
#include "core/bus/crc.h"
#include "core/bus/frame.h"
#include "core/bus/operations.h"
#include "core/bus/sendout_codec.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& s) {
    return {s.begin(), s.end()};
}

// The header of every seed frame: from the seeds' device to the panel.
bus::FrameHeader Header(uint16_t op) {
    bus::FrameHeader h;
    h.senderIP = {127, 0, 0, 11};
    h.senderSubnet = fuzzseeds::kSubnet;
    h.senderDevice = fuzzseeds::kDevice;
    h.deviceType = 0x0258;
    h.operation = op;
    h.targetSubnet = 1;
    h.targetDevice = bus::kPanelDevice;
    return h;
}

Bytes Datagram(uint16_t op, Bytes payload, bool longFrame = false) {
    const bus::FrameHeader h = Header(op);
    if (longFrame) { // the length goes into payload bytes 0..1
        payload[0] = uint8_t(payload.size() >> 8);
        payload[1] = uint8_t(payload.size());
    }
    return bus::BuildDatagram(h, payload, longFrame);
}

// A plain datagram whose length byte claims another length, its CRC made
// right again (the receive filter checks it at the datagram's end).
Bytes Claiming(Bytes datagram, uint8_t claimed) {
    datagram[bus::kViewOffset] = claimed;
    const uint16_t crc =
        bus::Crc16(datagram.data() + bus::kViewOffset, datagram.size() - bus::kViewOffset - 2);
    datagram[datagram.size() - 2] = uint8_t(crc >> 8);
    datagram[datagram.size() - 1] = uint8_t(crc);
    return datagram;
}

// A video client reply: sub-reply code d, status, then the rest.
Bytes VideoClient(uint16_t d, Bytes rest) {
    Bytes payload{0, 0, uint8_t(d >> 8), uint8_t(d)};
    payload.insert(payload.end(), rest.begin(), rest.end());
    return Datagram(opVideoClient, payload, true);
}

// The first bytes of a datagram, as a receiver gets it when the rest is lost.
Bytes Cut(Bytes datagram, size_t keep) {
    datagram.resize(std::min(datagram.size(), keep));
    return datagram;
}

std::vector<Bytes> ReceiveSeeds() {
    Bytes alarmEntry(34, 3);
    alarmEntry[0] = 0xF8, alarmEntry[1] = 0, alarmEntry[2] = 1;
    Bytes meter(16, 0);
    meter[12] = 12, meter[13] = 3, meter[14] = 4, meter[15] = 5;
    Bytes gatewayTime{0xF8, 1, 1, 2, 0};
    gatewayTime.resize(29, 'a');
    gatewayTime.push_back(5);
    Bytes gatewayRemark = Text("x\001Gateway remark text!");
    gatewayRemark[0] = 0xF8;
    return {
        Datagram(ReplyTo(opSceneControl), {1, 2}),
        Datagram(0x001B, {0xF8}),
        Datagram(0x0032, {1, 0xF8}),
        Datagram(ReplyTo(opReadChannelLevels), {4, 0, 50, 100, 0}),
        Datagram(0x0105, {1, 2}),
        Datagram(0x0107, {0xF8, 1, 3}),
        Datagram(0x010D, {1, 4, 0}),
        Datagram(ReplyTo(opReadSensorInputs), {1, 2, 3, 4}),
        Datagram(0x0137, {1, 2, 3, 4, 5, 6, 7, 8}),
        Datagram(0x0139, {0, 3, 0, 1, 0, 3}),
        Datagram(0x013B, alarmEntry),
        Datagram(0x013F, {0xF8, 1}),
        Datagram(ReplyTo(opReadAcLimits), {16, 30, 10, 28}),
        Datagram(0xD909, meter),
        Datagram(0xD91B, meter),
        Datagram(0xD921, {0, 2}),
        Datagram(ReplyTo(opReadPowerState), {1, 1}),
        Datagram(ReplyTo(opReadPowerThreshold), {40}),
        Datagram(ReplyTo(opReadSensorStatus), {1, 2, 3, 4, 5, 6}),
        Datagram(0xE01D, {1, 0}),
        Datagram(ReplyTo(opReadAcState), {1, 24, 0x21, 0, 22, 20}),
        Datagram(0xE0EF, {0xF8}),
        Datagram(ReplyTo(opReadAcUnit), {0}),
        Datagram(ReplyTo(opReadAcModes), {3, 0, 1, 2, 0, 2, 0, 1}),
        Datagram(0xE3D5, {1}),
        Datagram(ReplyTo(opAcControl), {1, 1}),
        Datagram(0xE3E1, {1, 1}),
        Datagram(ReplyTo(opReadCurtainStatus), {1, 2}),
        Datagram(0xF117, {1}),
        Datagram(opNuvoStatus, Text("#Z1,ON,SRC1,VOL5,DND0\r")),
        Datagram(opNuvoStatus, Text("#S1DISPINFO,DUR2450,POS1255,STATUS2\r")),
        Datagram(opNuvoStatus, Text("#S1DISPLINE1,\"12/40\"\r")),
        VideoClient(2, {0xF8, 0, 3, 0}),
        VideoClient(4, {0xF8, 0, 1, 'a', 'b'}),
        VideoClient(8, {0, 0, 0, 7, 0xF8}),
        VideoClient(14, {0xF8, 1, 2, 0, 4, 'n', 'a', 'm', 'e', 0, 40, 3}),
        VideoClient(12, {0xF8, 1, 3, 0, 4, 'C', 'a', 'f', 0xE9, 1, 40, 0}),
        // Declares fewer bytes than its fields, as a normal frame.
        Datagram(opVideoClient, {0, 9, 0, 12, 0xF8, 1, 2, 0, 1, 'A', 1, 40, 3}),
        // Long frames cut on the way: inside a status reply's name, inside a page.
        Cut(VideoClient(14, {0xF8, 1, 2, 0, 6, 'A', 'b', 'c', 'd', 'e', 'f', 0, 40, 3}), 25 + 11),
        Cut(VideoClient(4, {0xF8, 0, 1, 0, 1, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'}), 25 + 9),
        Datagram(0xE41D, {0xF8, 3, 1}),
        Datagram(0xE425, gatewayTime),
        Datagram(0xE429, gatewayRemark),
        Datagram(ReplyTo(opPlayerTextCommand), Text("\x01#REPLY text")),
        // A four-input sensor's reply as the zone page reads it: n, kinds, states.
        Datagram(ReplyTo(opReadSensorInputs), {0xF8, 4, 1, 0, 2, 1, 0, 1, 0, 1}),
        // Sensor replies whose length byte claims more than they carry.
        Claiming(Datagram(ReplyTo(opReadSensorStatus), {1, 2, 0}), 40),
        Claiming(Datagram(ReplyTo(opReadSensorInputs), {0xF8, 4, 1, 1, 1, 1, 0, 1, 0}), 60),
        // Long sensor replies: whole, cut short, and one with no payload at
        // all (its CRC stands where the declared length would be).
        Datagram(ReplyTo(opReadSensorStatus), {0, 0, 1, 0, 1, 0}, true),
        Cut(Datagram(ReplyTo(opReadSensorInputs), {0, 0, 4, 1, 1, 1, 1, 0, 1, 0, 1}, true), 25 + 6),
        bus::BuildDatagram(Header(ReplyTo(opReadSensorStatus)), {}, true),
    };
}

const char* const kCommandRows[] = {
    "1-1-12-4-3-100-0-0",
    " 7 - 1 - 12 - 4 - 3 - 100 - 65 - 250 - extra",
    "1-1-12-0-1-5-0-0;2-1-13-12-1-1024-0-250;3-1-14-10-3-1-0-0;",
    "1-255-255-255-65535-65535-65535-60000",
};

// Every send-out request and reply the panel and the client exchange.
std::vector<Bytes> SendOutSeeds() {
    using namespace bus::sendout;
    SendItemRequest item;
    item.name = "Demo clip";
    item.url = "http://127.0.0.1/demo.mp4";
    PageReply page;
    page.selected = "One";
    page.entries = {"One", "Two"};
    StatusReply status;
    status.name = "Demo clip";
    SendItemRequest latin1 = item;
    latin1.name = NameBytes(QStringLiteral("Café 日本"));
    latin1.url = NameBytes(QStringLiteral("http://127.0.0.1/café.mp4"));
    return {Encode(PageCountRequest{}), Encode(PageRequest{}),
            Encode(RepeatRequest{}),    Encode(item),
            Encode(DeleteRequest{}),    Encode(TransportRequest{}),
            EncodeStatusRequest(),      Encode(VolumeRequest{}),
            Encode(PageCountReply{}),   Encode(page),
            Encode(RepeatReply{}),      Encode(SendItemReply{}),
            EncodeDeleteReply(0xF8),    Encode(status),
            Encode(VolumeReply{}),      Encode(latin1)};
}

// Ini files: UTF-8, Latin-1 (one byte that UTF-8 refuses, beside bytes that
// alone would read as UTF-8), UTF-8 with its mark, UTF-16 both ways, CRLF.
std::vector<Bytes> IniSeeds() {
    const std::string text = "; names\n[DBRoom]\n00001=Kitchen\n00002=Living room\n[Empty]\n\n[S]\nk = v \n";
    Bytes utf16le{0xFF, 0xFE}, utf16be{0xFE, 0xFF};
    for (char c : std::string("[DBRoom]\r\n00001=K\xFC"
                              "che\r\n")) {
        utf16le.push_back(uint8_t(c)), utf16le.push_back(0);
        utf16be.push_back(0), utf16be.push_back(uint8_t(c));
    }
    return {
        Text(text),
        Text("[S]\nname=Caf\xE9\nother=\xC3\xA9\n"),
        Text("\xEF\xBB\xBF[DBRoom]\n00001=K\xC3\xBC"
             "che\n"),
        utf16le,
        utf16be,
        Text("[A]\r\nx=1\r\n[a]\r\nx=2\r\n=no key\r\n[B\r\n"),
    };
}

// Client list pages: a full one, one with a selected name and non-ASCII
// names, an empty one.
std::vector<Bytes> VideoListSeeds() {
    using namespace bus::sendout;
    PageReply full;
    for (int i = 0; i < 32; ++i)
        full.entries.push_back("Holiday video " + QByteArray::number(i) + " from the summer");
    full.last = 31;
    PageReply accents{kDone, 2, 1, 3, 0, 40, 32, 33, "Caf\xc3\xa9", {"Caf\xc3\xa9", "Gar\xe7on"}};
    PageReply empty;
    empty.last = kNoLastIndex;
    return {Encode(full), Encode(accents), Encode(empty)};
}

// The player's text replies, a category record and a playlist header.
std::vector<Bytes> PlayerSeeds() {
    std::vector<Bytes> seeds;
    for (const char* text : {"#S1DISPINFO,DUR1234,POS0012,STATUS2\r", "#Z1,ON,SRC1,VOL30\r",
                             "#S1DISPMODE,STATUS3\r", "#S1DISPUPDATE,STATUS1\r"})
        seeds.push_back(Text(text));
    Bytes record(128, 0);
    record[0] = 1;
    const char name[] = "R\0o\0c\0k\0.\0P\0L\0S\0";
    std::copy(name, name + sizeof name - 1, record.begin() + 8);
    seeds.push_back(record);
    return seeds;
}

// An alarm-log record of the first (log 0) or second log (log 1).
Bytes AlarmRecord(uint8_t log, Bytes fields, const std::string& remark) {
    Bytes input{log, 0xF8, 0, 7};
    input.insert(input.end(), fields.begin(), fields.end());
    std::string text = remark;
    text.resize(20, ' ');
    input.insert(input.end(), text.begin(), text.end());
    return input;
}

std::vector<Bytes> AlarmRecordSeeds() {
    Bytes nulPadded = AlarmRecord(0, {3, 26, 12, 14, 9, 5, 7, 1, 60, 2, 1}, "Back door");
    std::fill(nulPadded.end() - 11, nulPadded.end(), 0);
    return {
        AlarmRecord(0, {1, 26, 12, 14, 10, 0, 0, 1, 60, 2, 1}, "Alarm 1"),
        AlarmRecord(1, {2, 24, 2, 29, 23, 59, 59, 1, 60, 1, 3}, "Door 'A'"),
        AlarmRecord(0, {2, 26, 2, 30, 10, 0, 0, 1, 60, 1, 3}, "30 February"),
        AlarmRecord(1, {2, 26, 1, 1, 24, 0, 0, 1, 60, 1, 3}, "Hour 24"),
        AlarmRecord(0, {4, 26, 5, 1, 8, 0, 0, 1, 60, 5, 2}, "Tab\tand\rbell\a"),
        nulPadded,
    };
}

// NUVO status texts: zone, song line and play information.
std::vector<Bytes> NuvoSeeds() {
    return {Text("#Z1,ON,SRC1,VOL5,DND0\r"), Text("#Z2,OFF\r"), Text("#S1DISPINFO,DUR2450,POS1255,STATUS2\r"),
            Text("#S1DISPLINE1,\"12/40\"\r"), Text("#S3DISPLINE4,\"Song\"\r")};
}

bool Write(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir / "receive");
    std::filesystem::create_directories(dir / "command_rows");
    std::filesystem::create_directories(dir / "sendout");
    std::filesystem::create_directories(dir / "video_list");
    std::filesystem::create_directories(dir / "player");
    std::filesystem::create_directories(dir / "alarm_record");
    std::filesystem::create_directories(dir / "ini");
    std::filesystem::create_directories(dir / "nuvo");
    std::filesystem::create_directories(dir / "command_cells");
    int n = 0;
    bool ok = true;
    for (const Bytes& datagram : ReceiveSeeds())
        ok = Write(dir / "receive" / ("seed-" + std::to_string(++n)), datagram) && ok;
    n = 0;
    for (const char* rows : kCommandRows)
        ok = Write(dir / "command_rows" / ("seed-" + std::to_string(++n)), Text(rows)) && ok;
    n = 0;
    for (const Bytes& payload : SendOutSeeds())
        ok = Write(dir / "sendout" / ("seed-" + std::to_string(++n)), payload) && ok;
    n = 0;
    for (const Bytes& payload : VideoListSeeds())
        ok = Write(dir / "video_list" / ("seed-" + std::to_string(++n)), payload) && ok;
    n = 0;
    for (const Bytes& payload : PlayerSeeds())
        ok = Write(dir / "player" / ("seed-" + std::to_string(++n)), payload) && ok;
    n = 0;
    for (const Bytes& record : AlarmRecordSeeds())
        ok = Write(dir / "alarm_record" / ("seed-" + std::to_string(++n)), record) && ok;
    n = 0;
    for (const Bytes& file : IniSeeds())
        ok = Write(dir / "ini" / ("seed-" + std::to_string(++n)), file) && ok;
    n = 0;
    for (const Bytes& text : NuvoSeeds())
        ok = Write(dir / "nuvo" / ("seed-" + std::to_string(++n)), text) && ok;
    // Feeds for the RSS reader.
    std::filesystem::create_directories(dir / "rss");
    n = 0;
    for (const char* feed :
         {"<?xml version=\"1.0\"?>\n<rss version=\"2.0\">\n <channel>\n  <item><title>t</title>"
          "<description>&lt;b&gt;Sunny&lt;/b&gt;<![CDATA[<script>x()</script>]]></description></item>\n"
          " </channel>\n</rss>\n",
          "<rss><channel><!-- c --><item/><item><description><p style='x'>Rain<br/></p></description></item>"
          "</channel></rss>",
          "<html><body><p>not a feed</p></body></html>",
          // Items of every shape one after the other, each on a line of its
          // own; a '>' in quoted attributes, preformatted lines, inline words
          // after an empty block; and the same as text cut into items.
          "<rss><channel><item><description>Monday sunny, 21 C</description></item>"
          "<item><description>&lt;div&gt;Sunny&lt;/div&gt;</description></item>"
          "<item><description><![CDATA[<b>Mon<ul><li>20 C<pre>Tue]]></description></item>"
          "<item><description><![CDATA[Today</p><b>is<i> sunny</i></b> <a href=\"x?a>b\" title='>'>Rain</a>"
          "<pre>\r\nMon 20\nTue 21</pre>]]></description></item></channel></rss>",
          "Monday sunny\x1e<div>Sunny</div>\x1e"
          "21 C\x1e<table><tr><td>Mon<td>20\x1e<pre>a\nb"})
        ok = Write(dir / "rss" / ("seed-" + std::to_string(++n)), Text(feed)) && ok;
    {
        // Elements nested past the reader's depth, and a description of
        // '<a' that never closes.
        std::string nested, unclosed;
        for (int level = 0; level < 300; ++level)
            nested = "<d>" + nested + "</d>";
        for (int k = 0; k < 500; ++k)
            unclosed += "&lt;a";
        // Markup nested past what the reducer keeps, in character data:
        // 100,000 levels of <b> (700 KB; the fuzzer reads its first bytes,
        // still far past the bound) and tables in tables.
        std::string bold = "<![CDATA[", tables = "<![CDATA[";
        for (int level = 0; level < 100000; ++level)
            bold += "<b>";
        bold += "deep";
        for (int level = 0; level < 100000; ++level)
            bold += "</b>";
        bold += "]]>";
        for (int level = 0; level < 100; ++level)
            tables += "<table><tr><td>";
        tables += "cell]]>";
        // End tags HTML lets out, at the depth bound: a forecast table
        // without </td></tr> in 30 divs, items and paragraphs never closed,
        // elements written as <div/>, text in a table outside its cells.
        std::string implied = "<![CDATA[";
        for (int level = 0; level < 30; ++level)
            implied += "<div>";
        implied += "<table>Week<tr><th>Day<th>High";
        for (int row = 0; row < 7; ++row)
            implied += "<tr><td>Mon<td>20C<td>21C<td>-<td>x";
        implied += "</table><ul>";
        for (int item = 0; item < 120; ++item)
            implied += "<li>Item<p>a<p>b";
        implied += "</ul><div/>end<tr><td>c<br/></tr>]]>";
        // Text right after a block, an empty element or an empty table, in
        // a list before its first item, and around blocks that keep no tag,
        // also at the depth bound.
        std::string lines = "<![CDATA[<div>Sunny</div>21 C x<div>a<div>b</div>c</div><p>Today</p><b/>Sunny"
                            "Forecast<table></table>Updated<table/>up<table><tr></tr></table>a</p>b"
                            "Today<ul><b>Week:</b><li>Mon</ul><h5>Wind</h5>10<blockquote>Rain</blockquote>"
                            "<dl><dt>Mon<dd>20C</dl><hr>end";
        for (int level = 0; level < 31; ++level)
            lines += "<div>";
        lines += "<div>Sunny</div>21 C<ul><b>Week:</b><li>Mon</ul>]]>";
        for (const std::string& description : {nested, unclosed, bold, tables, implied, lines})
            ok = Write(dir / "rss" / ("seed-" + std::to_string(++n)),
                       Text("<rss><channel><item><description>" + description +
                            "</description></item></channel></rss>")) &&
                 ok;
    }
    // The media library: share paths, folder names and a JPEG header.
    std::filesystem::create_directories(dir / "media_library");
    n = 0;
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x3C, 0x00, 0x5A, 0x03,
                        0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
    for (const Bytes& seed :
         {Text("\\\\nas\\videos\\Drama\\"), Text("x' or '1'='1"), Text("..\\evil.jpg"), jpeg})
        ok = Write(dir / "media_library" / ("seed-" + std::to_string(++n)), seed) && ok;
    // The command-row editor's cells, as its grid shows them.
    n = 0;
    for (const char* cells : {"1|1|Bob's lamp|1|12|Single channel|2(Channel)|75(Level)|2:30(Run time)|300",
                              "2|2||1|30|Curtain|1(Switch)|Close(State)|N/A|0",
                              "3|x|porch|1|12|Broadcast channel|All channels|3(Scene)|N/A|0",
                              "4|4|alarm|1|65|Alarm|1(Area)|Burglar(Alarm type)|N/A|60000"})
        ok = Write(dir / "command_cells" / ("seed-" + std::to_string(++n)), Text(cells)) && ok;
    // The video page's typed searches.
    std::filesystem::create_directories(dir / "video_search");
    n = 0;
    for (const Bytes& seed :
         {Text("Bob's"), Text("100%"), Text("a_b"), Text("k\\s"), Text("'; drop table x; --")})
        ok = Write(dir / "video_search" / ("seed-" + std::to_string(++n)), seed) && ok;
    // What an installer types for a player zone: name, SubNetID, DeviceID.
    std::filesystem::create_directories(dir / "zone_input");
    n = 0;
    for (const char* typed : {"Living room\n1\n90", "O'Neil\n\n", "Hall, upstairs\n1\n255", " Study \n254\n0",
                              "K\xc3\xbc"
                              "che; [x]=y\n007\n-1",
                              "\x07"
                              "bell\nabc\n1"})
        ok = Write(dir / "zone_input" / ("seed-" + std::to_string(++n)), Text(typed)) && ok;
    // The room and light dialogs' fields, one a line: running times, name,
    // subnet, device, channel, order (a room takes order, name, picture).
    std::filesystem::create_directories(dir / "settings_input");
    n = 0;
    for (const char* typed : {"2\nKitchen\nRooms/kitchen.jpg", "-1\nHall\nx.jpg", "0\n \n",
                              "1\n0\n30\n59\nDesk lamp\n1\n12\n3\n4", "61\n0\n0\n0\nx\n1\n1\n1\n1",
                              "0\n0\n0\n0\nO'Neil\n255\n1\n1\n1", " 7 \n0\n0\n0\nA\n0\n0\n0\n+3"})
        ok = Write(dir / "settings_input" / ("seed-" + std::to_string(++n)), Text(typed)) && ok;
    // The AC panel and water heater fields (subnet, device, channel) and a
    // NUVO zone number.
    for (const char* typed :
         {"1\n40\n14\n3", "255\n1a\n-1\n-1", " 254 \n0\n254\n2147483648", "\n+7\n0x1\n-2"})
        ok = Write(dir / "settings_input" / ("seed-" + std::to_string(++n)), Text(typed)) && ok;
    // The sensor and curtain dialogs' fields, one a line: subnet, device,
    // contact, order, a curtain parameter, a run time, a sound file name.
    std::filesystem::create_directories(dir / "device_input");
    n = 0;
    for (const char* typed : {"1\n50\n4\n\n254\n75\nbell.wav", "255\n0\n-1\nx\n-1\n5000\n../escape.wav",
                              "0\n254\n9\n-3\n 12 \n-7\nC:\\wav\\a.wav", "a\n\n\n\n\n\n..\n"})
        ok = Write(dir / "device_input" / ("seed-" + std::to_string(++n)), Text(typed)) && ok;
    // RS232 gateway: backup files (0 first) and replies (1, the reply's
    // choice, switch, target, payload).
    std::filesystem::create_directories(dir / "rs232");
    n = 0;
    auto file = [](const char* text) {
        Bytes b{0};
        for (const uint8_t c : Text(text))
            b.push_back(c);
        return b;
    };
    const Bytes rs232[] = {
        file("[Mode]\r\nMode=2\r\n\r\n\r\n[SerialPort]\r\nBandRate=7\r\nStopBit=1\r\n\r\n\r\n"
             "[1-Remark]\r\nRemark=Zone 1 on\r\n[1-Config]\r\nType=1\r\nPara1=0\r\nPara2=0\r\n"
             "[1-1-Target]\r\nTimeID=1\r\nCharType=1\r\nContent=42,90,300,abc\r\nRealLEN=6\r\n"),
        file("[1-Remark]\n[1-2-TARGET]\ntimeid=256\n"),
        file("\xEF\xBB\xBF[Mode]\r\nMode=5\r\n[1-Remark]\r\n[2-Remark]\r\n[2-Config]\r\nType=x\r\n[100-"
             "Remark]\r\n"),
        {1, 4, 5, 2, 0xF8, 5, 2, 3, 1, 'A', 'B', 0, 0, 0, 0, 0, 0,
         0, 0, 0, 0, 0,    0, 0, 0, 0, 0,   0,   0, 0, 0, 0, 0, 2},
        {1, 6, 7, 0, 0xF8, 7, 'A', '\r', '\n', '[', 0, 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 2, 3, 0, 0xF8, 3, 1, 2, 3},
        {1, 8, 0, 0, 0xF5},
    };
    for (const Bytes& seed : rs232)
        ok = Write(dir / "rs232" / ("seed-" + std::to_string(++n)), seed) && ok;
    // Start-up refusals: check reports of damaged files and data roots.
    std::filesystem::create_directories(dir / "startup_advice");
    n = 0;
    std::string report = "*** in database main ***";
    for (int cell = 31; cell >= 0; --cell)
        report += "\nOn tree page 19 cell " + std::to_string(cell) + ": Offset 32639 out of range 3837..4092";
    for (const std::string& text : {report,
                                    std::string("*** in database main ***\nPage 34: btreeInitPage() "
                                                "returns error code 11"),
                                    std::string("/srv/Joe's panel"), std::string("/srv/my panel/"),
                                    std::string("/srv/caf\xC3\xA9 $HOME `id`")})
        ok = Write(dir / "startup_advice" / ("seed-" + std::to_string(++n)), Text(text)) && ok;
    // Records of saves left behind: file, prepared file and digest, 0x1f
    // between them, 0x1e between records.
    std::filesystem::create_directories(dir / "cut_off_records");
    n = 0;
    const std::string digest =
        "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"; // of "test"
    for (const std::string& records :
         {std::string("wav/bell.wav\x1f.bell.wav.tessaro-save-Abc123\x1f") + digest,
          std::string("Message/20120305.wav\x1f\x1f") + digest + "\x1eMessage/linked/canary.wav\x1f\x1f" +
              digest,
          std::string(
              "Database/Config/English.ini\x1f.English.ini.tessaro-save-Xyz789\x1ftest\x1e"
              "../outside/canary.wav\x1f\x1f\x1elinked/canary.wav\x1f.canary.wav.tessaro-save-Abc123\x1f") +
              digest,
          std::string("Database/DB.db\x1f\x1f\x1etessaro.lock\x1f\x1f\x1eMessage/a\nb.wav\x1f\x1f")})
        ok = Write(dir / "cut_off_records" / ("seed-" + std::to_string(++n)), Text(records)) && ok;
    return ok ? 0 : 1;
}
