/*
 * Registers the three macro page classes under their page IDs, with TfrmMacroEnergy serving the AC
 * presets ID.
 */
#include "macro_pages.h"

#include "macro_ac_presets.h"
#include "macro_buttons.h"
#include "macro_lighting.h"
#include "macro_log.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterMacroPages(page::PageRegistry& registry) {
    registry.AddPage<TfrmMacroButtons>(page::id::kMacroButtons);
    registry.AddPage<TfrmMacroLighting>(page::id::kLightingMacro);
    registry.AddPage<TfrmMacroEnergy>(page::id::kAcPresets);
}
