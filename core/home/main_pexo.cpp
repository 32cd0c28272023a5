#include "main_pexo.h"

#include "core/bus/bus_state.h"
#include "core/bus/receive.h"
#include "core/bus/socket.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/failure_note.h"
#include "core/data/upgrade.h"
#include "core/home/background/home_background.h"
#include "core/home/background/home_lists.h"
#include "core/home/home_log.h"
#include "core/home/startup.h"
#include "core/page/page_registry.h"
#include "core/ui/controls.h"
#include "core/ui/definition_lists.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/message_log.h"
#include "core/ui/notifier.h"
#include "core/ui/selection_frame.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/startup_trace.h"
#include "core/ui/ui_state.h"
#include "core/ui/widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QTimer>
#include <utility>

namespace home {

TfrmMain_Pexo* frmMain_Pexo = nullptr;

int ExitCodeOf(StartupOutcome outcome) {
    switch (outcome) {
    case StartupOutcome::Started: return 0;
    case StartupOutcome::DatabaseFailed:
        return 8;
    case StartupOutcome::AlreadyRunning: return 3;
    case StartupOutcome::NoAddress: return 4;
    case StartupOutcome::SocketFailed: return 5;
    case StartupOutcome::RootNotWritable: return 6;
    }
    return 1;
}

TfrmMain_Pexo::TfrmMain_Pexo(const page::PageContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("frmMain_Pexo"));
    ui::SetupFullScreenForm(this);
    BuildControls();
    ConnectTouch();
    // Sensor alarms raised on the pages it opens are counted and shown here.
    if (!context_.nextSensorAlarm) context_.nextSensorAlarm = [] { return ++SensorAlarmCounter; };
    if (!context_.homeMemo) context_.homeMemo = [this](const QString& line) { ui::AddMemoLine(memo, line); };
    if (!context_.applianceSchedulesClosed)
        context_.applianceSchedulesClosed = [this](bool changed) { ApplianceScheduleListClosed(changed); };
    if (!context_.meterSettingsSaved)
        context_.meterSettingsSaved = [this] {
            if (background_) background_->Meter().LoadElectricityMeterAddress();
        };
    frmMain_Pexo = this;
}

TfrmMain_Pexo::~TfrmMain_Pexo() {
    FormCloseQuery();
    if (frmMain_Pexo == this) frmMain_Pexo = nullptr;
}

void TfrmMain_Pexo::BuildControls() {
    resize(1024, 768);
    // Tiles and logos keep their shape on any screen.
    auto image = [this](const QString& name, int x, int y, int w, int h) {
        return ui::MakeTileImage(this, name, QRect(x, y, w, h));
    };
    // Caption labels under the tiles: one line, Arial 10, colour $3C97BF.
    auto label = [this](const QString& name, int x, int y, int w, int h) {
        return ui::MakeLabel(this, name, QRect(x, y, w, h), ui::CaptionLook(Qt::AlignHCenter | Qt::AlignTop));
    };

    imgBG = ui::MakeImage(this, QStringLiteral("imgBG"), QRect(0, 0, 1024, 768)); // fills the screen
    imgLogo = image(QStringLiteral("imgLogo"), 16, 16, 240, 60);
    imgProjectLogo = image(QStringLiteral("imgProjectLogo"), 768, 16, 240, 60);
    imgChangeSkin = image(QStringLiteral("imgChangeSkin"), 692, 18, 56, 56);
    imgChangeSkin->setToolTip(QStringLiteral("Change Skin"));

    // Communication tiles: two columns of four on the left.
    for (int k = 0; k < 8; ++k) {
        const int x = 24 + (k % 2) * 120, y = 104 + (k / 2) * 130;
        imgCom[k] = image(QStringLiteral("imgCom%1").arg(k + 1), x, y, 96, 90);
        lblComRemark[k] = label(QStringLiteral("lblComRemark%1").arg(k + 1), x - 12, y + 94, 120, 22);
    }
    // Macro tiles: the title, then two columns of three in the middle.
    imgMacroBtnTitle = image(QStringLiteral("imgMacroBtnTitle"), 352, 104, 96, 90);
    lblMacroTitle = label(QStringLiteral("lblMacroTitle"), 340, 198, 120, 22);
    for (int k = 0; k < 6; ++k) {
        const int x = 296 + (k % 2) * 112, y = 234 + (k / 2) * 128;
        imgMacro[k] = image(QStringLiteral("imgMacro%1").arg(k + 1), x, y, 96, 90);
        lblMacro[k] = label(QStringLiteral("lblMacro%1").arg(k + 1), x - 12, y + 94, 120, 22);
    }
    // Room tiles: a 3 x 3 grid on the right.
    for (int k = 0; k < 9; ++k) {
        const int x = 560 + (k % 3) * 150, y = 104 + (k / 3) * 164;
        imgZone[k] = image(QStringLiteral("imgZone%1").arg(k + 1), x, y, 120, 112);
        lblZone[k] = label(QStringLiteral("lblZone%1").arg(k + 1), x - 14, y + 116, 148, 22);
    }
    // The bottom bar.
    imgSettings = image(QStringLiteral("imgSettings"), 30, 644, 72, 72);
    lblSettings = label(QStringLiteral("lblSettings"), 6, 720, 120, 22);
    memo = ui::MakeMemo(this, QStringLiteral("memo"), QRect(140, 636, 500, 116));
    memo->setFrameShape(QFrame::NoFrame);
    lblTime = ui::MakeLabel(this, QStringLiteral("lblTime"), QRect(668, 634, 340, 64),
                            ui::TextLook(52, /*bold=*/true, Qt::AlignRight | Qt::AlignVCenter));
    lblDate = ui::MakeLabel(this, QStringLiteral("lblDate"), QRect(668, 700, 340, 40),
                            ui::TextLook(24, /*bold=*/false, Qt::AlignRight | Qt::AlignVCenter));

    touchFrame = std::make_unique<ui::SelectionFrame>(this, QStringLiteral("shapeLeft"), QStringLiteral("shapeRight"),
                                                      QStringLiteral("shapeTop"), QStringLiteral("shapeBottom"));

    for (auto* img : imgZone) img->hide();
    for (auto* l : lblZone) l->hide();
    for (auto* img : imgMacro) img->hide();
    for (auto* l : lblMacro) l->hide();
    for (auto* img : imgCom) img->hide();
    for (auto* l : lblComRemark) l->hide();
}

