/*
 * Defines the single DefinitionLists instance and a reset that returns the data library's shared
 * state to its start values.
 */
#include "records.h"

#include "data_root.h"
#include "database.h"
#include "music_status.h"
#include "upgrade.h"

TDefinitionLists DefinitionLists;

namespace data {

void ResetDataState() {
    CloseDatabase();
    DefinitionLists = {};
    ResetDataRoot();
    SetErrorNotifier(nullptr);
    SetUpgradeTexts({});
    SetUpgradeFailureForTest({});
    MusicRead() = {};
}

} // namespace data
