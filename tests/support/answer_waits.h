// The waits a test gives a simulated device that answers: long, since a wait
// for an answer ends as soon as the answer comes, so it costs nothing, while a
// busy machine's simulator may answer much later than a real device would.
// Only a test whose device stays silent (the timeout path) shortens its waits,
// and it must then not depend on any answer arriving within them.
#pragma once

namespace support {

constexpr int kAnsweredReplyMs = 5000; // a request's wait per send
constexpr int kAnsweredRowMs = 2000;   // a confirmed batch's wait per unconfirmed row

} // namespace support
