// The notice page TfrmNotice: the community's notices with a read or unread
// mark; touching one shows its subject and text and marks it read. "Make as
// Unread" clears the mark, delete removes the notice after a question. The
// arrows move through the list with wrap-around and show the notice reached.
#pragma once

#include "core/page/page.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace page {
class RecordList;
} // namespace page

namespace ui {
class TImage;
} // namespace ui

class TfrmNotice : public page::Page {
    Q_OBJECT
  public:
    enum Column { kSubject = 1, kIssued = 2, kID = 3 };
    enum Mark { kUnread = 0, kRead = 1 };

    explicit TfrmNotice(const page::PageContext& context, QWidget* parent = nullptr);

    page::RecordList* notices = nullptr; // keyed by the notice's ID
    QTableWidget* lsv = nullptr;         // its grid
    ui::TImage* imgPRE_Subject = nullptr;
    ui::TImage* imgNext_Subject = nullptr;
    ui::TImage* imgDelete = nullptr;
    ui::TImage* imgMakeAsUnread = nullptr;
    QLabel* lblMakeAsUnread = nullptr;
    QLabel* lblSubject = nullptr;
    QPlainTextEdit* memoContent = nullptr;

    void ClearNotice();
    void LoadNotices();
    void lsvClick();
    void imgPRE_SubjectClick();
    void imgNext_SubjectClick();
    void imgDeleteClick();
    void imgMakeAsUnreadClick();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
};
