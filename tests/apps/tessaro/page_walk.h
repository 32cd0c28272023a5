// The walk of every page of the panel on the demo house, shared by the walks
// that touch every control (test_touch_walk.cpp) and every write
// (test_write_walk.cpp): the families as the program registers them, what
// each page is opened with, how a control is named and seen, and the walker
// that opens each page and touches what it shows.
#pragma once

#include "../../pages/demo_house.h"
#include "tests/support/build_paths.h"
#include "tests/support/full_disk.h"
#include "tests/support/harness.h"
#include "tests/support/touch.h"

#include "audio/music/music_pages.h"
#include "audio/music/music_settings.h"
#include "audio/player/pages/player_pages.h"
#include "core/bus/requests.h"
#include "core/data/failure_note.h"
#include "core/home/startup.h"
#include "core/page/file_dialog.h"
#include "core/page/page_ids.h"
#include "core/ui/definition_lists.h"
#include "core/ui/form_layout.h"
#include "core/ui/keyboard.h"
#include "core/ui/msg_dialog.h"
#include "core/ui/pin_keypad.h"
#include "core/ui/touch_button.h"
#include "core/ui/ui_state.h"
#include "core/ui/up_down.h"
#include "core/ui/widgets.h"
#include "media/info/info_pages.h"
#include "media/info/reminder_editor.h"
#include "media/video/library_dialogs.h"
#include "media/video/video_pages.h"
#include "pages/appliance/appliance_pages.h"
#include "pages/appliance/schedule_editor.h"
#include "pages/camera/camera_pages.h"
#include "pages/intercom/intercom_pages.h"
#include "pages/macro/macro_pages.h"
#include "pages/message/message_pages.h"
#include "pages/meter/meter_pages.h"
#include "pages/security/security_pages.h"
#include "pages/zone/zone_mood_args.h"
#include "pages/zone/zone_moods.h"
#include "pages/zone/zone_pages.h"
#include "settings/climate/climate_pages.h"
#include "settings/features/community_settings.h"
#include "settings/features/curtain_dialog.h"
#include "settings/features/features_pages.h"
#include "settings/features/light_dialogs.h"
#include "settings/features/onoff_dialog.h"
#include "settings/features/sensor_dialogs.h"
#include "settings/features/tariff_tier_dialog.h"
#include "settings/hub/hub_pages.h"
#include "settings/music/music_pages.h"
#include "settings/objects/command_row_store.h"
#include "settings/objects/objects_pages.h"
#include "settings/preferences/preferences_pages.h"
#include "settings/rooms/room_dialog.h"
#include "settings/rooms/room_kinds_page.h"
#include "settings/rooms/rooms_pages.h"
#include "tools/skingen/skin_pictures.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <mutex>
#include <set>

