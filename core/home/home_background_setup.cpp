// The home page's background work, wired to the page's controls and the
// shared services.
#include "core/data/definition_helpers.h"
#include "core/home/background/home_background.h"
#include "core/home/main_pexo.h"
#include "core/ui/language_files.h"
#include "core/ui/message_log.h"

#include <QLabel>
#include <QSqlDatabase>

namespace home {

void TfrmMain_Pexo::CreateBackground() {
    if (background_) return;
    HomeEnv env;
    if (clock_) env.clock = clock_;
    env.database = [] { return QSqlDatabase::database(QStringLiteral("PanelConnection"), false); };
    env.text = [](const QString& s, const QString& k) { return ui::LangText(s, k); };
    env.name = [](const QString& s, const QString& k) { return ui::NameText(s, k); };
    env.addMemoLine = [this](const QString& line) { ui::AddMemoLine(memo, line); };
    env.sound = sound_;
    env.formatDate = [](int y, int m, int d) { return FormatDateByPattern(uint16_t(y), uint16_t(m), uint16_t(d)); };
    env.addAlarmHistory = [](int room, const QString& text) { return ::AddAlarmHistory(room, text); };
    HomeTimers::Display display;
    display.setTimeText = [this](const QString& t) { lblTime->setText(t); };
    display.setDateText = [this](const QString& t) { lblDate->setText(t); };
    display.closeHomePage = [this] { close(); };
    background_ = new HomeBackground(env, display, this);
}

}  // namespace home
