// The one way the programs replace a stored file (ini files, start-up files):
// the new content goes to a temporary file beside it, every write is checked
// and the data is flushed to the disk, and only then is it renamed over the
// old file. When anything fails (a full disk, a folder that cannot be
// written), the temporary file goes and the old file stays as it was (or
// stays missing).
#pragma once

#include <QByteArray>
#include <QString>

namespace data {

// Replaces (or creates) the file at path with bytes. False when the file
// could not be written whole; error then says which file and why.
bool SaveFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace data
