/*
 * Builds the preview player through the entry the preview library exports, giving null when that
 * entry cannot be found, and formats durations. DurationText rounds to whole seconds, so 3599.6
 * becomes 3600 and shows as 1:00:00.
 */
#include "preview_player.h"

#include "core/ui/modules.h"

namespace video {

std::unique_ptr<PreviewPlayer> MakePreviewPlayer(QWidget* host) {
    using Factory = PreviewPlayer* (*)(QWidget*);
    auto factory = reinterpret_cast<Factory>(ui::ModuleEntry(kPreviewModule, kPreviewEntry));
    if (!factory) return nullptr;
    return std::unique_ptr<PreviewPlayer>(factory(host));
}

QString DurationText(double seconds) {
    const qint64 s = qint64(seconds + 0.5);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace video