void TfrmMain_Pexo::SetDatabaseCheck(std::unique_ptr<data::DatabaseCheck> check) {
    databaseCheck_ = std::move(check);
}

StartupOutcome TfrmMain_Pexo::FormCreate() {
    // What start-up writes (the upgrade, the start-up files, the panel's own
    // address) is done on the way; what fails is said by start-up itself.
    const data::UnwatchedStep onTheWay;
    QElapsedTimer clock;
    clock.start();
    auto step = [&clock](const char* done) {
        ui::StartupMark(done);
        qCDebug(lcHome) << "start-up:" << done << clock.restart() << "ms";
    };
    // 1. The shared flags.
    BusCloseFlags.BatchCancelZone = true;
    BusCloseFlags.BatchCancelMacro = true;
    BusCloseFlags.BatchCancelLighting = true;
    BusCloseFlags.CollectReplies = false;
    BusCloseFlags.AppClosing = false;
    BusCloseFlags.ZoneReadStop = false;
    SensorAlarmCounter = 0;
    MeterState.MeterFactor = 0;
    closed_ = false;
    // 2.
    SkinState.Is64BitWindows = ui::IsWow64();
    // 5.
    setWindowTitle(QStringLiteral("Corvantis"));
    // Only one copy of the panel may run on a data root, and never while
    // tessaro-mkdb makes its databases: the lock comes before any database
    // is opened. A second copy says that another copy runs there (it never
    // tried the bus port, so it does not say that the port cannot be
    // opened), a root that cannot hold the lock file says so.
    if (!std::exchange(rootLocked_, false)) {
        QString rootProblem;
        const RootLock lock = LockDataRoot(&rootProblem);
        if (lock != RootLock::Taken) {
            ui::ShowStartupRefusal(RootLockRefusal(lock, rootProblem));
            return lock == RootLock::NotWritable ? StartupOutcome::RootNotWritable
                                                 : StartupOutcome::AlreadyRunning;
        }
    }
    // 6. Without the panel database there is nothing to show; a missing,
    // damaged or empty one is refused with a message and nothing is written.
    if (!std::exchange(databaseOpened_, false)) {
        const DatabaseOpen opened = OpenPanelDatabase(std::move(databaseCheck_));
        if (opened == DatabaseOpen::RootNotWritable) return StartupOutcome::RootNotWritable;
        if (opened != DatabaseOpen::Opened) {
            qCWarning(lcHome) << "start-up: no usable panel database";
            return StartupOutcome::DatabaseFailed;
        }
    }
    step("database");
    // 7. The media database, checked as the panel's is; start-up goes on
    // without it, but not on a data root that cannot be written.
    if (OpenVideoDatabase() == DatabaseOpen::RootNotWritable) {
        data::CloseDatabase();
        return StartupOutcome::RootNotWritable;
    }
    step("media database");
    // 9. The language files.
    QString languageProblem;
    if (!ui::OpenLanguageFiles(&languageProblem)) ui::ShowError(languageProblem);
    // What a save cut off between its rows and its files left is finished
    // before anything else is written.
    FinishCutOffSaves();
    // 3. The installer's icon folders, now that the root is known good.
    CreateIconFolders();
    // 8. (Start-up files that cannot be written are reported after step 20.)
    QStringList unwrittenFiles;
    LoadCursorSetting(&unwrittenFiles);
    CreateBackground();
    step("cursor, language files, instance lock");
    // 10.
    LoadIntercomSettings(&unwrittenFiles);
    step("intercom settings");
    // 11.
    data::UpgradeTexts texts;
    texts.readLanguageText = [](const QString& s, const QString& k) { return ui::LangText(s, k); };
    texts.writeLanguageText = [](const QString& s, const QString& k, const QString& v) {
        ui::WriteLanguageText(s, k, v);
    };
    texts.readNamesText = [](const QString& s, const QString& k) { return ui::NameText(s, k); };
    // A database that cannot be read now is not upgraded: said once.
    if (const QStringList notUpgraded = data::UpgradeDatabase(texts); !notUpgraded.isEmpty())
        ui::ShowError(notUpgraded.join(QLatin1Char('\n')) +
                      QStringLiteral("\nThe panel goes on; the next start upgrades it."));
    step("upgrade");
    // 12.
    LoadSkinColor();
    // 13.
    LoadHomeTexts();
    step("skin colour, home texts");
    // 14.
    LoadMainPictures();
    step("home pictures and tiles");
    // 15.
    background_->LoadSensorAlarmList();
    // 16.
    ::LoadUniversalSwitchStatuses();
    // 17-19.
    LoadCommandTypes();
    LoadCurtainStatusList();
    LoadAlarmTypes();
    // 20.
    ::LoadSecurityModes();
    LoadMusicAndGenerationSettings(&unwrittenFiles);
    if (!unwrittenFiles.isEmpty()) ui::ShowError(UnwrittenStartupFilesMessage(unwrittenFiles));
    // 21.
    LoadDateFormat();
    // 22. Time and date show at once.
    background_->ShowClockNow();
    step("shared lists, ini files, date format, clock");
    // 23.
    const QString address = LoadLocalAddress();
    if (address.trimmed().isEmpty()) {
        ui::ShowMessage(ui::LangText(QStringLiteral("MainForm"), QStringLiteral("00002")));
        data::CloseDatabase();
        return StartupOutcome::NoAddress;
    }
    // 24. OpenBusSocket shows [MSG_New] 00003 itself.
    if (!OpenBusSocket(address)) {
        background_->StopSensorTimer();
        data::CloseDatabase();
        return StartupOutcome::SocketFailed;
    }
    step("local address, bus socket");
    // 25.
    LoadSoftwareSubnet();
    // 27.
    StartReceiver();
    // 26, 28-30: the appliance schedules, the sensor poll, the meter and the
    // reminders.
    background_->StartBusTimers();
    step("subnet, receiver, timers");
    // 31.
    setCursor(ui::SharedCursorShape());
    started_ = true;
    if (unwrittenFiles.isEmpty())
        qCInfo(lcHome) << "start-up complete: panel" << PanelNetwork.PanelIPText << "subnet"
                       << PanelNetwork.PanelSubnet;
    else
        qCWarning(lcHome) << "start-up complete with default settings for" << unwrittenFiles.size()
                          << "start-up files it could not write: panel" << PanelNetwork.PanelIPText
                          << "subnet" << PanelNetwork.PanelSubnet;
    return StartupOutcome::Started;
}

