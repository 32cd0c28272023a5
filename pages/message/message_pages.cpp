/*
 * Registers TfrmMessage in the page registry under the voice messages page ID.
 */
#include "message_pages.h"

#include "voice_messages.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterMessagePages(page::PageRegistry& registry) {
    registry.AddPage<TfrmMessage>(QString::fromLatin1(page::id::kVoiceMessages));
}
