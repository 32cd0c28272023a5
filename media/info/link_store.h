// The community link lists (Community_News, Community_Bills ...): caption,
// address and order of each link; the store lives with the database services
// (core/data/community_links.h), since the settings edit the same tables.
#pragma once

#include "core/data/community_links.h"

namespace info {

using data::Link;
using data::LinkOrder;
using data::ReadLinks;

} // namespace info
