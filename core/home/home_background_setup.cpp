// The home page's background work, wired to the page's controls and the
// shared services.
#include "core/data/definition_helpers.h"
#include "core/home/background/home_background.h"
#include "core/home/main_pexo.h"
#include "core/ui/message_log.h"

#include <QLabel>
#include <QSqlDatabase>

namespace home {

// Creates the HomeBackground only once; later calls return at once. The environment starts as a
// copy of the page context. It falls back to the PanelConnection database when the context
// supplies none, and sends memo lines to this page's memo.
void TfrmMain_Pexo::CreateBackground() {
    if (background_) return;
    HomeEnv env;
    static_cast<page::PageContext&>(env) = context_;
    if (!env.database) env.database = [] { return QSqlDatabase::database(QStringLiteral("PanelConnection"), false); };
    env.addMemoLine = [this](const QString& line) { ui::AddMemoLine(memo, line); };
    env.formatDate = [](int y, int m, int d) { return FormatDateByPattern(uint16_t(y), uint16_t(m), uint16_t(d)); };
    env.addAlarmHistory = [](int room, const QString& text) { return ::AddAlarmHistory(room, text); };
    // The clock and date texts go into lblTime and lblDate, and closeHomePage closes this page.
    HomeTimers::Display display;
    display.setTimeText = [this](const QString& t) { lblTime->setText(t); };
    display.setDateText = [this](const QString& t) { lblDate->setText(t); };
    display.closeHomePage = [this] { close(); };
    background_ = new HomeBackground(env, display, this);
}

}  // namespace home
