// What an installer types for a zone of the multi-zone player, checked
// before anything is stored: its name (kept in the names file as typed) and
// the bus address of the player serving it.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace music {

// What the installer typed: the name and the two address fields as text.
struct MelvaneZoneInput {
    QString Name;
    QString SubNetID;
    QString DeviceID;
};

// Why an input was refused (None: it may be stored).
enum class ZoneInputError { None, EmptyName, BadName, DuplicateName, BadSubNetID, BadDeviceID };

// A player address: 0..254.
inline constexpr int kMaxPlayerAddress = 254;

// An address field as stored: a number 0..254. An empty field is 0 when
// emptyIsZero (adding), refused otherwise (saving); anything else not a
// number in range is refused.
std::optional<int> ParsePlayerAddress(const QString& text, bool emptyIsZero);

// A zone name is refused when empty (after trimming), when it holds a
// control character or a ',', or when another zone (another ZoneID) shown
// as shownNames[i] has it already, compared without regard to case.
// shownNames pairs each zone's ID with the name the pages show for it.
struct ShownZoneName {
    int ZoneID = 0;
    QString Name;
};
ZoneInputError CheckZoneName(const QString& name, const std::vector<ShownZoneName>& shownNames,
                             int exceptZoneID);

// Checks the whole input (name, then addresses) for an add (exceptZoneID 0,
// empty address fields 0) or a save of that zone (empty address fields
// refused).
ZoneInputError CheckZoneInput(const MelvaneZoneInput& input, const std::vector<ShownZoneName>& shownNames,
                              int exceptZoneID);

} // namespace music