namespace walk {

using support::CentreInWindow;

// The page families, as the program registers them (apps/tessaro/main.cpp).
struct Family {
    const char* name;
    void (*add)(page::PageRegistry&);
};
inline void PrintTo(const Family& family, std::ostream* os) {
    *os << family.name;
}
inline const Family kFamilies[] = {
    {"RegisterZonePages", RegisterZonePages},
    {"RegisterMacroPages", RegisterMacroPages},
    {"RegisterAppliancePages", RegisterAppliancePages},
    {"RegisterSecurityPages", RegisterSecurityPages},
    {"RegisterMeterPages", RegisterMeterPages},
    {"RegisterIntercomPages", RegisterIntercomPages},
    {"RegisterCameraPages", RegisterCameraPages},
    {"RegisterMessagePages", RegisterMessagePages},
    {"RegisterInfoPages", RegisterInfoPages},
    {"RegisterVideoPages", RegisterVideoPages},
    {"RegisterHubPages", RegisterHubPages},
    {"RegisterObjectsPages", RegisterObjectsPages},
    {"RegisterFeaturesPages", RegisterFeaturesPages},
    {"RegisterRoomsPages", RegisterRoomsPages},
    {"RegisterPlayerPages", RegisterPlayerPages},
    {"RegisterMusicPages", RegisterMusicPages},
    {"RegisterPreferencesPages", RegisterPreferencesPages},
    {"RegisterClimatePages", RegisterClimatePages},
    {"RegisterMusicSettingsPages", RegisterMusicSettingsPages},
};

// What a page is opened with on the demo house (the pages not named here
// take nothing).
inline std::map<QString, page::PageArgs> DemoArgs() {
    using page::MakeArgs;
    namespace id = page::id;
    const settings::CommandOwner sceneRows{4, {1, 1}};
    return {
        {id::kZone, 1},
        {id::kScheduleEditor, MakeArgs(appliance::ScheduleEditorArgs{2, 1})},
        {id::kReminderEditor, MakeArgs(info::ReminderEditorArgs{2, 1})},
        {zone::id::kMoodRecord, MakeArgs(zone::MoodRoomArgs{1, "Living room"})},
        {zone::id::kMoodEdit, MakeArgs(zone::MoodRoomArgs{1, "Living room"})},
        {zone::id::kMoodName, MakeArgs(zone::MoodNameArgs{1, "Living room", 2, "Reading"})},
        {id::kSettingsAddRows, MakeArgs(settings::AddRowsArgs{sceneRows, {"Living room", "Scene 1"}})},
        {id::kSettingsCommandEditor,
         MakeArgs(settings::CommandEditorArgs{sceneRows, {"Living room", "Scene 1"}, {1, 2, 3}})},
        {id::kSettingsRoomDialog, MakeArgs(settings::RoomDialogArgs{2, 1, {}})},
        {id::kSettingsAddKinds, MakeArgs(settings::AddKindsArgs{4, "Study"})},
        {id::kSettingsLightDialog, MakeArgs(settings::LightDialogArgs{2, 1, 2, "Living room"})},
        {id::kSettingsSceneDialog, MakeArgs(settings::SceneDialogArgs{2, 1, "Evening", 2, "Living room"})},
        {id::kSettingsCurtainDialog,
         MakeArgs(settings::CurtainDialogArgs{2, 1, "Curtain", 1, "Living room"})},
        {id::kSettingsOnOffDialog,
         MakeArgs(settings::OnOffDialogArgs{2, 1, "Living room", "Off", "On", "Fan 1", 1, "Fans", 5})},
        {id::kSettingsSensorDialog,
         MakeArgs(settings::SensorDialogArgs{2, 2, 1, "Dry-contact sensor", "Kitchen", 21})},
        {id::kSettingsFourInputSensorDialog,
         MakeArgs(settings::SensorDialogArgs{1, 1, 0, "Four-input sensor", "Living room", 21})},
        {id::kSettingsCommunityLink, MakeArgs(features::CommunityLinkArgs{"Community_Bills", 1})},
        {id::kSettingsTariffTier,
         MakeArgs(features::TariffTierArgs{features::TariffTierArgs::kAdd, QStringLiteral("EUR"), 0})},
        {id::kSettingsSecurityMode, 1},
        {id::kSettingsMacroButtonSetup, 1},
        {id::kSettingsApplianceSetup, 1},
        {id::kSettingsPlayerZoneEdit, MakeArgs(music::MelvaneZoneEditArgs{1})},
        {id::kMediaFolderDialog, MakeArgs(media::FolderDialogArgs{1, 0, 0, {}})},
        {id::kMediaChannelDialog, MakeArgs(media::ChannelDialogArgs{1, "Channels"})},
        {id::kMediaImportDialog, MakeArgs(media::ImportDialogArgs{1, 1, "Films"})},
        {id::kVideoInfoPicture, MakeArgs(QStringLiteral("demo-clip.jpg"))},
    };
}

// A control's name for the report and for knowing it again on a page opened
// anew: the design names from the page down (a class and a number where a
// control has no name).
inline QString PathOf(const QWidget* w, const QWidget* page) {
    QStringList parts;
    for (const QWidget* p = w; p && p != page; p = p->parentWidget()) {
        QString name = p->objectName();
        if (name.isEmpty()) {
            const QObject* parent = p->parent();
            name = QString::fromLatin1(p->metaObject()->className()) + QLatin1Char('#') +
                   QString::number(parent ? parent->children().indexOf(const_cast<QWidget*>(p)) : 0);
        }
        parts.prepend(name);
    }
    return parts.join(QLatin1Char('/'));
}

inline bool InKeyboard(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->objectName() == QLatin1String("TouchKeyboard")) return true;
    return false;
}

