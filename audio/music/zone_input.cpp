/*
 * Checks what an installer typed for a zone before it is stored: CheckZoneInput runs CheckZoneName
 * first, then ParsePlayerAddress on the subnet and device fields, and returns the first error
 * found. An exceptZoneID of 0 marks an add, where empty address fields count as 0.
 */
#include "zone_input.h"

namespace music {

std::optional<int> ParsePlayerAddress(const QString& text, bool emptyIsZero) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return emptyIsZero ? std::optional<int>(0) : std::nullopt;
    // Digits only, so a sign that toInt would accept is refused: "+5" fails here.
    for (QChar c : t)
        if (c < '0' || c > '9') return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    // A digit string too long for int fails toInt; "007" gives 7, "255" is refused.
    if (!ok || v < 0 || v > kMaxPlayerAddress) return std::nullopt;
    return v;
}

ZoneInputError CheckZoneName(const QString& name, const std::vector<ShownZoneName>& shownNames,
                             int exceptZoneID) {
    const QString n = name.trimmed();
    if (n.isEmpty()) return ZoneInputError::EmptyName;
    for (QChar c : n)
        if (c.category() == QChar::Other_Control || c == ',') return ZoneInputError::BadName;
    for (const ShownZoneName& z : shownNames)
        if (z.ZoneID != exceptZoneID && z.Name.trimmed().compare(n, Qt::CaseInsensitive) == 0)
            return ZoneInputError::DuplicateName;
    return ZoneInputError::None;
}

ZoneInputError CheckZoneInput(const MelvaneZoneInput& input, const std::vector<ShownZoneName>& shownNames,
                              int exceptZoneID) {
    const ZoneInputError name = CheckZoneName(input.Name, shownNames, exceptZoneID);
    if (name != ZoneInputError::None) return name;
    const bool adding = exceptZoneID == 0;
    // The subnet is checked before the device, so only the subnet error shows when both are bad.
    if (!ParsePlayerAddress(input.SubNetID, adding)) return ZoneInputError::BadSubNetID;
    if (!ParsePlayerAddress(input.DeviceID, adding)) return ZoneInputError::BadDeviceID;
    return ZoneInputError::None;
}

} // namespace music
