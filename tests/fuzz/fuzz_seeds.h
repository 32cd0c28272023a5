// The device that the seed frames come from and that the receive target's
// requests and batch rows wait on.
#pragma once

#include <cstdint>

namespace fuzzseeds {
constexpr uint8_t kSubnet = 1, kDevice = 50;
} // namespace fuzzseeds
