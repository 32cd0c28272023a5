/*
 * Parses the player's ASCII status replies by fixed byte offsets and turns their numbers into what
 * the page shows. Each public parser checks a minimum length and the literal words at fixed
 * positions with Has and ByteAt, which never read past the payload, then reads its digit or text
 * fields; any mismatch gives nullopt. The four display-line parsers share DispLine, which checks
 * the ASCII head and hands the rest to LineText for big-endian UTF-16 decoding. The number helpers
 * round through RoundQuotient, working on an integer quotient and remainder with no floating
 * point.
 */
#include "player_text.h"

#include <algorithm>
#include <cstring>

namespace player {

namespace {

constexpr uint8_t CR = 0x0D;
// Nine digits cap a field at 999,999,999 tenths, so the int64 accumulation in NumberUpToComma
// cannot overflow.
constexpr int kMaxTimeDigits = 9; // tenths of a second: more than three years

bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// The literal text at pos, wholly inside the payload.
bool Has(Bytes p, size_t pos, const char* literal) {
    const size_t n = std::strlen(literal);
    // pos is compared with the size before the subtraction so that size - pos cannot wrap around.
    return pos <= p.size() && p.size() - pos >= n && std::memcmp(p.data() + pos, literal, n) == 0;
}

bool ByteAt(Bytes p, size_t pos, uint8_t value) {
    return pos < p.size() && p[pos] == value;
}

// The decimal number of 1..kMaxTimeDigits digits from pos up to the next
// ","; pos moves to that ",".
std::optional<int64_t> NumberUpToComma(Bytes p, size_t& pos) {
    int64_t value = 0;
    int digits = 0;
    for (; pos < p.size() && p[pos] != ','; ++pos) {
        // The digit count is raised and checked before the multiply, so a tenth digit returns
        // before the value grows; any non-digit before the comma also fails.
        if (!IsDigit(p[pos]) || ++digits > kMaxTimeDigits) return std::nullopt;
        value = value * 10 + (p[pos] - '0');
    }
    // An empty field or a payload that ends before any comma fails; for "1234," the result is
    // 1234, with pos left on the comma.
    if (digits == 0 || pos >= p.size()) return std::nullopt;
    return value;
}

// The UTF-16 big-endian text from pos to the unit 00 03, which must be
// followed by CR.
std::optional<QString> LineText(Bytes p, size_t pos) {
    QString text;
    // Only whole two-byte units are read, so a trailing odd byte or an end without 00 03 gives
    // nullopt; each unit is appended as it stands, so a surrogate pair arrives as its two halves.
    for (; pos + 1 < p.size(); pos += 2) {
        const char16_t unit = char16_t(p[pos] << 8 | p[pos + 1]);
        if (unit == 0x0003) {
            if (!ByteAt(p, pos + 2, CR)) return std::nullopt;
            return text;
        }
        text.append(QChar(unit));
    }
    return std::nullopt;
}

// "#S" source "DISPLINE<line>," 0x02 and, for lines 1 and 3, the prefix.
std::optional<QString> DispLine(Bytes p, char line, std::optional<char> source, char prefix) {
    // The '\0' lets Has measure the word with strlen; the word spans bytes 3..12, which puts the
    // 0x02 at byte 13.
    const char word[] = {'D', 'I', 'S', 'P', 'L', 'I', 'N', 'E', line, ',', '\0'};
    // The length is checked before p[2] is read; with no source given, any byte is accepted there.
    if (!Has(p, 0, "#S") || p.size() < 3 || (source && p[2] != uint8_t(*source))) return std::nullopt;
    if (!Has(p, 3, word) || !ByteAt(p, 13, 0x02)) return std::nullopt;
    size_t text = 14;
    if (prefix) {
        // head has no terminator and is compared with an explicit length of 4 over bytes 14..17,
        // so the text starts at 18 instead of 14.
        const char head[] = {'\0', prefix, '\0', ':'};
        if (p.size() < 18 || std::memcmp(p.data() + 14, head, 4) != 0) return std::nullopt;
        text = 18;
    }
    return LineText(p, text);
}

// Halves to even: q + r/d rounded, for d > 0 and 0 <= r < d.
int64_t RoundQuotient(int64_t q, int64_t r, int64_t d) {
    // Worked: q=2, r=1, d=2 stays 2, while q=3 with the same half becomes 4; r=29, d=79 stays,
    // since 58 < 79.
    if (2 * r > d || (2 * r == d && q % 2 != 0)) ++q;
    return q;
}

} // namespace

int DigitValue(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::optional<TDispInfo> ParseDispInfo(Bytes p) {
    // "DISPINFO,DUR" fills bytes 3..14, so the duration digits begin at 15; after ",POS", pos += 4
    // lands on the position digits, and the status byte sits seven bytes past the second comma.
    if (p.size() < 30 || !Has(p, 0, "#S") || !Has(p, 3, "DISPINFO,DUR")) return std::nullopt;
    size_t pos = 15;
    const auto duration = NumberUpToComma(p, pos);
    if (!duration || !Has(p, pos, ",POS")) return std::nullopt;
    pos += 4;
    const auto position = NumberUpToComma(p, pos);
    if (!position || !Has(p, pos, ",STATUS") || pos + 7 >= p.size()) return std::nullopt;
    return TDispInfo{char(p[2]), char(p[pos + 7]), *duration, *position};
}

std::optional<int> ParseZoneStatus(Bytes p, char zone, char source) {
    // Zone is byte 2, ",ON,SRC" fills 3..9, source is byte 10 and ",VOL" fills 11..14; the floor
    // of 17 bytes makes p[16] readable.
    if (p.size() < 17 || !Has(p, 0, "#Z") || p[2] != uint8_t(zone) || !Has(p, 3, ",ON,SRC") ||
        p[10] != uint8_t(source) || !Has(p, 11, ",VOL") || !IsDigit(p[15]))
        return std::nullopt;
    // "VOL5," reads 5 because byte 16 is not a digit; "VOL42" reads 42; a third digit is refused.
    if (!IsDigit(p[16])) return p[15] - '0';
    if (p.size() > 17 && IsDigit(p[17])) return std::nullopt; // three digits: out of range
    return (p[15] - '0') * 10 + (p[16] - '0');
}

std::optional<int> ParseDispMode(Bytes p, char source) {
    // The 15-byte word ends at byte 17, so the mode digit is byte 18; the floor of 20 also needs
    // one byte after it, which is never read.
    if (p.size() < 20 || !Has(p, 0, "#S") || p[2] != uint8_t(source) || !Has(p, 3, "DISPMODE,STATUS") ||
        !IsDigit(p[18]))
        return std::nullopt;
    return p[18] - '0';
}

bool ParseOtherSourceStatus(Bytes p, char zone) {
    // Same layout as ParseZoneStatus, but neither the source byte 10 nor the volume digits are
    // examined.
    return p.size() >= 17 && Has(p, 0, "#Z") && p[2] == uint8_t(zone) && Has(p, 3, ",ON,SRC") &&
           Has(p, 11, ",VOL");
}

std::optional<int> ParseDispUpdate(Bytes p, char source) {
    // The word fills bytes 3..19, the digit is byte 20 and CR must be byte 21.
    if (p.size() < 22 || !Has(p, 0, "#S") || p[2] != uint8_t(source) || !Has(p, 3, "DISPUPDATE,STATUS") ||
        !IsDigit(p[20]) || p[21] != CR)
        return std::nullopt;
    return p[20] - '0';
}

std::optional<QString> ParseDispLine1(Bytes p) {
    return DispLine(p, '1', std::nullopt, 'L');
}
std::optional<QString> ParseDispLine2(Bytes p, char source) {
    if (p.size() < 17) return std::nullopt;
    return DispLine(p, '2', source, 0);
}
std::optional<QString> ParseDispLine3(Bytes p) {
    return DispLine(p, '3', std::nullopt, 'S');
}
std::optional<QString> ParseDispLine4(Bytes p, char source) {
    return DispLine(p, '4', source, 0);
}

// ---- Numbers ---------------------------------------------------------------------

std::optional<int> PercentFromPlayerVolume(int v) {
    if (v < 0 || v > 79) return std::nullopt;
    const int64_t n = 100 * int64_t(79 - v);
    // v=40: n=3900, q=49, r=29, so the result rounds down to 49; v=0 gives 100 and v=79 gives 0.
    return int(RoundQuotient(n / 79, n % 79, 79));
}

std::optional<int> PlayerVolumeFromPercent(int percent) {
    if (percent < 0 || percent > 100) return std::nullopt;
    const int64_t n = 79 * int64_t(100 - percent);
    // percent=50: n=3950, q=39, r=50, an exact half with odd q, so the result is 40.
    return int(RoundQuotient(n / 100, n % 100, 100));
}

QString PlayTimeText(int64_t tenths) {
    // Negative times count as 0; 2455 tenths is 245 seconds, shown as "4 : 5".
    const int64_t seconds = std::max<int64_t>(tenths, 0) / 10;
    return QStringLiteral("%1 : %2").arg(seconds / 60).arg(seconds % 60);
}

int PlayProgress(int64_t position, int64_t duration) {
    if (duration <= 0 || position <= 0) return 0;
    const int64_t n = 100 * position;
    // A position of 300 in 1200 gives n=30000, exactly 25; a position past the duration is held at
    // 100.
    return int(std::min<int64_t>(RoundQuotient(n / duration, n % duration, duration), 100));
}

int NumberBeforeSlash(const QString& text) {
    // section returns the whole text when there is no slash, so "12" yields 12; "/40" leaves an
    // empty head whose toInt fails, giving -1.
    const QString head = text.section(u'/', 0, 0).trimmed();
    bool ok = false;
    const int n = head.toInt(&ok);
    return ok ? n : -1;
}

QString PlayModeText(int mode) {
    switch (mode) {
    case 1:
        return QStringLiteral("Play one");
    case 2:
        return QStringLiteral("Repeat one");
    case 3:
        return QStringLiteral("Continued");
    case 4:
        return QStringLiteral("Repeat all");
    default:
        return QStringLiteral("Unknow mode");
    }
}

QString PlayStatusText(char status) {
    switch (status) {
    case '1':
        return QStringLiteral("Stop");
    case '2':
        return QStringLiteral("Play");
    case '3':
        return QStringLiteral("Pause");
    default:
        return {};
    }
}

} // namespace player
