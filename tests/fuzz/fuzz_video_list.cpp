// Fuzz target: the panel's reading of a client list page where it lies in the
// list reply buffer (video::TakeListPage). The input is a payload; it must be
// taken exactly when the codec decodes it as a page reply, with the same
// names, selected name, last index and count, and a payload that is not taken
// must leave the list as it was. A name read shows in the page's lines as it
// is, whatever characters it holds.
#include "media/video/sendout_requests.h"

#include "core/ui/text_helpers.h"

#include <cstddef>
#include <cstdint>

using namespace bus::sendout;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    video::RemoteList list;
    list.names << QStringLiteral("before");
    uint32_t last = 0;
    uint16_t count = 0;
    const bool taken = video::TakeListPage(data, size, list, last, count);
    const auto page = DecodePageReply(data, size);
    if (taken != page.has_value()) __builtin_trap();
    if (!taken) {
        if (list.names.size() != 1 || !list.selected.isEmpty()) __builtin_trap();
        return 0;
    }
    if (last != page->last || count != page->entries.size()) __builtin_trap();
    if (list.names.size() != qsizetype(1 + page->entries.size())) __builtin_trap();
    for (size_t i = 0; i < page->entries.size(); ++i)
        if (list.names[qsizetype(1 + i)] != NameText(page->entries[i])) __builtin_trap();
    if (list.selected != NameText(page->selected)) __builtin_trap();
    for (const QString& name : list.names)
        if (ui::FillPlaceholders(QStringLiteral("% plays on @"),
                                 {{QLatin1Char('%'), name}, {QLatin1Char('@'), name}}) !=
            name + QStringLiteral(" plays on ") + name)
            __builtin_trap();
    return 0;
}
