// The RS232 gateway's backup file: a plain text file in ini layout (CR LF
// line ends) holding a gateway's working mode, serial port and, per universal
// switch, its remark, configuration and non-empty target commands. Writing a
// gateway into such a file (backup) and a file into a gateway (restore) run
// the gateway requests one after the other on the calling (main) thread,
// reporting progress after each step.
//
// Layout, blocks in this order, each followed by two empty lines:
//   [Mode]             Mode=<n>
//   [SerialPort]       BandRate=<n>  StopBit=<n>
//   per switch i = 1..99:
//   [i-Remark]         Remark=<the remark's bytes>
//   [i-Config]         Type=<n>  Para1=<n>  Para2=<n>
//   [i-t-Target]       TimeID=<n>  CharType=<n>  Content=<24 numbers joined by ",">  RealLEN=<n>
//                      (only for the targets t = 1..20 whose TimeID is not 0)
// A remark is written up to its first zero byte, and its control characters
// are written as '?', so that it stays one line: a remark cannot add lines or
// sections to the file.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace bus {

// A backup file as the restore reads it: sections and keys match without
// letter case (the first of a repeated section or key counts), values are the
// bytes after the first '=' up to the line end (CR LF or LF), untouched. A
// leading UTF-8 byte-order mark is dropped. Lines before the first section,
// lines without '=' and comment lines (';') are ignored, and so are the
// sections and keys a restore never reads (other names, switches above 99,
// targets above 20): a file of nothing else costs no memory.
class GatewayIni {
  public:
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024; // a full backup is about 300 kB

    static GatewayIni FromBytes(const QByteArray& text);
    // False (and the reason in *error) when the file cannot be read or is
    // larger than kMaxFileBytes.
    bool Load(const QString& path, QString* error = nullptr);

    bool SectionExists(const QByteArray& section) const;
    std::optional<QByteArray> Value(const QByteArray& section, const QByteArray& key) const;
    QByteArray Read(const QByteArray& section, const QByteArray& key, const QByteArray& defaultValue) const {
        return Value(section, key).value_or(defaultValue);
    }
    // The sections kept (each one a restore reads).
    qsizetype SectionCount() const { return sections_.size(); }

  private:
    QHash<QByteArray, QHash<QByteArray, QByteArray>> sections_; // keys lower-case
};

// A number as the file gives it: a whole number (blanks around it allowed),
// taken as its low byte. Empty when it is not a whole number.
std::optional<uint8_t> GatewayNumber(const QByteArray& value);
// The 24 content bytes of a "Content" value: each comma-separated field,
// trimmed; a field that is missing, not a whole number or outside 0..255
// gives 32 (a blank).
std::array<uint8_t, 24> GatewayContent(const QByteArray& value);
// The remark as a value line holds it: up to the first zero byte, control
// characters (below 32, and 127) as '?'.
QByteArray GatewayRemarkText(const uint8_t* bytes, size_t count);

// How a run reports: progress(done, total) after each step, and stop(),
// asked before each request, ends the run with failure when it returns true.
// Closing the program (BusCloseFlags.AppClosing) stops a run the same way.
// One gateway run at a time: the runs share the bus's one reply state, so a
// backup or restore started while another one runs (from within its waits)
// fails at once, sending nothing.
using GatewayProgress = std::function<void(int done, int total)>;
using GatewayStop = std::function<bool()>;

constexpr int kGatewaySteps = 2180; // 2 + 99 switches x 22 steps

// Reads the whole configuration of the gateway at subnet/device into the file
// at path. In fast mode the reading of a switch's target commands ends at the
// first empty one (the steps of the rest are counted as done). True when all
// 99 switches were read and the file was written whole: only then is the file
// at path replaced, in one step (through data::FileWriter), so a run that
// fails, is stopped, is killed or finds the disk full leaves an existing file
// as it was. A path that cannot be written, or that names a database the
// program has open (the panel's, the media library's), fails the run before
// the first request. What a failed run read is kept in GatewayPartialPath(path)
// (*partialPath names it; empty when nothing was read), and a restore of it
// writes the switches it holds.
bool BackupRS232ToIni(int subnetID, int deviceID, const QString& path, bool fast,
                      const GatewayProgress& progress, const GatewayStop& stop = {}, QString* error = nullptr,
                      QString* partialPath = nullptr);
// Where a failed backup to path keeps what it read: beside it, ".partial"
// before the extension ("gateway.ini": "gateway.partial.ini").
QString GatewayPartialPath(const QString& path);

// What a restore writes into the gateway, in order: the working mode, the
// serial port, then switch by switch its remark, its configuration and its
// twenty target commands (those marked skip are not sent).
struct GatewayTargetWrite {
    uint8_t timeID = 0, charType = 0, realLen = 0;
    std::array<uint8_t, 24> content{};
    bool skip = false;
};
struct GatewaySwitchWrite {
    QByteArray remark;
    uint8_t type = 0, para1 = 0, para2 = 0;
    std::array<GatewayTargetWrite, 20> targets{};
};
struct GatewayRestorePlan {
    uint8_t mode = 2, bandRate = 7, stopBit = 1;
    std::vector<GatewaySwitchWrite> switches; // switch 1 first
};
// The writes of a backup file: switches up to the first one without a
// "<n>-Remark" section (or switch 99); missing keys take the defaults (Mode 2,
// BandRate 7, StopBit 1, numbers 0, empty remark and content). With
// skipMissingTargets a target command without a section is marked skip.
// Nothing (and *error naming the section and key) when a number the restore
// needs is not a whole number: the whole file is checked before anything is
// sent.
std::optional<GatewayRestorePlan> PlanGatewayRestore(const GatewayIni& ini, bool skipMissingTargets,
                                                     QString* error = nullptr);

} // namespace bus

// Writes the backup file at iniPath into the gateway at subnetID/deviceID as
// PlanGatewayRestore reads it (skipMissingTargets counts only with
// nuvoDefaults). Nothing is sent unless the whole file checked out. progress
// gets (done, total) after each step. False when the address is not a single
// gateway's, the file cannot be read, a number is not a whole number, another
// gateway run is on, a write fails or the run was stopped (stop, or the
// program closing); *error then says why.
bool RestoreRS232FromIni(int subnetID, int deviceID, const QString& iniPath, bool nuvoDefaults,
                         bool skipMissingTargets, int total,
                         const std::function<void(int done, int total)>& progress, QString* error = nullptr,
                         const std::function<bool()>& stop = {});
