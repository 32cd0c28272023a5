// The reminder, photo, notice, community and weather pages.
#pragma once

namespace page {
class PageRegistry;
}

// Registers the info pages: the reminders (communication tile 3) and their
// editor, the photo slide show (tile 4), the community menu (tile 5) with
// its notice, link, request and weather pages, and the home status page
// (tile 6).
void RegisterInfoPages(page::PageRegistry& registry);
