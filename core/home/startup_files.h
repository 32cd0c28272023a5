// The start-up ini files that must be known before (or beside) the database:
// their default contents, written byte for byte when a file is missing, and
// never rewritten when it exists.
#pragma once

#include <QByteArray>
#include <QString>

namespace home {

// Relative paths under the data root.
inline constexpr const char* kCursorIni = "Cursor/Cursor.ini";
inline constexpr const char* kLanguageDefaultIni = "language/Default.ini";
inline constexpr const char* kIntercomIni = "Database/IPIntercom.ini";
inline constexpr const char* kAudioIni = "Database/Audio.ini";
inline constexpr const char* kGenerationIni = "Database/Generation.ini";

// The default contents (lines joined by "\n", each line ends with "\n").
QByteArray DefaultCursorIni();
QByteArray DefaultIntercomIni();
QByteArray DefaultAudioIni();
QByteArray DefaultGenerationIni();

// Writes content to path (creating its folder) only when no file of that
// name exists, in any letter case. Returns the path of the file that exists
// afterwards (the existing spelling when one was found), empty when it could
// not be written (error then says why); a file that cannot be written whole
// is not created at all.
QString EnsureIniFile(const QString& path, const QByteArray& content, QString* error = nullptr);

}  // namespace home
