#include "main_pexo.h"

#include "core/bus/receive.h"
#include "core/bus/shared_state.h"
#include "core/bus/socket.h"
#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/data/upgrade.h"
#include "core/home/background/home_background.h"
#include "core/home/home_log.h"
#include "core/home/page_openers.h"
#include "core/home/startup.h"
#include "core/ui/definition_lists.h"
#include "core/ui/form_layout.h"
#include "core/ui/language_files.h"
#include "core/ui/message_log.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QTimer>

namespace home {

TfrmMain_Pexo* frmMain_Pexo = nullptr;

int ExitCodeOf(StartupOutcome outcome) {
    switch (outcome) {
    case StartupOutcome::Started: return 0;
    case StartupOutcome::DatabaseFailed: return 2;
    case StartupOutcome::AlreadyRunning: return 3;
    case StartupOutcome::NoAddress: return 4;
    case StartupOutcome::SocketFailed: return 5;
    }
    return 1;
}

namespace {

// Caption labels under the tiles: one line, transparent, Arial 10, colour
// TColor 3971007 ($3C97BF).
void SetTileCaptionLook(QLabel* label) {
    label->setWordWrap(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ui::FromTColor(3971007));
    label->setPalette(p);
}

}  // namespace

TfrmMain_Pexo::TfrmMain_Pexo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMain_Pexo"));
    ui::SetupFullScreenForm(this);
    BuildControls();
    ConnectTouch();
    frmMain_Pexo = this;
}

TfrmMain_Pexo::~TfrmMain_Pexo() {
    FormCloseQuery();
    if (frmMain_Pexo == this) frmMain_Pexo = nullptr;
}

void TfrmMain_Pexo::BuildControls() {
    resize(1024, 768);
    auto image = [this](const char* name, int x, int y, int w, int h) {
        auto* img = new ui::TImage(this);
        img->setObjectName(QString::fromLatin1(name));
        img->setGeometry(x, y, w, h);
        img->SetStretch(true);
        img->SetProportional(true); // tiles and logos keep their shape on any screen
        return img;
    };
    auto label = [this](const QString& name, int x, int y, int w, int h) {
        auto* lbl = new QLabel(this);
        lbl->setObjectName(name);
        lbl->setGeometry(x, y, w, h);
        lbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        SetTileCaptionLook(lbl);
        return lbl;
    };

    imgBG = image("imgBG", 0, 0, 1024, 768);
    imgBG->SetProportional(false); // the background fills the screen
    imgLogo = image("imgLogo", 16, 16, 240, 60);
    imgProjectLogo = image("imgProjectLogo", 768, 16, 240, 60);
    imgChangeSkin = image("imgChangeSkin", 692, 18, 56, 56);
    imgChangeSkin->setToolTip(QStringLiteral("Change Skin"));

    // Communication tiles: two columns of four on the left.
    for (int k = 0; k < 8; ++k) {
        const int x = 24 + (k % 2) * 120, y = 104 + (k / 2) * 130;
        imgCom[k] = image(QStringLiteral("imgCom%1").arg(k + 1).toLatin1().constData(), x, y, 96, 90);
        lblComRemark[k] = label(QStringLiteral("lblComRemark%1").arg(k + 1), x - 12, y + 94, 120, 22);
    }
    // Macro tiles: the title, then two columns of three in the middle.
    imgMacroBtnTitle = image("imgMacroBtnTitle", 352, 104, 96, 90);
    lblMacroTitle = label(QStringLiteral("lblMacroTitle"), 340, 198, 120, 22);
    for (int k = 0; k < 6; ++k) {
        const int x = 296 + (k % 2) * 112, y = 234 + (k / 2) * 128;
        imgMacro[k] = image(QStringLiteral("imgMacro%1").arg(k + 1).toLatin1().constData(), x, y, 96, 90);
        lblMacro[k] = label(QStringLiteral("lblMacro%1").arg(k + 1), x - 12, y + 94, 120, 22);
    }
    // Room tiles: a 3 x 3 grid on the right.
    for (int k = 0; k < 9; ++k) {
        const int x = 560 + (k % 3) * 150, y = 104 + (k / 3) * 164;
        imgZone[k] = image(QStringLiteral("imgZone%1").arg(k + 1).toLatin1().constData(), x, y, 120, 112);
        lblZone[k] = label(QStringLiteral("lblZone%1").arg(k + 1), x - 14, y + 116, 148, 22);
    }
    // The bottom bar.
    imgSettings = image("imgSettings", 30, 644, 72, 72);
    lblSettings = label(QStringLiteral("lblSettings"), 6, 720, 120, 22);
    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setGeometry(140, 636, 500, 116);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    lblTime = new QLabel(this);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    lblTime->setGeometry(668, 634, 340, 64);
    lblTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblDate = new QLabel(this);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    lblDate->setGeometry(668, 700, 340, 40);
    lblDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : {lblTime, lblDate}) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(l == lblTime ? 52 : 24);
        font.setBold(l == lblTime);
        l->setFont(font);
        l->setAttribute(Qt::WA_TranslucentBackground);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
    }

    shapeLeft = new ui::TShape(this);
    shapeRight = new ui::TShape(this);
    shapeTop = new ui::TShape(this);
    shapeBottom = new ui::TShape(this);
    shapeLeft->setObjectName(QStringLiteral("shapeLeft"));
    shapeRight->setObjectName(QStringLiteral("shapeRight"));
    shapeTop->setObjectName(QStringLiteral("shapeTop"));
    shapeBottom->setObjectName(QStringLiteral("shapeBottom"));
    HideFrame();

    for (auto* img : imgZone) img->hide();
    for (auto* l : lblZone) l->hide();
    for (auto* img : imgMacro) img->hide();
    for (auto* l : lblMacro) l->hide();
    for (auto* img : imgCom) img->hide();
    for (auto* l : lblComRemark) l->hide();
}