// The part of w its ancestors let show, in w's coordinates.
inline QRect ShownPart(const QWidget* w) {
    QRect shown = w->rect();
    for (const QWidget* p = w->parentWidget(); p && !shown.isEmpty(); p = p->parentWidget()) {
        shown &= QRect(w->mapFrom(p, QPoint(0, 0)), p->size());
        if (p->isWindow()) break;
    }
    return shown;
}

// A control a finger can see: shown, in its page's window, not part of the
// keyboard, with some of it inside its ancestors.
inline bool Seen(const QWidget* w, const QWidget* page) {
    return w->isVisible() && w->window() == page && !InKeyboard(w) && !ShownPart(w).isEmpty();
}

inline ui::TouchButton* TouchButtonOf(const QWidget* w, const QWidget* page) {
    for (ui::TouchButton* b : page->findChildren<ui::TouchButton*>())
        if (b->Picture() == w || b->Caption() == w) return b;
    return nullptr;
}

// True when a release on the caption clicks its button.
inline bool CaptionClicks(const ui::TouchButton* b) {
    if (b->CaptionClicks()) return true;
    const QWidget* picture = b->Picture();
    const QWidget* caption = b->Caption();
    if (!picture || !picture->isVisible()) return false;
    const QPoint centre = caption->mapToGlobal(caption->rect().center());
    return picture->rect().contains(picture->mapFromGlobal(centre));
}

// The buttons of a page: what takes a touch and does something with it.
inline bool IsButton(QWidget* w, const QWidget* page) {
    if (w->objectName().startsWith(QLatin1String("qt_"))) return false;
    if (qobject_cast<QTabBar*>(w->parentWidget())) return false; // a tab row's scroll arrows
    if (ui::TouchButton* b = TouchButtonOf(w, page)) return w == b->Picture() || CaptionClicks(b);
    if (qobject_cast<QAbstractButton*>(w)) return true;
    return ui::IsTouchTarget(w);
}

// Records whether a touch reached a control and made it click.
class Answer : public QObject {
  public:
    Answer(QWidget* w, const QWidget* page) : w_(w) {
        if (ui::TouchButton* b = TouchButtonOf(w, page))
            connections_ << connect(b, &ui::TouchButton::clicked, this, [this] { clicked = true; });
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            connections_ << connect(button, &QAbstractButton::clicked, this, [this] { clicked = true; });
        else if (auto* image = qobject_cast<ui::TImage*>(w))
            connections_ << connect(image, &ui::TImage::clicked, this, [this] { clicked = true; });
        else if (auto* relay = w->findChild<ui::ClickRelay*>(QString(), Qt::FindDirectChildrenOnly))
            connections_ << connect(relay, &ui::ClickRelay::clicked, this, [this] { clicked = true; });
        else
            w->installEventFilter(this); // a caption a page watches, an up-down: the touch reaches it
    }
    ~Answer() override {
        for (const QMetaObject::Connection& c : connections_)
            disconnect(c);
    }
    bool clicked = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == w_ && event->type() == QEvent::MouseButtonRelease) clicked = true;
        return false;
    }

  private:
    QPointer<QWidget> w_;
    QList<QMetaObject::Connection> connections_;
};

inline QString TextOf(QWidget* field) {
    if (auto* e = qobject_cast<QLineEdit*>(field)) return e->text();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(field)) return s->text();
    if (auto* c = qobject_cast<QComboBox*>(field)) return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(field)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(field)) return t->toPlainText();
    return {};
}

inline void Empty(QWidget* field) {
    if (auto* e = qobject_cast<QLineEdit*>(field)) e->clear();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(field); s && !qobject_cast<QDateTimeEdit*>(field))
        s->clear();
    if (auto* c = qobject_cast<QComboBox*>(field)) c->clearEditText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(field)) p->clear();
    if (auto* t = qobject_cast<QTextEdit*>(field)) t->clear();
}

// The keypad of the page that types into field now.
inline ui::PinKeypad* KeypadOf(const QWidget* field, const QWidget* page) {
    for (ui::PinKeypad* keypad : page->findChildren<ui::PinKeypad*>())
        if (keypad->Target() == field) return keypad;
    return nullptr;
}

