// The player's text replies (0x192F) and the numbers shown from them.
//
// Each parser takes the reply payload (ASCII, positions from 0) and returns
// the parsed values when the text has its form, nothing otherwise. Nothing is
// read beyond the payload; digit fields must be digits and fit their range.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

namespace player {

using Bytes = std::span<const uint8_t>;

// The value of a decimal digit character, 0 for any other character.
int DigitValue(char c);

// "#S" source "DISPINFO,DUR" digits ",POS" digits ",STATUS" status (at
// least 30 bytes). Times in tenths of a second.
struct TDispInfo {
    char Source = 0;
    char Status = 0; // '1' stop, '2' play, '3' pause; others leave the status
    int64_t DurationTenths = 0;
    int64_t PositionTenths = 0;
    bool operator==(const TDispInfo&) const = default;
};
std::optional<TDispInfo> ParseDispInfo(Bytes p);

// "#Z" zone ",ON,SRC" source ",VOL" one or two digits (at least 17 bytes):
// the player volume 0..99 (0 loudest). "VOL5," and "VOL5" CR read 5.
std::optional<int> ParseZoneStatus(Bytes p, char zone, char source);
// "#S" source "DISPMODE,STATUS" digit (at least 20 bytes): the play mode.
std::optional<int> ParseDispMode(Bytes p, char source);
// "#Z" zone ",ON,SRC", any source, ",VOL" (at least 17 bytes).
bool ParseOtherSourceStatus(Bytes p, char zone);
// "#S" source "DISPUPDATE,STATUS" digit CR (at least 22 bytes): the status.
std::optional<int> ParseDispUpdate(Bytes p, char source);

// The display lines: "#S" source "DISPLINE<n>," 0x02, lines 1 and 3 then
// 00 'L' 00 ':' or 00 'S' 00 ':', then UTF-16 big-endian text that ends at the
// unit 00 03, which CR must follow. Lines 1 and 3 do not compare the source.
std::optional<QString> ParseDispLine1(Bytes p);              // category n/m
std::optional<QString> ParseDispLine2(Bytes p, char source); // category name
std::optional<QString> ParseDispLine3(Bytes p);              // song n/m
std::optional<QString> ParseDispLine4(Bytes p, char source); // song name

// ---- Numbers as the page shows them ------------------------------------------

// Player volume 0..79 (0 loudest) as percent: round((1 - v/79) * 100).
// Nothing outside 0..79.
std::optional<int> PercentFromPlayerVolume(int volume);
// Percent 0..100 as player volume: round((1 - p/100) * 79), halves to even.
// Nothing outside 0..100.
std::optional<int> PlayerVolumeFromPercent(int percent);

// Whole seconds as "m : s" without padding ("4 : 5"); a started second is
// not counted.
QString PlayTimeText(int64_t tenths);
// round(position / duration * 100), halves to even, at most 100; 0 when the
// duration is 0.
int PlayProgress(int64_t positionTenths, int64_t durationTenths);
// The number before the first "/" of "n/m", -1 when that is empty or not a
// number.
int NumberBeforeSlash(const QString& text);
// 1 "Play one", 2 "Repeat one", 3 "Continued", 4 "Repeat all", else
// "Unknow mode".
QString PlayModeText(int mode);
// '1' "Stop", '2' "Play", '3' "Pause"; empty for any other character.
QString PlayStatusText(char status);

} // namespace player
