// What the panel sends to the multi-zone player: the text commands (0x192E),
// the state request, the playlist file list request, and the payloads of the
// file transfer (open by name or by path, read a chunk).
//
// The builders are pure and return the bytes; the senders put them on the bus
// through the one frame sender, to the player's subnet and device, and wait
// for nothing: callers judge success by the player's replies.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace player {

constexpr uint16_t opPlayerTextCommand = 0x192E; // reply 0x192F
constexpr uint16_t opPlayerTextReply = 0x192F;
constexpr uint16_t opPlayerFileReadByPath = 0x020A; // reply 0x020B
constexpr uint16_t opPlayerFileRead = 0x0210;       // reply 0x0211
constexpr uint16_t opPlayerFileList = 0x0216;       // reply 0x0217
constexpr uint16_t opPlayerStateRequest = 0x027E;   // reply 0x027F

// Every zone command names zone '1', whatever the zone.
constexpr char kZoneCode = '1';
constexpr char kSourceSD = '1', kSourceFTP = '2', kSourceAudioIn = '6';

// "SD Card", "FTP", "Audio In"; empty for another code.
QString SourceName(char code);
// The source as the list reads carry it: 1 for the SD card, 2 otherwise.
uint8_t ListKind(char source);
// The source as the file list request carries it: 1, 2, or 0 for any other.
uint8_t FileListKind(char source);

// ---- Text commands -------------------------------------------------------------
// ASCII text ending in CR, no length prefix. Number fields are written as
// fixed digits; a number that does not fit its field is refused (nothing).

QByteArray ZoneStatusQueryText(char zone); // "*Z" zone "STATUS?" CR
QByteArray PlayModeQueryText(char code);   // "*Z" code "PLAYMODE?" CR
// "*S" source "LIST" nnn ",SONG" nnn CR; list and song 0..999.
std::optional<QByteArray> PlaySongText(char source, int list, int song);

enum class SourceAction { Play, Stop, Next, Prev, ModeUp, ModeDown, UpdateList };
// "*S" source "PLAY" | "STOP" | "NEXT" | "PREV" | "MODE+" | "MODE-" | "UPDATELIST" CR
QByteArray SourceCommandText(char source, SourceAction action);
// "*Z" zone "VOL" nn CR; volume 0..99 (the player uses 0..79, 0 loudest).
std::optional<QByteArray> ZoneVolumeText(char zone, int volume);

// Senders. Those with a number field return false, sending nothing, when it
// is out of range.
void SendZoneStatusQuery(char zone, uint8_t subnet, uint8_t device);
void SendPlayModeQuery(char code, uint8_t subnet, uint8_t device);
// Callers pass the audio page's current source code (workers too).
bool SendPlaySong(char source, int list, int song, uint8_t subnet, uint8_t device);
void SendPlay(char source, uint8_t subnet, uint8_t device);
void SendStop(char source, uint8_t subnet, uint8_t device);
void SendNext(char source, uint8_t subnet, uint8_t device);
void SendPrev(char source, uint8_t subnet, uint8_t device);
void SendModeStep(bool up, char source, uint8_t subnet, uint8_t device);
// |steps| mode steps back to back, up for steps > 0, down for steps < 0.
void SendModeSteps(int steps, char source, uint8_t subnet, uint8_t device);
bool SendZoneVolume(int volume, char zone, uint8_t subnet, uint8_t device);
void SendUpdateList(char source, uint8_t subnet, uint8_t device);

void SendStateRequest(uint8_t subnet, uint8_t device);                 // 0x027E, no payload
void SendFileListRequest(char source, uint8_t subnet, uint8_t device); // 0x0216 [kind, 0, 0]

// ---- File transfer payloads ----------------------------------------------------

// An open whose payload would reach this size needs a long frame, which the
// open does not build; such opens are refused.
constexpr size_t kLongOpenPayload = 70;
constexpr int kChunkSize = 1024; // the most a read request asks for

// A path as the player expects it in a by-path open: characters as single
// bytes, each backslash followed by a 0 byte, and a segment of odd length
// padded with a 0 byte before the backslash that ends it.
// "\FTP_PLS\Rock.PLS" -> 5C 00 "FTP_PLS" 00 5C 00 "Rock.PLS".
QByteArray EncodePlayerPath(const QString& path);

// [0, r1, r2, L, name]: nothing when the payload would reach 70 bytes.
std::optional<std::vector<uint8_t>> OpenByNamePayload(const QString& name, uint8_t r1, uint8_t r2);
// [0, r1, r2, D, encoded path, 0, 0]: nothing when it would reach 70 bytes.
std::optional<std::vector<uint8_t>> OpenByPathPayload(const QString& path, uint8_t r1, uint8_t r2);
// [1, r1, r2, offset (4, high first), count (2, high first)]
std::vector<uint8_t> ReadRequestPayload(uint8_t r1, uint8_t r2, uint32_t offset, uint16_t count);

} // namespace player
