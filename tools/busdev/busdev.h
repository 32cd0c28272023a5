// Simulated bus devices for tests, benchmarks and the demo.
//
// A Simulator owns one UDP endpoint at its own loopback address on the bus
// port, runs on a thread of its own, keeps a journal of every frame it
// receives and lets its device models answer the frames addressed to them.
// Each model can be told to stay silent, to answer late or to answer with
// its failure status.
#pragma once

#include "core/bus/frame.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace busdev {

struct Received {
    int64_t ms = 0; // monotonic time the kernel took the datagram in
    bus::Ipv4 sender{};
    uint8_t senderSubnet = 0, senderDevice = 0;
    uint16_t deviceType = 0;
    uint16_t op = 0;
    uint8_t targetSubnet = 0, targetDevice = 0;
    std::vector<uint8_t> payload;  // long frames: as declared (zeros past the datagram)
};

// The first byte of many answers: done, or refused.
constexpr uint8_t kOk = 0xF8, kFailed = 0xF5;

struct Reply {
    uint16_t op = 0;
    std::vector<uint8_t> payload;
    bool longFrame = false;
    int delayMs = 0;  // sent this much later (on top of a Slow device's delay)
};

enum class Behaviour { Normal, Silent, Slow, Fail };

class Device {
public:
    Device(uint8_t subnet, uint8_t device, uint16_t deviceType) : subnet_(subnet), device_(device), type_(deviceType) {}
    virtual ~Device() = default;

    uint8_t Subnet() const { return subnet_; }
    uint8_t DeviceID() const { return device_; }
    uint16_t DeviceType() const { return type_; }

    // The replies to a frame addressed to this device (or to everyone).
    // Called on the simulator's thread with the simulator's lock held.
    virtual std::vector<Reply> Handle(const Received& frame) = 0;

    std::atomic<Behaviour> behaviour{Behaviour::Normal};
    std::atomic<int> slowMs{800};  // reply delay when Slow

protected:
    bool Failing() const { return behaviour == Behaviour::Fail; }

private:
    uint8_t subnet_, device_;
    uint16_t type_;
};

// A dimmer or relay module with n channels (levels 0-100).
// 0x0031 [channel, level, run time hi, lo] -> 0x0032 [channel, 0xF8|0xF5, level]; channel 255 = all
// 0x0033 [] -> 0x0034 [n, level 1 .. level n]
class Dimmer : public Device {
public:
    Dimmer(uint8_t subnet, uint8_t device, int channels);
    std::vector<Reply> Handle(const Received& frame) override;
    std::vector<uint8_t> levels;
};

class Simulator {
public:
    Simulator(const QString& ip, uint16_t port, QString broadcast = {});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    bool Start();
    void Stop();

    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto device = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *device;
        std::lock_guard lock(mutex_);
        devices_.push_back(std::move(device));
        return ref;
    }

    Device& AddDevice(std::unique_ptr<Device> device) {
        Device& ref = *device;
        std::lock_guard lock(mutex_);
        devices_.push_back(std::move(device));
        return ref;
    }

    // Everything the models keep is guarded by this lock.
    std::unique_lock<std::mutex> Lock() const { return std::unique_lock(mutex_); }

    // The frames received, oldest first; the newest 100,000 at most.
    std::vector<Received> Journal() const;
    static constexpr size_t kJournalLimit = 100000;
    void ClearJournal();
    // Blocks the calling thread until the journal satisfies pred or the time
    // is up. Only for tests whose panel side does not need the caller's
    // event loop meanwhile.
    bool WaitForJournal(const std::function<bool(const std::vector<Received>&)>& pred, int timeoutMs) const;

    // Sends a frame as if from the given device (unsolicited status frames).
    void SendFrom(uint8_t subnet, uint8_t device, uint16_t deviceType, uint16_t op, uint8_t targetSubnet,
                  uint8_t targetDevice, const std::vector<uint8_t>& payload, bool longFrame = false);
    // Sends raw bytes as one datagram (malformed frames in tests).
    void SendRaw(const std::vector<uint8_t>& datagram);

    uint8_t generation = 0;
    // Called on the simulator's thread for every frame received (lock held).
    std::function<void(const Received&)> onReceive;
    bus::Ipv4 Address() const { return ip_; }

private:
    void Run();
    void HandleDatagram(const uint8_t* data, size_t length, const bus::Ipv4& sender, int64_t arrivedMs);
    void Transmit(const std::vector<uint8_t>& datagram);
    // A datagram from this simulator's address, as the given device.
    std::vector<uint8_t> Datagram(uint8_t subnet, uint8_t device, uint16_t deviceType, uint16_t op,
                                  uint8_t targetSubnet, uint8_t targetDevice, const std::vector<uint8_t>& payload,
                                  bool longFrame) const;

    bus::Ipv4 ip_{};
    bus::Ipv4 broadcast_{};
    uint16_t port_;
    int fd_ = -1;
    int wakeFd_[2] = {-1, -1};
    std::thread thread_;
    std::atomic<bool> stop_{false};

    mutable std::mutex mutex_;
    mutable std::condition_variable journalChanged_;
    std::vector<std::unique_ptr<Device>> devices_;
    std::vector<Received> journal_;
    struct Delayed {
        int64_t due;
        std::vector<uint8_t> datagram;
        bool operator>(const Delayed& o) const { return due > o.due; }
    };
    std::priority_queue<Delayed, std::vector<Delayed>, std::greater<>> delayed_;
};

// Creates a model from a command-line model "kind:subnet:device[:args]";
// nullptr for an unknown kind, a subnet or device outside 0-255, or an
// argument that is not a number. Kinds: dimmer:<s>:<d>:<channels>, and those
// of models.h: scene, switch, curtain:<s>:<d>:<curtains>, ac,
// sensor:<s>:<d>:<contacts>, inputs, power, meter, security, lists, command,
// nuvo, player.
using Factory = std::function<std::unique_ptr<Device>(const QStringList& model)>;
// form: the model with its arguments ("curtain:SUBNET:DEVICE[:CURTAINS]");
// what: the device it simulates, for busdev --help.
void RegisterKind(const QString& kind, Factory factory, const QString& form = {}, const QString& what = {});
std::unique_ptr<Device> MakeDevice(const QString& model);
// Every model kind with its arguments and what it simulates, one line each,
// sorted by kind.
QStringList ModelUsages();

// A UDP port nobody uses right now, for tests that run side by side.
uint16_t FreeUdpPort();

int64_t MonotonicMs();

}  // namespace busdev
