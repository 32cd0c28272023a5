/*
 * Drives one scripted look at a room: two single-shot timers are armed before the zone page opens,
 * and they capture ok and the file names by reference, so they must fire while OpenPage is still
 * running. The first saves the "-before" picture and sends a press and a release to the centre of
 * imgLight1. The second, 1500 ms later, saves the final picture and ends the page.
 */
#include "room_demo.h"

#include "core/home/program.h"
#include "core/page/page_ids.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTimer>

namespace tessaro {

int ShowRoomDemo(QWidget* homePage, const page::PageContext& context, int roomID, const QString& file) {
    if (!context.HasPage(page::id::kZone)) return 1;
    QString before = file;
    const int dot = before.lastIndexOf(QLatin1Char('.'));
    // The tag goes before the last dot, or at the end when there is none: "room.png" becomes
    // "room-before.png" and "room" becomes "room-before".
    before.insert(dot < 0 ? before.size() : dot, QStringLiteral("-before"));
    bool ok = true;
    // After the first status refresh (3 s): the middle column shows what its devices report.
    QTimer::singleShot(3500, homePage, [&] {
        QWidget* page = QApplication::activeModalWidget();
        if (!page) return;
        ok = home::SaveScreenshot(page, before);
        if (QWidget* light = page->findChild<QWidget*>(QStringLiteral("imgLight1")); light && light->isVisible()) {
            const QPointF at(light->width() / 2.0, light->height() / 2.0);
            QMouseEvent press(QEvent::MouseButtonPress, at, light->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, light->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(light, &press);
            QCoreApplication::sendEvent(light, &release);
        }
        QTimer::singleShot(1500, page, [&, page] {
            ok = home::SaveScreenshot(page, file) && ok;
            if (auto* dialog = qobject_cast<QDialog*>(page)) dialog->reject();
            else page->close();
        });
    });
    context.OpenPage(page::id::kZone, homePage, roomID);
    return ok ? 0 : 1;
}

} // namespace tessaro