// The lines of a page's memo box.
inline QStringList MemoLines(QWidget* page) {
    auto* shown = qobject_cast<page::Page*>(page);
    if (!shown || !shown->memo) return {};
    return shown->memo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The states a page is walked in besides the one it opens in (state 0):
// every room and device kind of the device configuration, every room of the
// room's device kinds, a folder and an entry of each media tree; false when
// the page has no such state.
inline bool ChooseWalkState(const QString& id, int state, QWidget* page) {
    if (state == 0) return true;
    const auto choose = [](QComboBox* box, int index) {
        if (!box || index >= box->count()) return false;
        box->setCurrentIndex(index);
        emit box->activated(index);
        return true;
    };
    if (id == page::id::kSettingsDeviceConfig) {
        auto* rooms = page->findChild<QComboBox*>("cboZoneName");
        auto* kinds = page->findChild<QComboBox*>("cboDevice");
        // States 1 ... rooms x 12 kinds: a room, then one of its kinds.
        const int room = (state - 1) / 12, kind = (state - 1) % 12;
        if (!choose(rooms, room)) return false;
        if (!choose(kinds, kind)) return true; // a room with fewer kinds: nothing more shows
        return true;
    }
    if (id == page::id::kSettingsRoomDevices)
        return choose(page->findChild<QComboBox*>("cboRoom"), state - 1);
    if (id == page::id::kSettingsVideo) {
        // 1, 2: a folder and an entry of the videos; 3, 4: of the channels.
        if (state > 4) return false;
        auto* tabs = page->findChild<QTabWidget*>("page");
        auto* tree = page->findChild<QTreeWidget*>(state <= 2 ? "trvVideo" : "trvOnlineTV");
        if (!tabs || !tree || !tree->topLevelItem(0)) return false;
        tabs->setCurrentIndex(state <= 2 ? 0 : 1);
        QTreeWidgetItem* folder =
            tree->topLevelItem(0)->childCount() ? tree->topLevelItem(0)->child(0) : nullptr;
        if (!folder) return false;
        QTreeWidgetItem* chosen = folder;
        if (state % 2 == 0) {
            tree->expandItem(folder);
            while (chosen->childCount())
                chosen = chosen->child(0);
        }
        tree->setCurrentItem(chosen);
        return true;
    }
    return false;
}

// The writes made while the walk listens, as the data layer checks them
// (on any thread: the player's workers write its cache).
class WriteRecorder {
  public:
    struct Write {
        QString what; // the statement "insert into ..." or the file <path>
        data::WriteAccount account;
    };
    WriteRecorder() {
        data::SetWriteObserver([this](const QString& what, data::WriteAccount account) {
            const std::lock_guard<std::mutex> lock(mutex_);
            writes_.push_back({what, account});
            if (!IsFile(what)) return;
            // The file writer's writes of this file, on this thread, are
            // the files_-th's (a disk full for one file fails that one).
            support::DiskFullForOneFile::FileStarted(++files_);
        });
    }
    ~WriteRecorder() { data::SetWriteObserver(nullptr); }
    WriteRecorder(const WriteRecorder&) = delete;
    WriteRecorder& operator=(const WriteRecorder&) = delete;
    // The writes since the last Take.
    std::vector<Write> Take() {
        const std::lock_guard<std::mutex> lock(mutex_);
        files_ = 0;
        return std::exchange(writes_, {});
    }
    static bool IsFile(const QString& what) { return what.startsWith(QLatin1String("the file ")); }

  private:
    std::mutex mutex_;
    std::vector<Write> writes_;
    int files_ = 0; // the files the file writer started since the last Take
};

// The demo house: its rows, names, skin and media library, and its devices
// answering on the bus.
class DemoPanel : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases(Schema::Upgraded);
        QString error;
        ASSERT_TRUE(skingen::GenerateSkins(dir.path(), {0}, &error)) << error.toStdString();
        demohouse::ApplyHouse();
        demohouse::OpenTexts(dir.path());
        demohouse::ApplyMediaLibrary();
        home::LoadCommandTypes();
        home::LoadCurtainStatusList();
        home::LoadAlarmTypes();
        LoadUniversalSwitchStatuses();
        LoadSecurityModes();
        SkinState.BackgroundColor = 0x00B27021;
        // The demo house's devices (scripts/run-demo.sh).
        StartBus();
        for (const char* model :
             {"dimmer:1:12:4",   "dimmer:1:13:4",   "scene:1:20",      "curtain:1:30:2", "ac:1:40",
              "sensor:1:50:4",   "ac:1:41",         "switch:1:60",     "inputs:1:51",    "sensor:1:52:2",
              "dimmer:1:14:4",   "power:1:62",      "power:1:63",      "command:1:70",   "security:1:65",
              "demoplayer:1:90", "demoplayer:1:91", "meter:1:66:8100", "nuvo:1:75",      "rs232:1:44"}) {
            auto device = busdev::MakeDevice(QString::fromLatin1(model));
            ASSERT_TRUE(device) << model;
            Devices().AddDevice(std::move(device));
        }
        StartDevices();
        bus::Timing().ReplyTimeoutMs = 150;
        for (const Family& family : kFamilies)
            family.add(registry);
        ui::SetKeyboardProgram({});
        qunsetenv("TESSARO_KEYBOARD");
        notifier.answer = ui::kIdNo;
    }
    void TearDown() override {
        ui::CloseOnScreenKeyboard();
        Harness::TearDown();
    }
};