void TfrmMain_Pexo::SetBackgroundSeams(Clock* clock, SoundPlayer* sound) {
    clock_ = clock;
    sound_ = sound;
}

StartupOutcome TfrmMain_Pexo::FormCreate() {
    QElapsedTimer clock;
    clock.start();
    auto step = [&clock](const char* done) {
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
    // 3.
    CreateIconFolders();
    // 5.
    setWindowTitle(QStringLiteral("Corvantis"));
    // 6. Without the panel database there is nothing to show; OpenDatabase
    // has shown why.
    if (!data::OpenDatabase(data::RootPath(QStringLiteral("Database/DB.db")))) {
        qCWarning(lcHome) << "start-up: the panel database cannot be opened";
        return StartupOutcome::DatabaseFailed;
    }
    step("database");
    // 7. The media database; start-up goes on without it.
    data::OpenMediaDatabase(data::RootPath(QStringLiteral("Database/Video/Video.db")));
    step("media database");
    // 8.
    LoadCursorSetting();
    // 9.
    if (!ui::OpenLanguageFiles())
        ui::ShowError(QStringLiteral("No language file for the language ID %1 of language/Default.ini.(LoadLanguageFiles)")
                          .arg(LanguageFiles.LanguageID));
    // Only one copy of the panel may run on a data root. The test comes here,
    // before the first step that writes the database or the ini files, with
    // the message of a failed bind.
    if (!bus::AcquireInstanceLock(data::RootPath(QStringLiteral("tessaro.lock")))) {
        qCWarning(lcHome) << "start-up: another copy of the panel runs on" << data::DataRoot();
        bus::Messages().ShowLanguageText(QStringLiteral("MSG_New"), QStringLiteral("00003"));
        data::CloseDatabase();
        return StartupOutcome::AlreadyRunning;
    }
    CreateBackground();
    step("cursor, language files, instance lock");
    // 10.
    LoadIntercomSettings();
    step("intercom settings");
    // 11.
    data::UpgradeTexts texts;
    texts.readLanguageText = [](const QString& s, const QString& k) { return ui::LangText(s, k); };
    texts.writeLanguageText = [](const QString& s, const QString& k, const QString& v) {
        LanguageFiles.TextIni.WriteString(s, k, v);
    };
    texts.readNamesText = [](const QString& s, const QString& k) { return ui::NameText(s, k); };
    data::UpgradeDatabase(texts);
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
    LoadMusicAndGenerationSettings();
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
    qCInfo(lcHome) << "start-up complete: panel" << PanelNetwork.PanelIPText << "subnet" << PanelNetwork.PanelSubnet;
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
    if (HomeOpeners().shutdownIntercom) {
        try {
            HomeOpeners().shutdownIntercom();
        } catch (...) {
        }
    }
    started_ = false;
    qCInfo(lcHome) << "shut down";
}

void TfrmMain_Pexo::closeEvent(QCloseEvent* event) {
    FormCloseQuery();
    event->accept();
}

}  // namespace home
