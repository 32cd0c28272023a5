/*
 * Registers the media pages with the page registry, each class under its own page ID: the video
 * library's settings page, the dialogs under the channel, import and folder IDs, the video page
 * and its information-picture viewer.
 */
#include "video_pages.h"

#include "library_dialogs.h"
#include "library_page.h"
#include "video_info_picture.h"
#include "video_page.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

void RegisterVideoPages(page::PageRegistry& registry) {
    registry.AddPage<TfrmSettings_Video_new>(page::id::kSettingsVideo);
    registry.AddPage<TfrmAddURL>(page::id::kMediaChannelDialog);
    registry.AddPage<TfrmImportVideo>(page::id::kMediaImportDialog);
    registry.AddPage<TfrmAddFolder_Video>(page::id::kMediaFolderDialog);
    // The video page (the home page's Video tile) and its picture viewer.
    registry.AddPage<TfrmVideo>(page::id::kVideo);
    registry.AddPage<TfrmPicOfVideoInfo>(page::id::kVideoInfoPicture);
}