// Opens each registered page as the program does and touches what it shows:
// every text field (CheckField), then every button (CheckButton), the
// buttons that close the page last, on every tab; a page a touch closed is
// opened again and the walk goes on where it was. Dialogs a touch opens are
// answered by AnswerDialog (closed, as Back closes them, unless a walk answers
// them otherwise).
class PageWalker : public DemoPanel {
  protected:
    // What a walk does with a text field and with a button it meets.
    virtual void CheckField(QWidget* page, QWidget* field) = 0;
    virtual void CheckButton(QWidget* page, QWidget* button) = 0;
    // Answers a dialog a touch opened over the walked page.
    virtual void AnswerDialog(QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    void Fail(const QString& what) { failures_ << id_ + QStringLiteral(": ") + what; }

    // Opens the page of id and walks it until every control was touched
    // (opening it again when a touch closed it).
    void WalkPage(const QString& id, const page::PageArgs& args) {
        id_ = id;
        for (int state = 0; WalkPageIn(id, args, state); ++state) {
        }
    }

    // What is chosen on a page before its controls are touched, for a page
    // that shows other controls by what is chosen (a room and a device
    // kind ...): state 0 is the page as opened; false when the page has no
    // such state (the walk of the page ends).
    virtual bool ChooseState(const QString& /*id*/, int state, QWidget* /*page*/) { return state == 0; }

    // Walks the page in one of its states; false when it has no such state.
    bool WalkPageIn(const QString& id, const page::PageArgs& args, int state) {
        done_.clear();
        bool exists = true;
        for (int opening = 0; opening < 40; ++opening) {
            bool finished = false, shown = false;
            QPointer<QWidget> walked;
            // Dialogs a touch opens are answered: closed as Back closes them.
            QTimer answerer;
            answerer.setInterval(10);
            QObject::connect(&answerer, &QTimer::timeout, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!walked || !modal || modal == walked || !modal->isVisible()) return;
                AnswerDialog(modal);
            });
            WhenOpened([&](QWidget* page) {
                shown = true;
                walked = page;
                answerer.start();
                page->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(page));
                exists = ChooseState(id, state, page);
                finished = !exists || WalkShown(page);
                answerer.stop();
                if (page->isVisible()) {
                    ui::CloseOnScreenKeyboard();
                    if (auto* dialog = qobject_cast<QDialog*>(page))
                        dialog->reject();
                    else
                        page->close();
                }
            });
            registry.Open(id, Context(), nullptr, args);
            // A page that decided not to show (nothing to show, or it closed
            // at once) has nothing to touch.
            if (!shown) return false;
            if (finished) return exists;
        }
        Fail(QStringLiteral("closed itself again and again"));
        return false;
    }

    // Runs fn on the first modal page shown from now on.
    void WhenOpened(std::function<void(QWidget*)> fn) {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, fn] {
            QWidget* shown = QApplication::activeModalWidget();
            if (!shown || !shown->isVisible()) return;
            timer->stop();
            timer->deleteLater();
            fn(shown);
        });
        timer->start();
    }

    // What a walk touches on a page besides its controls and tabs (menus
    // a control opens); false when a touch closed the page.
    virtual bool WalkMore(QWidget* /*page*/) { return true; }

    // Walks the controls shown now and then every tab; false when a touch
    // closed the page.
    bool WalkShown(QWidget* page) {
        if (!WalkControls(page) || !WalkMore(page)) return false;
        std::set<QString> walkedBars;
        for (bool more = true; more;) {
            more = false;
            for (QTabBar* bar : page->findChildren<QTabBar*>()) {
                const QString barKey = PathOf(bar, page);
                if (!Seen(bar, page) || walkedBars.count(barKey)) continue;
                walkedBars.insert(barKey);
                more = true;
                for (int i = 0; i < bar->count(); ++i) {
                    if (!bar->isTabVisible(i) || !bar->isTabEnabled(i)) continue;
                    const QString key = barKey + QStringLiteral(":tab %1").arg(i);
                    if (!done_.count(key)) {
                        done_.insert(key);
                        const QRect tab = bar->tabRect(i);
                        const QPoint at = bar->mapTo(page, tab.center());
                        if (!ShownPart(bar).contains(tab.center()))
                            Fail(QStringLiteral("tab %1 of %2 lies outside the page").arg(i).arg(barKey));
                        support::TouchAt(page, at);
                        if (!page->isVisible()) return false;
                        if (bar->currentIndex() != i)
                            Fail(QStringLiteral(
                                     "tab %1 of %2 does not answer a touch at its centre (%3 there)")
                                     .arg(i)
                                     .arg(barKey, PathOf(support::WidgetAt(page, at), page)));
                    }
                    bar->setCurrentIndex(i);
                    if (!WalkControls(page) || !WalkMore(page)) return false;
                }
                break; // the bars shown may have changed
            }
        }
        return true;
    }

    // Every text field shown, then every button shown; false when a touch
    // closed the page.
    bool WalkControls(QWidget* page) {
        // A walk that revisits takes the controls its touches showed too
        // (an upload's Open button shown by its choice), a few rounds deep.
        for (int round = 0; round < (RevisitsShownControls() ? 4 : 1); ++round) {
            std::vector<QPointer<QWidget>> fields, buttons, closers;
            for (QWidget* w : page->findChildren<QWidget*>()) {
                if (!Seen(w, page) || done_.count(PathOf(w, page))) continue;
                const bool keypadField = ui::TypedByKeypad(w) && w->isEnabled();
                if (ui::TypedField(w) == w || keypadField) {
                    fields.emplace_back(w);
                } else if (w->isEnabled() && IsButton(w, page)) {
                    // What closes the page last.
                    const QString name = w->objectName();
                    const bool closes = name == "imgBack" || name == "lblBack" || name == "imgClose" ||
                                        name == "lblClose" || name == "imgProjectLogo" ||
                                        name == "btnCancel" || name == "lblCancel";
                    (closes ? closers : buttons).emplace_back(w);
                }
            }
            if (fields.empty() && buttons.empty() && closers.empty()) break;
            // Closers wait for the last round: what the others show comes first.
            const bool last = round + 1 == (RevisitsShownControls() ? 4 : 1);
            if (!last && RevisitsShownControls() && !buttons.empty()) closers.clear();
            buttons.insert(buttons.end(), closers.begin(), closers.end());
            for (const QPointer<QWidget>& w : fields)
                if (w && Seen(w, page)) {
                    done_.insert(PathOf(w, page));
                    CheckField(page, w);
                    ui::CloseOnScreenKeyboard();
                    if (!page->isVisible()) return false;
                }
            for (const QPointer<QWidget>& w : buttons) {
                if (!w || !Seen(w, page) || !w->isEnabled()) continue;
                const QString key = PathOf(w, page);
                if (done_.count(key)) continue;
                done_.insert(key);
                ui::CloseOnScreenKeyboard();
                CheckButton(page, w);
                if (!page->isVisible()) return false;
            }
        }
        return true;
    }

    // True for a walk that also touches the controls its touches showed.
    virtual bool RevisitsShownControls() const { return false; }

    QString id_;
    std::set<QString> done_;
    QStringList failures_;
};

} // namespace walk
