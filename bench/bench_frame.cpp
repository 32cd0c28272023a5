// Frame building and CRC beside a memcpy of the same bytes.
#include "core/bus/crc.h"
#include "core/bus/frame.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

static void BM_BuildDatagram(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    std::vector<uint8_t> payload(n, 0x5A), out(bus::kMaxDatagram);
    bus::FrameHeader h;
    h.senderIP = {127, 0, 0, 2};
    h.operation = 0x0031;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bus::BuildDatagram(out.data(), h, payload.data(), n, false));
        // ClobberMemory makes the frame written into out count as observed, so the build cannot be
        // dropped as dead stores.
        benchmark::ClobberMemory();
    }
    // The bytes counted are the whole frame, payload plus kFrameOverhead, which is what BM_Memcpy
    // copies, so their throughputs compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n + bus::kFrameOverhead));
}
BENCHMARK(BM_BuildDatagram)->Arg(0)->Arg(64)->Arg(1273);

static void BM_Memcpy(benchmark::State& state) {
    // The floor copies as many bytes as a built frame holds: Arg(64) copies 64 + kFrameOverhead
    // bytes.
    const size_t n = size_t(state.range(0)) + bus::kFrameOverhead;
    std::vector<uint8_t> in(n, 0x5A), out(bus::kMaxDatagram);
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}
BENCHMARK(BM_Memcpy)->Arg(0)->Arg(64)->Arg(1273);

static void BM_Crc16(benchmark::State& state) {
    std::vector<uint8_t> bytes(size_t(state.range(0)), 0xA5);
    // DoNotOptimize keeps each CRC result live, so the call is not removed from the loop.
    for (auto _ : state) benchmark::DoNotOptimize(bus::Crc16(bytes.data(), bytes.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc16)->Arg(1282)->Arg(1 << 16);

BENCHMARK_MAIN();
