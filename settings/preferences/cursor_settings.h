// Showing or hiding the mouse cursor (hidden on a touch screen): Save asks
// first, writes [Cursor] ShowCursor of Cursor/Cursor.ini (its other lines,
// comments too, stay) and gives the open pages the new cursor at once. A file
// that cannot be written is said, and nothing changes.
#pragma once

#include "core/page/form_page.h"

class QCheckBox;

namespace preferences {

// Writes [Cursor] ShowCursor ("1" or "0"), keeping the file's other lines.
bool WriteShowCursor(bool show);

} // namespace preferences

class TfrmSettings_cursor : public page::FormPage {
    Q_OBJECT
  public:
    explicit TfrmSettings_cursor(const page::PageContext& context, QWidget* parent = nullptr);

    QString CheckInput() const override { return {}; }

    QCheckBox* chkShowCursor = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    // Writes the file, then gives the pages the cursor; false (nothing
    // applied) for a No or a file that cannot be written.
    bool SaveRecord() override;
    // Cursor.ini not written: the line that says so (nothing for a No).
    QString SaveFailedText() const override;
    // The page stays open: "saved" in the memo box.
    void accept() override;

  private:
    bool writeFailed_ = false;
};
