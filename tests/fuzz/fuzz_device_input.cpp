// Fuzz target: what an installer types into the sensor and curtain dialogs
// and the sound file name a sensor dialog takes, the input split into fields
// at each line break. Nothing may crash; a sensor form the checks pass holds
// only whole numbers (subnet and device 0-254), an accepted parameter lies
// in its range, a run time shows at most 60:0, a sound file name that is
// taken names a file directly inside the "wav" folder, and the sound field
// shows a stored name only as it is and stands for a path as typed or a file
// directly inside "wav".
#include "settings/features/curtain_store.h"
#include "settings/features/sensor_store.h"

#include "core/data/data_root.h"
#include "core/page/stored_file.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

bool WholeNumber(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value != -1 && value >= low && value <= high;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    QStringList f =
        QString::fromUtf8(reinterpret_cast<const char*>(bytes), int(size)).split(QLatin1Char('\n'));
    while (f.size() < 8)
        f.append(QString());

    const settings::SensorInput sensor{f[0], f[1], f[2], f[3]};
    if (settings::CheckSensorInput(sensor) == settings::SensorInputError::None) {
        const bool ok = WholeNumber(sensor.subnet, 0, 254) && WholeNumber(sensor.device, 0, 254) &&
                        WholeNumber(sensor.contact, INT_MIN, INT_MAX) &&
                        (sensor.order.trimmed().isEmpty() || WholeNumber(sensor.order, INT_MIN, INT_MAX));
        if (!ok) __builtin_trap();
    }

    if (const std::optional<int> value = settings::ParseIntInRange(f[4], 0, 254))
        if (*value < 0 || *value > 254 || !WholeNumber(f[4], 0, 254)) __builtin_trap();

    const QString runTime = settings::CurtainRunTimeText(f[5].toInt());
    const QStringList parts = runTime.split(QLatin1Char(':'));
    if (parts.size() != 2 || parts[0].toInt() > 60 || parts[1].toInt() > 59) __builtin_trap();

    const QString folder = QDir::tempPath() + QStringLiteral("/fuzz-device-input/wav");
    if (const std::optional<QString> path = data::SafeJoin(folder, f[6])) {
        const QFileInfo file(*path);
        if (QDir::cleanPath(file.absolutePath()) != QDir::cleanPath(folder) || file.fileName().isEmpty() ||
            file.fileName() == QLatin1String("..") || file.fileName() == QLatin1String("."))
            __builtin_trap();
    }

    // The sound field: a stored name shows as it is or not at all; what the
    // field holds stands for an absolute path as typed or a file in "wav".
    const QString shown = page::StoredFileText(folder, f[6]);
    if (!shown.isEmpty() && (shown != f[6] || !data::SafeJoin(folder, f[6]))) __builtin_trap();
    if (const std::optional<QString> source = page::StoredFileSource(folder, f[7])) {
        const QString typed = f[7].trimmed();
        if (QDir::isAbsolutePath(typed)
                ? *source != typed
                : QDir::cleanPath(QFileInfo(*source).absolutePath()) != QDir::cleanPath(folder))
            __builtin_trap();
    }
    return 0;
}
