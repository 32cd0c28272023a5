// The media pages: the media library settings page and its dialogs.
#pragma once

namespace page {
class PageRegistry;
}

void RegisterVideoPages(page::PageRegistry& registry);
