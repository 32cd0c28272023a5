// The list of rooms as every page shows it: the home page's room tiles and the
// zone page's room column read the same rows in the same order.
#pragma once

namespace data {

// ID and PicName of every room but room 0 ("All rooms"), in the installer's
// order (OrderID), rooms of equal OrderID by ID.
inline constexpr char kRoomListSql[] = "select ID, PicName from Room where ID<>0 order by OrderID, ID";

} // namespace data
