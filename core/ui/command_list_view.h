// The shared command-list view of the installer's editors: ten columns
// (object ID, order, remark, subnet, device, command type, three parameters,
// delay), one item per command row, each item checkable.
#pragma once

#include <QString>
#include <QVariantList>

class QTreeWidget;

constexpr int kCommandListColumns = 10;

// Clears the view and sets up its ten columns, captions and widths.
void SetupCommandListColumns(QTreeWidget* view);

// Fills the view with the rows of a SELECT on the panel database (values
// bound in order). A single row comes checked; with more rows none is.
void FillCommandListView(QTreeWidget* view, const QString& select, const QVariantList& values = {});

// Copies the rows whose items are checked into CommandClipboard, in the
// SELECT's order. Nothing checked, or a failed SELECT, leaves the clipboard
// as it was.
void LoadCheckedControlObjects(QTreeWidget* view, const QString& select, const QVariantList& values = {});
