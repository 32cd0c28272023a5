// Fuzz target: what an installer types for a player zone. The input is the
// typed text (any bytes, read as UTF-8), split at the first two line feeds
// into the name, the SubNetID and the DeviceID fields. An address that is
// taken is a number 0..254; a name that is taken is stored in the names file
// and reads back exactly as typed (trimmed), beside the names already there.
#include "audio/music/zone_input.h"
#include "core/ui/ini_file.h"

#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList fields = typed.split(QLatin1Char('\n'));
    const music::MelvaneZoneInput input{fields.value(0), fields.value(1), fields.value(2)};
    for (const QString& field : {input.SubNetID, input.DeviceID})
        for (bool emptyIsZero : {false, true})
            if (const auto v = music::ParsePlayerAddress(field, emptyIsZero);
                v && (*v < 0 || *v > music::kMaxPlayerAddress))
                __builtin_trap();

    const std::vector<music::ShownZoneName> shown{{1, QStringLiteral("Living room")}};
    if (music::CheckZoneName(input.Name, shown, 0) != music::ZoneInputError::None) return 0;
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/names.ini");
    QFile::remove(path);
    {
        ui::IniFile names(path);
        names.WriteString(QStringLiteral("MacroMusic_ZoneName"), QStringLiteral("00001"),
                          QStringLiteral("Living room"));
        names.WriteString(QStringLiteral("MacroMusic_ZoneName"), QStringLiteral("00002"),
                          input.Name.trimmed());
        names.WriteString(QStringLiteral("MacroMusic_ZoneName"), QStringLiteral("00003"),
                          QStringLiteral("Kitchen"));
    }
    const ui::IniFile again(path);
    if (again.ReadString(QStringLiteral("MacroMusic_ZoneName"), QStringLiteral("00002")) !=
            input.Name.trimmed() ||
        again.ReadString(QStringLiteral("MacroMusic_ZoneName"), QStringLiteral("00001")) !=
            QStringLiteral("Living room") ||
        again.ReadString(QStringLiteral("MacroMusic_ZoneName"), QStringLiteral("00003")) !=
            QStringLiteral("Kitchen"))
        __builtin_trap();
    return 0;
}
