// The data root (the program folder: the executable's folder or --root DIR)
// and the one safe way to join a name from outside under a folder.
#pragma once

#include <QString>
#include <optional>

namespace data {

// The data root, an absolute path without a trailing '/'. Defaults to the
// executable's folder.
QString DataRoot();
void SetDataRoot(const QString& root);
// Back to the default (the executable's folder).
void ResetDataRoot();

// A path as a user reads it in a line of the page: relative to the data root
// when it lies under it ("Database/Config/English.ini"), else as given.
QString ShownPath(const QString& path);

// Joins a relative path written with '\' or '/' (a fixed path of the
// program, e.g. "Database\\DB.mdb" style) under the data root. Each part is
// matched without letter case against what exists on disk, so a file named
// with another case is found; parts that do not exist keep their spelling.
QString RootPath(const QString& relative);

// Joins one file name that came from the database, a language file, the bus
// or a user under folder. Refuses (nullopt) an empty name, a name with '/',
// '\\' or a NUL, "." and "..", and absolute names. An existing entry of
// another letter case is found.
std::optional<QString> SafeJoin(const QString& folder, const QString& name);

// Case-insensitive lookup of path's last part inside its folder: the existing
// spelling, or path unchanged when nothing matches.
QString ResolveCase(const QString& path);

}  // namespace data
