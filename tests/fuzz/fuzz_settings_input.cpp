// Fuzz target: what an installer types into the room dialog and the light
// dialog, the input split into fields at each line break; the address fields
// of the AC panel, water heater and AC list, and the NUVO zone number. Nothing may crash,
// and a form the checks pass holds only what may be stored: whole numbers in
// their ranges, a name that is not empty, a room name no other room has.
#include "core/ui/input_checks.h"
#include "settings/features/light_store.h"
#include "settings/features/room_climate_store.h"
#include "settings/rooms/room_store.h"

#include <QString>
#include <QStringList>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

bool IntIn(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= low && value <= high;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    QStringList f =
        QString::fromUtf8(reinterpret_cast<const char*>(bytes), int(size)).split(QLatin1Char('\n'));
    while (f.size() < 9)
        f.append(QString());

    settings::LightInput light{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
    int field = -1;
    if (settings::CheckLightInput(light, &field) == settings::LightInputError::None) {
        const bool ok = IntIn(light.onMinutes, 0, 60) && IntIn(light.offMinutes, 0, 60) &&
                        IntIn(light.onSeconds, 0, 59) && IntIn(light.offSeconds, 0, 59) &&
                        !light.name.trimmed().isEmpty() && IntIn(light.subnet, 0, 254) &&
                        IntIn(light.device, 0, 254) && IntIn(light.channel, 0, 254) &&
                        IntIn(light.order, INT_MIN, INT_MAX);
        if (!ok) __builtin_trap();
    }

    const std::vector<settings::RoomName> listed{{1, QStringLiteral("Living room")}, {2, f[1].trimmed()}};
    for (int modified : {0, 2}) {
        if (settings::CheckRoomInput(f[0], f[1], f[2], listed, modified) != settings::RoomInputError::None)
            continue;
        const QString name = f[1].trimmed();
        bool ok = false;
        const int order = f[0].trimmed().toInt(&ok);
        if (!ok || order == 0 || order == -1 || name.isEmpty() || f[2].isEmpty() ||
            name == QStringLiteral("Living room") || (modified == 0 && name == listed[1].Name))
            __builtin_trap();
    }

    // The AC panel, water heater and AC list address fields (0-254) and the
    // NUVO zone number (any whole number but -1): a value taken is the
    // number typed, in range, and the store takes it.
    const std::optional<int> subnet = ui::IntInput(f[0], 0, settings::kMaxBusAddress);
    const std::optional<int> device = ui::IntInput(f[1], 0, settings::kMaxBusAddress);
    const std::optional<int> channel = ui::IntInput(f[2], 0, settings::kMaxBusAddress);
    for (const auto& [text, value] :
         {std::pair{f[0], subnet}, std::pair{f[1], device}, std::pair{f[2], channel}})
        if (value && (!IntIn(text, 0, settings::kMaxBusAddress) || text.trimmed().toInt() != *value))
            __builtin_trap();
    if (subnet && device && channel &&
        (!settings::IsValidAddress(settings::AcPanelAddress{*subnet, *device}) ||
         !settings::IsValidAddress(settings::WaterHeaterAddress{*subnet, *device, *channel})))
        __builtin_trap();
    if (const std::optional<int> zone = ui::IntInput(f[3], INT_MIN, INT_MAX);
        zone && (*zone == -1 || !IntIn(f[3], INT_MIN, INT_MAX) || f[3].trimmed().toInt() != *zone))
        __builtin_trap();
    return 0;
}