void TfrmMain_Pexo::LoadHomeTexts() {
    lblSettings->setText(ui::LangText(QStringLiteral("Public"), QStringLiteral("00001")));
    ui::SetupRemarkLabel(lblSettings);
    lblSettings->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    background_->StartClock();
    LoadDimmerStep();
}

void TfrmMain_Pexo::FormCloseQuery() {
    if (closed_) return;
    closed_ = true;
    // Every waiting request and every timer handler returns at once from here on.
    BusCloseFlags.AppClosing = true;
    if (background_) {
        HomeTimers& t = background_->Timers();
        for (QTimer* timer : {t.timerSysTime(), t.timer_Reminder(), t.timerCloseApp(),
                              background_->Sensors().timerReadSensorStatus(),
                              background_->Schedules().timerApplianceSchedule(),
                              background_->Meter().timerUpdateElectricityMeter()})
            timer->stop();
    }
    if (!started_) return;
    ui::CloseLanguageFiles();
    StopReceiver();
    bus::CloseBusSocket();
    data::CloseDatabase();
    if (context_.pages) context_.pages->RunShutdown();
    started_ = false;
    qCInfo(lcHome) << "shut down";
}

void TfrmMain_Pexo::closeEvent(QCloseEvent* event) {
    FormCloseQuery();
    event->accept();
}

}  // namespace home
