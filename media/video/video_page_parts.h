// What the video page's files share: the wait on a client's answer, the
// media library's connection, the names' colours, a name cut to fit its
// label and the quiet setting of a volume bar.
#pragma once

#include "media/video/video_page.h"

#include "core/data/database.h"
#include "core/ui/controls.h"
#include "core/ui/skin_colours.h"

#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <optional>
#include <vector>

namespace video::parts {

// The names and letters in gold, the chosen one white: both read on the
// skin's surface of the tabs.
inline const QColor kNameColour = ui::CaptionGold();
inline const QColor kChosenColour = Qt::white;

inline QSqlDatabase Media() {
    return data::SharedDatabase.MediaConnection();
}

// A name or letter drawn chosen (white) or not (black); a style sheet, so
// the layout's palette does not take it back.
inline void Colour(QLabel* label, const QColor& colour) {
    label->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
}

// A library name shown whole where its label has room for it, else cut with
// "…" at the right, as the Monitor's lists cut theirs. The label keeps the
// whole name (what a touch on it chooses) and cuts it again whenever its
// width or font changes: the layout scales both to the screen.
class NameFitter : public QObject {
  public:
    explicit NameFitter(QLabel* label) : QObject(label), label_(label) { label->installEventFilter(this); }
    static void Show(QLabel* label, const QString& name) {
        label->setProperty(kWholeName, name);
        Fit(label);
    }
    static QString NameOf(const QLabel* label) { return label->property(kWholeName).toString(); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
            Fit(label_);
        return false;
    }

  private:
    static constexpr const char* kWholeName = "wholeName";
    static void Fit(QLabel* label) {
        const QString name = NameOf(label);
        label->setText(label->fontMetrics().elidedText(name, Qt::ElideRight, label->contentsRect().width()));
    }
    QLabel* label_;
};

// Sets a bar's position without its change handler.
inline void SetQuietly(QSlider* bar, int value) {
    const QSignalBlocker blocker(bar);
    bar->setValue(value);
}

} // namespace video::parts

// While a request to a client waits: the status timer off, the hourglass
// (not for the page's own status reads), the controls that started it
// disabled; all back when the wait ends, whatever the path. Every other
// control stays live: a touch on a client control meanwhile is remembered,
// and taken once the wait has ended.
class ClientWait {
  public:
    explicit ClientWait(TfrmVideo* page, bool hourglass = true, std::initializer_list<QWidget*> started = {})
        : page_(page) {
        if (hourglass) cursor_.emplace();
        page_->waiting_ = true;
        page_->SetStatusTimer(false);
        for (QWidget* w : started)
            if (w && w->isEnabled()) {
                w->setEnabled(false);
                disabled_.emplace_back(w);
            }
    }
    ~ClientWait() {
        for (const QPointer<QWidget>& w : disabled_)
            if (w) w->setEnabled(true);
        page_->waiting_ = false;
        page_->SetStatusTimer(true);
        if (!page_->queued_.empty())
            QTimer::singleShot(0, page_, [page = page_] { page->TakeQueuedTouches(); });
    }
    ClientWait(const ClientWait&) = delete;
    ClientWait& operator=(const ClientWait&) = delete;

  private:
    TfrmVideo* page_;
    std::optional<ui::BusyCursor> cursor_;
    std::vector<QPointer<QWidget>> disabled_;
};
