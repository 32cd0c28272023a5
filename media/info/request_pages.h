// The community request pages: service, reservation, maintenance and
// lessons. Each lists its requests (newest first, with their status) and the
// kinds that can be requested; "Send Request" stores a request of the chosen
// kind (none chosen: refused with a memo line), "Cancel Request" cancels the
// chosen request after a question. A cancel that fails leaves the row as it
// was.
#pragma once

#include "request_store.h"

#include "core/page/page.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace page {
class RecordList;
} // namespace page

namespace ui {
class TImage;
class TouchButton;
} // namespace ui

class TfrmRequests : public page::Page {
    Q_OBJECT
  public:
    enum Column { kKind = 1, kTime = 2, kStatus = 3, kRemark = 4, kID = 5, kStatusID = 6 };
    // What one request page differs in.
    struct Member {
        const char* formName;
        info::RequestTables tables;
        const char* kindCaption; // column 1
        int tenths[3];           // widths of columns 1, 2 and 4
        const char* title;
        const char* logGroup;
        const char* kindGroup;
        const char* prompt;
    };

    TfrmRequests(const page::PageContext& context, const Member& member, QWidget* parent);

    const Member& Which() const { return member_; }

    QLabel* lblLog = nullptr;
    page::RecordList* requests = nullptr; // keyed by the request's ID
    QTableWidget* lsv = nullptr;          // its grid
    QLabel* lblKind = nullptr;
    QLabel* lblPrompt = nullptr;
    QComboBox* cbo = nullptr;
    ui::TImage* imgPRE1 = nullptr;
    ui::TImage* imgNext1 = nullptr;
    ui::TImage* imgPRE2 = nullptr;
    ui::TImage* imgNext2 = nullptr;
    ui::TImage* imgSendRequest = nullptr;
    QLabel* lblSendRequest = nullptr;
    ui::TImage* imgCancelRequest = nullptr;
    QLabel* lblCancelRequest = nullptr;

    void FillRequestKinds();
    void ShowRequests();
    void imgSendRequestClick();
    void imgCancelRequestClick();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;

  private:
    QString StatusName(int status) const;
    Member member_;
};

class TfrmService : public TfrmRequests {
    Q_OBJECT
  public:
    static const Member kMember;
    explicit TfrmService(const page::PageContext& context, QWidget* parent = nullptr);
};

class TfrmReservation : public TfrmRequests {
    Q_OBJECT
  public:
    static const Member kMember;
    explicit TfrmReservation(const page::PageContext& context, QWidget* parent = nullptr);
};

class TfrmMaintenance : public TfrmRequests {
    Q_OBJECT
  public:
    static const Member kMember;
    explicit TfrmMaintenance(const page::PageContext& context, QWidget* parent = nullptr);
};

class TfrmLessonsSchedules : public TfrmRequests {
    Q_OBJECT
  public:
    static const Member kMember;
    explicit TfrmLessonsSchedules(const page::PageContext& context, QWidget* parent = nullptr);
};
