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

namespace bus {

// A backup file as the restore reads it: sections and keys match without
// letter case (the first of a repeated section or key counts), values are the
// bytes after the first '=' up to the line end (CR LF or LF), untouched. Lines
// before the first section, lines without '=' and comment lines (';') are
// ignored.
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
using GatewayProgress = std::function<void(int done, int total)>;
using GatewayStop = std::function<bool()>;

constexpr int kGatewaySteps = 2180; // 2 + 99 switches x 22 steps

// Reads the whole configuration of the gateway at subnet/device into the file
// at path (created or overwritten). In fast mode the reading of a switch's
// target commands ends at the first empty one (the steps of the rest are
// counted as done). True when all 99 switches were read and written. A run
// that fails keeps the file as far as it was written (a restore of it writes
// the switches it holds).
bool BackupRS232ToIni(int subnetID, int deviceID, const QString& path, bool fast,
                      const GatewayProgress& progress, const GatewayStop& stop = {},
                      QString* error = nullptr);

} // namespace bus

// Writes the backup file at iniPath into the gateway at subnetID/deviceID:
// mode, serial port, then switch by switch until the first switch without a
// "<n>-Remark" section (success) or switch 99. Missing keys take the
// defaults (Mode 2, BandRate 7, StopBit 1, numbers 0, empty remark and
// content). With nuvoDefaults and skipMissingTargets, a target command without
// a section is skipped instead of being written empty. progress gets
// (done, total) after each step. False when the address is not a single
// gateway's, the file cannot be read, a number is not a whole number, a write
// fails or the run was stopped (stop, or the program closing); *error then
// says why.
bool RestoreRS232FromIni(int subnetID, int deviceID, const QString& iniPath, bool nuvoDefaults,
                         bool skipMissingTargets, int total,
                         const std::function<void(int done, int total)>& progress, QString* error = nullptr,
                         const std::function<bool()>& stop = {});
