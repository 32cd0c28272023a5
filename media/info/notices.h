// The notice page TfrmNotice: the community's notices with a read or unread
// mark; touching one shows its subject and text and marks it read. "Make as
// Unread" clears the mark, delete removes the notice after a question. The
// arrows move through the list with wrap-around and show the notice reached.
#pragma once

#include "core/page/page.h"

#include <QIcon>

class QLabel;
class QPlainTextEdit;
class QTreeWidgetItem;

namespace ui {
class TImage;
class TListView;
} // namespace ui

class TfrmNotice : public page::Page {
    Q_OBJECT
  public:
    enum Column { kSubject = 0, kIssued = 1, kID = 2 };
    enum Mark { kUnread = 0, kRead = 1 };

    explicit TfrmNotice(const page::PageContext& context, QWidget* parent = nullptr);

    ui::TListView* lsv = nullptr;
    ui::TImage* imgPRE_Subject = nullptr;
    ui::TImage* imgNext_Subject = nullptr;
    ui::TImage* imgDelete = nullptr;
    ui::TImage* imgMakeAsUnread = nullptr;
    QLabel* lblMakeAsUnread = nullptr;
    QLabel* lblSubject = nullptr;
    QPlainTextEdit* memoContent = nullptr;

    // The mark a row shows (kUnread or kRead).
    static int MarkOf(const QTreeWidgetItem* item);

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

  private:
    void ForgetUnselectedCurrent();
    void SetMark(QTreeWidgetItem* item, int mark);
    QIcon marks_[2];
};
