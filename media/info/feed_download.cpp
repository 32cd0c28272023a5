/*
 * Looks up the factory by kDownloaderEntry in the info network module and calls it; the result is
 * null when the entry is missing.
 */
#include "feed_download.h"

#include "core/ui/modules.h"

namespace info {

std::unique_ptr<Downloader> MakeDownloader() {
    using Factory = Downloader* (*)();
    auto factory = reinterpret_cast<Factory>(ui::ModuleEntry(ui::kInfoNetModule, kDownloaderEntry));
    if (!factory) return nullptr;
    return std::unique_ptr<Downloader>(factory());
}

} // namespace info
