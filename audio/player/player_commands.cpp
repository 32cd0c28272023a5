/*
 * Builds the bytes sent to the multi-zone player and hands them to pblSendBUF with the matching
 * operation code. A text command is '*', a kind letter, a zone or source code, a word and CR.
 * Number fields are range-checked first; a refused number makes the sender send nothing and return
 * false. The open and read payloads are only built here, not sent.
 */
#include "player_commands.h"

#include "core/bus/socket.h"

#include <cstdlib>
#include <initializer_list>

namespace player {

namespace {

// One byte per character, as the player reads names; characters beyond
// Latin-1 cannot travel and become '?'.
char ByteOf(QChar c) {
    // Code points up to 0xFF map to the byte of the same value, so 'é' (U+00E9) travels as E9;
    // anything above, such as U+0416, becomes '?' and the name loses that character.
    return c.unicode() <= 0xFF ? char(c.unicode()) : '?';
}

QByteArray Latin1Bytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text)
        bytes.append(ByteOf(c));
    return bytes;
}

QByteArray Chars(std::initializer_list<char> chars) {
    return QByteArray(chars.begin(), qsizetype(chars.size()));
}

// The three digits of 0..999: hundreds, tens, units.
QByteArray ThreeDigits(int n) {
    // Callers keep n in 0..999: 7 gives "007", 42 gives "042", 305 gives "305".
    return Chars({char('0' + n / 100), char('0' + (n / 10) % 10), char('0' + n % 10)});
}

QByteArray Command(char kind, char code, const char* word) {
    QByteArray text = Chars({'*', kind, code});
    text.append(word);
    text.append('\r');
    return text;
}

void SendText(const QByteArray& text, uint8_t subnet, uint8_t device) {
    // The exact byte count goes with the buffer, since the text carries no length prefix and no
    // terminating zero.
    pblSendBUF(reinterpret_cast<const uint8_t*>(text.constData()), size_t(text.size()), opPlayerTextCommand,
               subnet, device);
}

} // namespace

QString SourceName(char code) {
    switch (code) {
    case kSourceSD:
        return QStringLiteral("SD Card");
    case kSourceFTP:
        return QStringLiteral("FTP");
    case kSourceAudioIn:
        return QStringLiteral("Audio In");
    default:
        return {};
    }
}

uint8_t ListKind(char source) {
    // FTP and audio input both read as 2.
    return source == kSourceSD ? 1 : 2;
}

uint8_t FileListKind(char source) {
    if (source == kSourceSD) return 1;
    // Unlike ListKind, audio input and any other code give 0 here.
    return source == kSourceFTP ? 2 : 0;
}

// ---- Text commands -------------------------------------------------------------

QByteArray ZoneStatusQueryText(char zone) {
    return Command('Z', zone, "STATUS?");
}

QByteArray PlayModeQueryText(char code) {
    return Command('Z', code, "PLAYMODE?");
}

std::optional<QByteArray> PlaySongText(char source, int list, int song) {
    // Both numbers must fit three digits; out of range yields nothing, and SendPlaySong then sends
    // nothing.
    if (list < 0 || list > 999 || song < 0 || song > 999) return std::nullopt;
    QByteArray text = Chars({'*', 'S', source});
    // Source '1', list 3 and song 12 give "*S1LIST003,SONG012" and CR.
    text += "LIST" + ThreeDigits(list) + ",SONG" + ThreeDigits(song) + '\r';
    return text;
}

QByteArray SourceCommandText(char source, SourceAction action) {
    switch (action) {
    case SourceAction::Play:
        return Command('S', source, "PLAY");
    case SourceAction::Stop:
        return Command('S', source, "STOP");
    case SourceAction::Next:
        return Command('S', source, "NEXT");
    case SourceAction::Prev:
        return Command('S', source, "PREV");
    case SourceAction::ModeUp:
        return Command('S', source, "MODE+");
    case SourceAction::ModeDown:
        return Command('S', source, "MODE-");
    case SourceAction::UpdateList:
        return Command('S', source, "UPDATELIST");
    }
    return {};
}

std::optional<QByteArray> ZoneVolumeText(char zone, int volume) {
    if (volume < 0 || volume > 99) return std::nullopt;
    QByteArray text = Chars({'*', 'Z', zone});
    text += "VOL";
    // Two digits, tens first: volume 7 gives "07", so zone '1' reads "*Z1VOL07" and CR.
    text += char('0' + volume / 10);
    text += char('0' + volume % 10);
    text += '\r';
    return text;
}

void SendZoneStatusQuery(char zone, uint8_t s, uint8_t d) {
    SendText(ZoneStatusQueryText(zone), s, d);
}
void SendPlayModeQuery(char code, uint8_t s, uint8_t d) {
    SendText(PlayModeQueryText(code), s, d);
}

