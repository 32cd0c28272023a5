/*
 * Simulates the player on the bus. Handle sends each received frame, by operation, to the
 * text-command, list, file-list or file handler, and each returns zero or more replies. Text
 * commands change the per-source state in sources, along with zoneSource and volume, and most
 * answer with PlayingInfo's status text and four display lines. Lists and FileList page through
 * the categories of the source chosen by a kind byte. File serves playlist files in two steps: an
 * open stores the file in opens_, and later chunk reads must come from the same sender and
 * operation with the same r1 and r2 bytes.
 */
#include "player_model.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>

namespace busdev {

namespace {

// Each playlist file is a header record followed by one record per song, all of this size and
// zero-filled, so two songs give 3 × 128 = 384 bytes.
constexpr int kRecord = 128;

using Bytes = std::vector<uint8_t>;

// Appends each UTF-16 unit high byte first, with no length or terminator, so "Café" becomes 00 43
// 00 61 00 66 00 E9.
void PutBigEndian(Bytes& out, const QString& text) {
    for (QChar c : text) {
        out.push_back(uint8_t(c.unicode() >> 8));
        out.push_back(uint8_t(c.unicode()));
    }
}

// At most maxUnits units of text, UTF-16 little-endian, at record[at].
void PutLittleEndian(QByteArray& record, int at, int maxUnits, const QString& text) {
    // Writes into a fixed slot of a record that is already zero-filled and adds no terminator, so
    // a shorter text is followed by the zeros left in place; the caller keeps at + 2 × maxUnits
    // inside the array.
    for (int i = 0; i < std::min<int>(maxUnits, int(text.size())); ++i) {
        record[at + 2 * i] = char(text[i].unicode() & 0xFF);
        record[at + 2 * i + 1] = char(text[i].unicode() >> 8);
    }
}

// Writes only the low 16 bits of v, high byte first; any higher bits are dropped.
void Put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// Big-endian: 0x00000180 becomes 00 00 01 80.
void Put32(Bytes& out, uint32_t v) {
    Put16(out, v >> 16);
    Put16(out, v & 0xFFFF);
}

// Reads four bytes big-endian; the caller has already checked that four bytes are there.
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// A payload whose bytes 0-1 hold its own length, as a long frame needs.
Reply Sized(uint16_t op, Bytes body) {
    // The length counts its own two bytes: a 10-byte body becomes 00 0C followed by the body.
    const auto length = uint32_t(body.size() + 2);
    body.insert(body.begin(), {uint8_t(length >> 8), uint8_t(length)});
    // The flag turns on once the final payload, length bytes included, reaches 70 bytes, because
    // 70 + 11 = 81 is the first total over 80.
    return {op, body, body.size() + 11 > 80};
}

Reply TextReply(const std::string& text) {
    Bytes payload(text.begin(), text.end());
    payload.push_back('\r');
    return {0x192F, payload};
}

// Builds the ASCII head "#S<source>DISPLINE<line>,", then 0x02, the prefix widened to two bytes
// per character, the text as big-endian UTF-16, and 00 03 CR; line becomes a single digit, so it
// must stay within 0 to 9.
Reply DisplayLine(char source, int line, const char* prefix, const QString& text) {
    const std::string head = std::string("#S") + source + "DISPLINE" + char('0' + line) + ",";
    Bytes payload(head.begin(), head.end());
    payload.push_back(0x02);
    for (const char* c = prefix; *c; ++c)
        payload.insert(payload.end(), {0, uint8_t(*c)});
    PutBigEndian(payload, text);
    payload.insert(payload.end(), {0x00, 0x03, '\r'});
    return {0x192F, payload};
}

// Everything before the first dot: "Rock.PLS" gives "Rock".
QString BaseName(const QString& fileName) {
    return fileName.section(u'.', 0, 0);
}
// Everything after the last dot: "Rock.PLS" gives "PLS".
QString Extension(const QString& fileName) {
    return fileName.section(u'.', -1);
}

} // namespace

// The FTP categories are numbered 1 and 3, so every lookup of a category must go by its number,
// not its position.
MelvanePlayer::MelvanePlayer(uint8_t subnet, uint8_t device) : Device(subnet, device, 0x0110) {
    Source sd;
    sd.categories = {{1, QStringLiteral("Rock.PLS"), {QStringLiteral("Thunder"), QStringLiteral("Stone")}},
                     {2, QStringLiteral("Jazz.pls"), {QStringLiteral("Blue in Green")}}};
    Source ftp;
    ftp.categories = {{1, QStringLiteral("Morning.PLS"), {QStringLiteral("Sunrise"), QStringLiteral("Café")}},
                      {3, QStringLiteral("Evening.PLS"), {QStringLiteral("Dusk")}}};
    sources['1'] = sd;
    sources['2'] = ftp;
}

std::vector<MelvanePlayer::Category> MelvanePlayer::DemoLibrary(bool ftp) {
    static const char* const sd[] = {
        "Jazz classics", "Morning coffee", "Rock anthems", "Film scores", "Chill evening",
        "Party mix",     "Piano",          "Summer hits",  "Acoustic",    "Kids"};
    static const char* const net[] = {"Radio shows", "Podcasts", "Audiobooks", "Concerts",
                                      "Lounge",      "Workout",  "Classics"};
    std::vector<Category> library;
    const auto& names = ftp ? std::vector<const char*>(std::begin(net), std::end(net))
                            : std::vector<const char*>(std::begin(sd), std::end(sd));
    for (size_t i = 0; i < names.size(); ++i) {
        Category c;
        c.number = int(i) + 1;
        c.fileName = QString::fromLatin1(names[i]) + QStringLiteral(".PLS");
        // Songs are named after the first word of the list name: "Jazz classics" gives "Jazz no.
        // 1", "Jazz no. 2" and so on.
        const QString word = QString::fromLatin1(names[i]).section(u' ', 0, 0);
        // The count 8 + (i × 5 mod 13) runs from 8 to 20: i = 1 gives 13 songs, and i = 3 gives 8
        // + 2 = 10.
        const int songs = 8 + int(i * 5 % 13);
        for (int s = 1; s <= songs; ++s)
            c.songs << QStringLiteral("%1 no. %2").arg(word).arg(s);
        library.push_back(c);
    }
    // The first SD category has 8 songs, so index 2 always exists.
    if (!ftp) library[0].songs[2] = QStringLiteral("Take Five");
    return library;
}

MelvanePlayer::Source* MelvanePlayer::SourceOf(char code) {
    auto it = sources.find(code);
    return it == sources.end() ? nullptr : &it->second;
}

// List kinds map to source codes: 1 to '1', 2 to '2', and anything else to null.
MelvanePlayer::Source* MelvanePlayer::SourceOfKind(uint8_t kind) {
    return kind == 1 ? SourceOf('1') : kind == 2 ? SourceOf('2') : nullptr;
}

std::vector<Reply> MelvanePlayer::Handle(const Received& f) {
    switch (f.op) {
    case 0x192E:
        if (Failing()) return {};
        return Text(std::string(f.payload.begin(), f.payload.end()));
    case 0x027E: {
        const Source* s = SourceOf(zoneSource);
        // Reports kOk, the zone's source code and that source's status, using '1' (stop) when
        // zoneSource has no entry in sources.
        return {{0x027F, {kOk, uint8_t(zoneSource), uint8_t(s ? s->status : '1')}}};
    }
    case 0x02E0:
    case 0x02E2:
    case 0x02E4:
    case 0x02E6:
        // Lists stay silent while the device is failing, whereas FileList and File reply with
        // kFailed themselves.
        return Failing() ? std::vector<Reply>{} : Lists(f);
    case 0x0216:
        return FileList(f);
    case 0x0210:
    case 0x020A:
        return File(f);
    default:
        return {};
    }
}

// ---- Text commands ------------------------------------------------------------------

std::vector<Reply> MelvanePlayer::PlayingInfo(char code) {
    Source* s = SourceOf(code);
    // A missing source, or one with no categories, gets no reply at all.
    if (!s || s->categories.empty()) return {};
    // Indexes are pulled back into range before use, because a LIST command stores the song
    // unchecked: "SONG000" leaves song at -1, which is clamped here to 0.
    s->category = std::clamp(s->category, 0, int(s->categories.size()) - 1);
    const Category& c = s->categories[size_t(s->category)];
    const int songs = int(c.songs.size());
    s->song = songs ? std::clamp(s->song, 0, songs - 1) : 0;
    const std::string info = std::string("#S") + code + "DISPINFO,DUR" + std::to_string(s->durationTenths) +
                             ",POS" + std::to_string(s->positionTenths) + ",STATUS" + s->status;
    return {TextReply(info),
            DisplayLine(code, 1, "L:", QStringLiteral("%1/%2").arg(c.number).arg(s->categories.size())),
            DisplayLine(code, 2, "", BaseName(c.fileName)),
            DisplayLine(code, 3, "S:", QStringLiteral("%1/%2").arg(s->song + 1).arg(songs)),
            DisplayLine(code, 4, "", songs ? c.songs[s->song] : QString())};
}

std::vector<Reply> MelvanePlayer::Text(const std::string& raw) {
    // A command needs at least '*', a letter, a code character and the closing CR; anything else
    // is dropped without a reply.
    if (raw.size() < 4 || raw.back() != '\r' || raw[0] != '*') return {};
    const std::string t = raw.substr(0, raw.size() - 1);
    // For "*S2NEXT\r", code is '2' and word is "NEXT".
    const char code = t[2];
    const std::string word = t.substr(3);
    auto zoneStatus = [&] {
        return TextReply(std::string("#Z") + code + ",ON,SRC" + zoneSource + ",VOL" + std::to_string(volume));
    };
    auto modeReply = [&](const Source& s) {
        return TextReply(std::string("#S") + code + "DISPMODE,STATUS" + char('0' + s.mode));
    };
    if (t[1] == 'Z') {
        if (word == "STATUS?") return {zoneStatus()};
        if (word == "PLAYMODE?") {
            const Source* s = SourceOf(code);
            return s ? std::vector<Reply>{modeReply(*s)} : std::vector<Reply>{};
        }
        // The volume needs exactly two digits: "VOL07" sets 7, while "VOL7" and "VOL100" get no
        // reply.
        if (word.size() == 5 && word.starts_with("VOL") && std::isdigit(uint8_t(word[3])) &&
            std::isdigit(uint8_t(word[4]))) {
            volume = (word[3] - '0') * 10 + (word[4] - '0');
            return {zoneStatus()};
        }
        return {};
    }
    Source* s = t[1] == 'S' ? SourceOf(code) : nullptr;
    if (!s) return {};
    // On an empty category songs is 0, so NEXT and PREV fall through to the final else and get no
    // reply.
    const int songs = s->categories.empty() ? 0 : int(s->categories[size_t(s->category)].songs.size());
    if (word == "PLAY") {
        s->status = '2';
        // Playing a source also makes it the zone's source, which the 0x027E reply and the zone
        // status then report.
        zoneSource = code;
    } else if (word == "STOP") {
        s->status = '1';
    } else if (word == "NEXT" && songs) {
        // NEXT and PREV wrap around: with 3 songs, NEXT from index 2 goes to 0, and PREV from 0
        // goes to (0 + 3 - 1) mod 3 = 2.
        s->song = (s->song + 1) % songs;
    } else if (word == "PREV" && songs) {
        s->song = (s->song + songs - 1) % songs;
    } else if (word == "MODE+" || word == "MODE-") {
        // Modes cycle through 1..4 in both directions: MODE+ takes 4 to 1, and MODE- takes 1 to (1
        // + 2) mod 4 + 1 = 4 and 3 to 2. Only the mode is reported, not the playing info.
        s->mode = word == "MODE+" ? s->mode % 4 + 1 : (s->mode + 2) % 4 + 1;
        return {modeReply(*s)};
    } else if (word == "UPDATELIST") {
        Reply done = TextReply(std::string("#S") + code + "DISPUPDATE,STATUS2");
        // The "updated" reply is held back by updateMs, so a listener sees STATUS1 first and
        // STATUS2 later.
        done.delayMs = updateMs;
        return {TextReply(std::string("#S") + code + "DISPUPDATE,STATUS1"), done};
    } else if (word.size() == 15 && word.starts_with("LIST") && word.substr(7, 5) == ",SONG") {
        const int list = std::atoi(word.substr(4, 3).c_str()), song = std::atoi(word.substr(12, 3).c_str());
        auto it = std::find_if(s->categories.begin(), s->categories.end(),
                               [&](const Category& c) { return c.number == list; });
        // An unknown list number gets no reply and changes nothing.
        if (it == s->categories.end()) return {};
        s->category = int(it - s->categories.begin());
        // The 1-based song is stored without a range check, because PlayingInfo clamps it; unlike
        // PLAY, this leaves zoneSource as it was.
        s->song = song - 1;
        s->status = '2';
    } else {
        return {};
    }
    return PlayingInfo(code);
}

// ---- List reads ------------------------------------------------------------------------

std::vector<Reply> MelvanePlayer::Lists(const Received& f) {
    const auto& p = f.payload;
    // p[0] is the list kind; an unknown kind gives an empty category list, so the replies report
    // zero entries instead of staying silent.
    if (p.empty()) return {};
    Source* s = SourceOfKind(p[0]);
    const auto& categories = s ? s->categories : std::vector<Category>{};
    // Rounds up: 5 categories at 2 per block give 3 blocks; the result is cut to one byte.
    auto blocks = [](size_t n, int per) { return uint8_t((n + size_t(per) - 1) / size_t(per)); };
    auto category = [&](int number) -> const Category* {
        for (const Category& c : categories)
            if (c.number == number) return &c;
        return nullptr;
    };
    switch (f.op) {
    case 0x02E0:
        return {{0x02E1, {p[0], blocks(categories.size(), categoriesPerBlock)}}};
    case 0x02E2: {
        if (p.size() < 2) return {};
        Bytes body{p[0], 0, 0};
        // Blocks are numbered from 1, and block 0 is read as block 1; block 2 at 2 per block
        // starts at index 2, and a block past the end returns only the header.
        const size_t first = size_t(std::max(p[1] - 1, 0)) * size_t(categoriesPerBlock);
        for (size_t i = first; i < std::min(categories.size(), first + size_t(categoriesPerBlock)); ++i) {
            body.push_back(uint8_t(categories[i].number));
            // The byte count is two per UTF-16 unit, cut to one byte for names longer than 127
            // units.
            body.push_back(uint8_t(categories[i].fileName.size() * 2));
            PutBigEndian(body, categories[i].fileName);
        }
        return {Sized(0x02E3, body)};
    }
    case 0x02E4: {
        if (p.size() < 2) return {};
        // Categories are found by number; an unknown number reports 0 song blocks.
        const Category* c = category(p[1]);
        return {{0x02E5, {p[0], p[1], c ? blocks(size_t(c->songs.size()), songsPerBlock) : uint8_t(0)}}};
    }
    case 0x02E6: {
        if (p.size() < 3) return {};
        const Category* c = category(p[1]);
        // A missing category, or a block past the end, gives the five header bytes with no
        // entries.
        Bytes body{p[0], p[1], p[2], 0, 0};
        const size_t first = size_t(std::max(p[2] - 1, 0)) * size_t(songsPerBlock);
        for (size_t i = first; c && i < std::min(size_t(c->songs.size()), first + size_t(songsPerBlock));
             ++i) {
            body.push_back(0);
            body.push_back(uint8_t(c->songs[qsizetype(i)].size() * 2));
            PutBigEndian(body, c->songs[qsizetype(i)]);
            body.push_back(0);
        }
        return {Sized(0x02E7, body)};
    }
    default:
        return {};
    }
}

std::vector<Reply> MelvanePlayer::FileList(const Received& f) {
    if (f.payload.empty()) return {};
    const uint8_t kind = f.payload[0];
    const Source* s = SourceOfKind(kind);
    if (!s || Failing()) return {Sized(0x0217, {kind, kFailed, 0, 0})};
    // The count byte caps the entries at 255 and also bounds the loop below.
    Bytes body{kind, kOk, uint8_t(std::min<size_t>(s->categories.size(), 255)), 0};
    for (size_t i = 0; i < body[2]; ++i) {
        const QString& name = s->categories[i].fileName;
        // Each entry is the base name padded or cut to 17 characters, then up to three extension
        // characters, then a 0: "Rock.PLS" gives "Rock", 13 spaces and "PLS"; a shorter extension
        // makes the entry shorter.
        const QByteArray text =
            (BaseName(name).leftJustified(17, u' ', true) + Extension(name).left(3)).toLatin1();
        body.insert(body.end(), text.begin(), text.end());
        body.push_back(0);
    }
    return {Sized(0x0217, body)};
}

// ---- Playlist files --------------------------------------------------------------------

QByteArray MelvanePlayer::FileByName(const Category& c) {
    QByteArray file(kRecord * (c.songs.size() + 1), '\0');
    file[10] = char(c.number);
    // The header record holds the category number at byte 10 and up to 27 units of name from byte
    // 48, ending by byte 102.
    PutLittleEndian(file, 48, 27, c.fileName);
    for (int i = 0; i < c.songs.size(); ++i) {
        // Song i goes in record i + 1: up to 27 units of title at +2, an 8-byte short name such as
        // "SONG10  " at +56, and "MP3" at +64.
        const int at = kRecord * (i + 1);
        PutLittleEndian(file, at + 2, 27, c.songs[i]);
        const QByteArray shortName = QStringLiteral("SONG%1").arg(i + 1).leftJustified(8, u' ').toLatin1();
        std::copy(shortName.begin(), shortName.end(), file.begin() + at + 56);
        std::copy_n("MP3", 3, file.begin() + at + 64);
    }
    return file;
}

QByteArray MelvanePlayer::FileByPath(const Category& c) {
    QByteArray file(kRecord * (c.songs.size() + 1), '\0');
    file[0] = char(c.number);
    const auto count = uint32_t(c.songs.size());
    // The song count follows the number as four big-endian bytes at 1..4; the name at byte 8 may
    // take 60 units, reaching the end of the record.
    for (int i = 0; i < 4; ++i)
        file[1 + i] = char(count >> (24 - 8 * i));
    PutLittleEndian(file, 8, 60, c.fileName);
    for (int i = 0; i < c.songs.size(); ++i) {
        const int at = kRecord * (i + 1);
        // Each song record starts with its 1-based number as two big-endian bytes.
        file[at] = char((i + 1) >> 8);
        file[at + 1] = char(i + 1);
        PutLittleEndian(file, at + 2, 60, c.songs[i]);
    }
    return file;
}

QString MelvanePlayer::DecodePath(const uint8_t* bytes, size_t n) {
    QString path;
    // Each nonzero byte becomes one character with the same value, 0 to 255.
    for (size_t i = 0; i < n; ++i)
        if (bytes[i] != 0) path.append(QChar(bytes[i])); // 0 bytes follow backslashes and pad segments
    return path;
}

std::optional<QByteArray> MelvanePlayer::FindFile(const QString& requested, bool byPath) const {
    QString name = requested;
    // A by-name request searches source '1' first, then '2'.
    QList<char> codes{'1', '2'};
    if (byPath) {
        // A by-path request needs exactly two non-empty segments: "\SD_PLS\Rock.PLS" splits into
        // SD_PLS and Rock.PLS, and the folder, in any case, picks the only source searched.
        const QStringList parts = requested.split(u'\\', Qt::SkipEmptyParts);
        if (parts.size() != 2) return std::nullopt;
        const QString folder = parts[0].toUpper();
        if (folder != QStringLiteral("FTP_PLS") && folder != QStringLiteral("SD_PLS")) return std::nullopt;
        codes = {folder.startsWith(u'F') ? '2' : '1'};
        name = parts[1];
    }
    // Files stored in files take precedence over generated ones in both modes, whatever the
    // folder; because the map's ordering is case-sensitive, the case-insensitive match needs a
    // scan.
    for (const auto& [fileName, data] : files)
        if (fileName.compare(name, Qt::CaseInsensitive) == 0) return data;
    for (char code : codes) {
        auto it = sources.find(code);
        if (it == sources.end()) continue;
        for (const Category& c : it->second.categories)
            if (c.fileName.compare(name, Qt::CaseInsensitive) == 0)
                return byPath ? FileByPath(c) : FileByName(c);
    }
    return std::nullopt;
}

std::vector<Reply> MelvanePlayer::File(const Received& f) {
    const auto& p = f.payload;
    const bool byPath = f.op == 0x020A;
    const uint16_t reply = uint16_t(f.op + 1);
    if (p.size() < 4) return {};
    // Opens are keyed by the sender's subnet and device plus the operation, so by-name and by-path
    // transfers from one sender stay apart, and a new open replaces the earlier one for that key.
    const std::pair key{uint16_t(f.senderSubnet << 8 | f.senderDevice), f.op};
    if (p[0] == 0) { // open
        // p[3] is the name length; the name starts at byte 4, and all of it must be present.
        const size_t n = p[3];
        if (p.size() < 4 + n) return {};
        const QString name =
            byPath ? DecodePath(p.data() + 4, n)
                   : QString::fromLatin1(reinterpret_cast<const char*>(p.data() + 4), qsizetype(n));
        const auto data = Failing() ? std::nullopt : FindFile(name, byPath);
        if (!data) return {{reply, {kFailed, 0, p[1], p[2], 0, 0, 0, 0}}};
        opens_[key] = {p[1], p[2], *data};
        // The second byte is 1 for a by-name open and 0 for a by-path one, the reverse of the
        // chunk reply's flag.
        Bytes open{kOk, uint8_t(byPath ? 0 : 1), p[1], p[2]};
        Put32(open, uint32_t(data->size()));
        return {{reply, open}};
    }
    // A read needs 9 bytes: the 1, r1, r2, a 4-byte offset and a 2-byte count. It is answered only
    // for a stored open with the same r1 and r2, and Failing() is not checked here.
    if (p[0] != 1 || p.size() < 9) return {};
    auto it = opens_.find(key);
    if (it == opens_.end() || it->second.r1 != p[1] || it->second.r2 != p[2]) return {};
    const QByteArray& data = it->second.data;
    const uint32_t offset = Get32(p.data() + 3);
    const uint32_t asked = uint32_t(p[7]) << 8 | p[8];
    const uint32_t left = offset < uint32_t(data.size()) ? uint32_t(data.size()) - offset : 0;
    // A 384-byte file read at offset 256 with 200 bytes asked gives 128; an offset at or past the
    // end gives a header with count 0. The open stays stored, so the file can be read again.
    const uint32_t count = std::min({asked, uint32_t(std::max(maxChunk, 0)), left});
    Bytes body{kOk, uint8_t(byPath ? 1 : 0), p[1], p[2]};
    Put32(body, offset);
    Put16(body, count);
    if (count) body.insert(body.end(), data.begin() + offset, data.begin() + offset + count);
    return {Sized(reply, body)};
}

} // namespace busdev
