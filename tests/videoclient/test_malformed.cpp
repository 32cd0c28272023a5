// Malformed send-out frames against the client, built with AddressSanitizer:
// each is dropped without a crash, without a write to the database or the ini
// files, without a reply and without touching the player.
#include "client_fixture.h"

#include "core/bus/sendout_codec.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <algorithm>

using namespace clienttest;
using namespace bus::sendout;
using videoclient::ListKind;

namespace {

struct MalformedCase {
    std::string name;
    uint16_t op;
    Bytes payload;
    bool longFrame;
    size_t datagramBytes = SIZE_MAX; // fewer: the datagram arrives cut
    friend void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }
};

// Every request cut short, with an honest declared length.
void AddCuts(std::vector<MalformedCase>& cases, const std::string& name, const Bytes& whole) {
    for (size_t n = 0; n < whole.size(); ++n) {
        Bytes cut(whole.begin(), whole.begin() + long(n));
        if (n >= 2) {
            cut[0] = uint8_t(n >> 8);
            cut[1] = uint8_t(n);
        }
        cases.push_back({name + "CutTo" + std::to_string(n), 0xFFFF, cut, false});
    }
}

// A request sent whole as a long frame that arrives cut: its declared length
// is the whole one, the rest of the view is zero padding.
void AddDatagramCuts(std::vector<MalformedCase>& cases, const std::string& name, const Bytes& whole,
                     std::vector<size_t> payloadBytes = {}) {
    if (payloadBytes.empty()) payloadBytes = {2, whole.size() / 2, whole.size() - 1};
    std::sort(payloadBytes.begin(), payloadBytes.end());
    payloadBytes.erase(std::unique(payloadBytes.begin(), payloadBytes.end()), payloadBytes.end());
    for (size_t kept : payloadBytes)
        cases.push_back(
            {name + "ArrivesWith" + std::to_string(kept) + "Bytes", 0xFFFF, whole, true, 25 + kept});
}

std::vector<MalformedCase> Cases() {
    std::vector<MalformedCase> cases;
    AddCuts(cases, "PageCount", Encode(PageCountRequest{0}));
    AddCuts(cases, "Page", Encode(PageRequest{1, 0, 0}));
    AddCuts(cases, "Repeat", Encode(RepeatRequest{1}));
    AddCuts(cases, "SendItem",
            Encode(SendItemRequest{1, 3, 1, "http://a.example/x", "X", 1, 5, 1, 0, 10, 0}));
    AddCuts(cases, "Delete", Encode(DeleteRequest{0, "A", 0}));
    AddCuts(cases, "Transport", Encode(TransportRequest{3, 1, 2, "A", 0}));
    AddCuts(cases, "Status", EncodeStatusRequest());
    AddCuts(cases, "Volume", Encode(VolumeRequest{0, 10}));

    // Long frames cut on the way: a play request cut inside its address or
    // its name, and every other request cut short.
    const Bytes play =
        Encode(SendItemRequest{1, kActionPlay, 1, "http://a.example/movie.mp4", "Movie", 0, 0, 1, 0, 10, 0});
    AddDatagramCuts(cases, "PlayCutInsideItsAddress", play, {12 + 19});
    AddDatagramCuts(cases, "PlayCutInsideItsName", play, {12 + 26 + 2 + 3});
    AddDatagramCuts(cases, "PlayCutBeforeItsVolume", play, {play.size() - 2});
    AddDatagramCuts(cases, "PageCount", Encode(PageCountRequest{0}));
    AddDatagramCuts(cases, "Page", Encode(PageRequest{1, 0, 0}));
    AddDatagramCuts(cases, "Repeat", Encode(RepeatRequest{1}));
    AddDatagramCuts(cases, "Delete", Encode(DeleteRequest{0, "A", 0}));
    AddDatagramCuts(cases, "Transport", Encode(TransportRequest{3, 1, 2, "A", 0}));
    AddDatagramCuts(cases, "Status", EncodeStatusRequest());
    AddDatagramCuts(cases, "Volume", Encode(VolumeRequest{0, 10}));

    // Lengths that lie.
    Bytes longUrl = Encode(SendItemRequest{1, 3, 1, "http://a.example/x", "X", 0, 0, 0, 0, 0, 0});
    longUrl[10] = 0xFF; // the address runs far past the payload
    longUrl[11] = 0xFF;
    cases.push_back({"SendItemAddressPastTheEnd", 0xFFFF, longUrl, false});
    Bytes longName = Encode(DeleteRequest{0, "A", 0});
    longName[5] = 0x01; // 256 + 1 bytes of name in a 9-byte payload
    cases.push_back({"DeleteNamePastTheEnd", 0xFFFF, longName, false});
    Bytes transport = Encode(TransportRequest{3, 1, 2, "A", 0});
    transport[8] = 9;
    cases.push_back({"TransportNamePastTheEnd", 0xFFFF, transport, false});
    Bytes declaredMore = Encode(VolumeRequest{0, 10});
    declaredMore[1] = 60; // declares more than the frame carries
    cases.push_back({"DeclaresMoreThanTheFrame", 0xFFFF, declaredMore, false});
    cases.push_back({"DeclaresLessThanItsHeader", 0xFFFF, {0, 3, 0, 13}, false});
    cases.push_back({"NoPayload", 0xFFFF, {}, false});
    cases.push_back({"OneByte", 0xFFFF, {0}, false});
    cases.push_back({"SwitchWithoutItsBytes", 0xE01C, {}, false});
    cases.push_back({"SwitchWithOneByte", 0xE01C, {5}, false});
    // Long frames: the declared length bounds the view, whatever follows.
    Bytes shortLong = Encode(PageRequest{1, 0, 0});
    shortLong[1] = 6;
    cases.push_back({"LongPageDeclaredShort", 0xFFFF, shortLong, true});
    return cases;
}

// Everything the client keeps on disk, hashed.
QByteArray DiskState(const QString& root) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList files;
    for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    files.sort();
    for (const QString& path : files) {
        QFile f(path);
        hash.addData(path.toUtf8());
        if (f.open(QIODevice::ReadOnly)) hash.addData(f.readAll());
    }
    return hash.result();
}

class Malformed : public ClientTest, public ::testing::WithParamInterface<MalformedCase> {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        ASSERT_TRUE(Start());
        File(ListKind::Video, {"A", "B"});
        File(ListKind::OnlineTV, {"News"});
        player_.calls.clear();
        sent_.clear();
    }
};

TEST_P(Malformed, IsDroppedWithoutAnyEffect) {
    const MalformedCase& c = GetParam();
    const QByteArray before = DiskState(root_);
    Receive(c.op, c.payload, kSubnet, kDevice, c.longFrame, c.datagramBytes);
    EXPECT_TRUE(sent_.empty());
    EXPECT_TRUE(player_.calls.isEmpty());
    EXPECT_EQ(DiskState(root_), before);
    EXPECT_EQ(client_->List(ListKind::Video).Count(), 2);
}

INSTANTIATE_TEST_SUITE_P(SendOut, Malformed, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

} // namespace

// Qt keeps a few allocations to the end of the process; only memory errors count here.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