bool SendPlaySong(char source, int list, int song, uint8_t s, uint8_t d) {
    const auto text = PlaySongText(source, list, song);
    if (text) SendText(*text, s, d);
    return text.has_value();
}

void SendPlay(char source, uint8_t s, uint8_t d) {
    SendText(SourceCommandText(source, SourceAction::Play), s, d);
}
void SendStop(char source, uint8_t s, uint8_t d) {
    SendText(SourceCommandText(source, SourceAction::Stop), s, d);
}
void SendNext(char source, uint8_t s, uint8_t d) {
    SendText(SourceCommandText(source, SourceAction::Next), s, d);
}
void SendPrev(char source, uint8_t s, uint8_t d) {
    SendText(SourceCommandText(source, SourceAction::Prev), s, d);
}

void SendModeStep(bool up, char source, uint8_t s, uint8_t d) {
    SendText(SourceCommandText(source, up ? SourceAction::ModeUp : SourceAction::ModeDown), s, d);
}

void SendModeSteps(int steps, char source, uint8_t s, uint8_t d) {
    // Steps -3 sends MODE- three times; 0 sends nothing. Each step is its own frame, sent without
    // waiting for a reply.
    for (int i = 0; i < std::abs(steps); ++i)
        SendModeStep(steps > 0, source, s, d);
}

bool SendZoneVolume(int volume, char zone, uint8_t s, uint8_t d) {
    const auto text = ZoneVolumeText(zone, volume);
    if (text) SendText(*text, s, d);
    return text.has_value();
}

void SendUpdateList(char source, uint8_t s, uint8_t d) {
    SendText(SourceCommandText(source, SourceAction::UpdateList), s, d);
}

void SendStateRequest(uint8_t s, uint8_t d) {
    pblSendBUF(nullptr, 0, opPlayerStateRequest, s, d);
}

void SendFileListRequest(char source, uint8_t s, uint8_t d) {
    pblSendBUF({FileListKind(source), 0, 0}, opPlayerFileList, s, d);
}

// ---- File transfer payloads ----------------------------------------------------

QByteArray EncodePlayerPath(const QString& path) {
    QByteArray out;
    out.reserve(path.size() * 2);
    // Counts the characters since the last backslash, to decide whether the segment before the
    // next backslash needs a 0 pad.
    int segment = 0;
    for (QChar c : path) {
        if (c == u'\\') {
            // For "\FTP_PLS\Rock.PLS" the first backslash comes with segment 0, giving 5C 00;
            // "FTP_PLS" has 7 characters, so 00 goes before the next 5C 00; the trailing
            // "Rock.PLS" is never padded, as padding happens only at a backslash.
            if (segment % 2 == 1) out.append('\0');
            out.append('\\');
            out.append('\0');
            segment = 0;
        } else {
            out.append(ByteOf(c));
            ++segment;
        }
    }
    return out;
}

std::optional<std::vector<uint8_t>> OpenByNamePayload(const QString& name, uint8_t r1, uint8_t r2) {
    const QByteArray bytes = Latin1Bytes(name);
    // Four header bytes plus the name: a 65-byte name makes 69 and is built, while a 66-byte one
    // would make 70 and is refused, which also keeps the length byte L below 256.
    if (size_t(bytes.size()) + 4 >= kLongOpenPayload) return std::nullopt;
    std::vector<uint8_t> p{0, r1, r2, uint8_t(bytes.size())};
    p.insert(p.end(), bytes.begin(), bytes.end());
    return p;
}

std::optional<std::vector<uint8_t>> OpenByPathPayload(const QString& path, uint8_t r1, uint8_t r2) {
    const QByteArray encoded = EncodePlayerPath(path);
    // Six fixed bytes here, the four-byte header and the two trailing zeros, so an encoded path of
    // at most 63 bytes passes.
    if (size_t(encoded.size()) + 6 >= kLongOpenPayload) return std::nullopt;
    std::vector<uint8_t> p{0, r1, r2, uint8_t(encoded.size())};
    p.insert(p.end(), encoded.begin(), encoded.end());
    p.insert(p.end(), {0, 0});
    return p;
}

std::vector<uint8_t> ReadRequestPayload(uint8_t r1, uint8_t r2, uint32_t offset, uint16_t count) {
    // Offset 2048 and count 1024 give 01 r1 r2 00 00 08 00 04 00, both numbers high byte first.
    return {1,
            r1,
            r2,
            uint8_t(offset >> 24),
            uint8_t(offset >> 16),
            uint8_t(offset >> 8),
            uint8_t(offset),
            uint8_t(count >> 8),
            uint8_t(count)};
}

} // namespace player
