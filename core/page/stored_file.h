// A field that shows a file the program keeps in a folder of its data root
// (a video's cover in Video/pic, a sensor's alarm sound in wav) as it is
// stored: by its name in that folder, never by its path under the data root.
// A file chosen elsewhere shows its path until it is saved (copied into the
// folder), then the name it was stored under.
//
//   edit->setText(page::StoredFileText(folder, row.PicName));        // loading
//   const auto source = page::StoredFileSource(folder, edit->text()); // saving: the file to copy in
#pragma once

#include <QString>
#include <optional>

namespace page {

// What the field shows for a stored name: the name itself; empty for an
// empty name or one that would leave the folder.
QString StoredFileText(const QString& folder, const QString& name);

// The file the field's text stands for: an absolute path as it is, a name as
// the file of that name in folder. Nothing for an empty text or a name that
// would leave the folder.
std::optional<QString> StoredFileSource(const QString& folder, const QString& text);

} // namespace page
