// The alarm history page: downloads the alarm records that the security
// module's two logs hold for a date range, stores the ones the panel does not
// have yet and lists every stored record of the range, newest first.
//
// Records are requested from the highest number down, each reply awaited
// before the next request. A record whose date or time cannot exist is
// skipped; the download goes on. Its remark is stored as sent, without
// control characters and at most 20 characters long, always as a bound value.
#pragma once

#include "core/bus/alarm_record.h"
#include "core/page/page.h"

#include <optional>
#include <vector>

#include "security_module.h"

class QDateEdit;
class QLabel;
class QProgressBar;

namespace ui {
class TImage;
class TListView;
} // namespace ui

class TfrmAlarmHistory : public page::Page {
    Q_OBJECT
  public:
    explicit TfrmAlarmHistory(const page::PageContext& context, QWidget* parent = nullptr);

    // Lists the stored records of the range, newest first.
    void ShowStoredHistory(const QDate& from, const QDate& to);

    // Set by the close picture: a running download stops before its next
    // request.
    bool StopRequested = false;

    // ---- Controls (named as in the form design) -----------------------------------
    // imgBG, imgLogo, imgProjectLogo, memo, lblTitle, imgClose and lblClose are the chrome.
    QLabel* lblFrom;
    QDateEdit* dateFrom;
    QLabel* lblTo;
    QDateEdit* dateTo;
    ui::TImage* imgSearch;
    QLabel* lblSearch;
    ui::TListView* lsv;
    QProgressBar* Gauge1;

    // ---- Handlers ------------------------------------------------------------------
    void imgSearchClick();

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    void BackClick() override;

  private:
    enum class Outcome { Done, Failed, Stopped };
    // Downloads one log's records from last down to first into downloaded_.
    Outcome DownloadLog(const page::PageGuard& guard, bool second, int first, int last, int total,
                        int& counter);
    // Inserts the downloaded records the table does not hold yet, in one
    // transaction: all of them, or none (false).
    bool StoreDownloaded();

    std::optional<security::ModuleAddress> module_;
    std::vector<bus::AlarmRecord> downloaded_;
};
