// The security page family: the security modes page (opened by the home
// page's security tile), its zone status and its alarm history.
#pragma once

namespace page {
class PageRegistry;
}

void RegisterSecurityPages(page::PageRegistry& registry);
