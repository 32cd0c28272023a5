/*
 * Resolves skin and icon paths under the data root and loads pictures into TImage widgets through
 * the decoded-picture cache, one at a time or a page's worth in parallel. The skin number in
 * SkinState picks the folder, so every path follows the current skin.
 */
#include "shared_pictures.h"

#include "ui_log.h"

#include "core/ui/ui_state.h"
#include "core/data/data_root.h"
#include "core/ui/pictures.h"
#include "core/ui/widgets.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <future>

namespace ui {

QString SkinFolder() {
    return data::RootPath(QStringLiteral("ScreenPic%1").arg(SkinState.SkinNumber));
}

QString SkinPicture(const QString& relative) {
    return data::RootPath(QStringLiteral("ScreenPic%1/").arg(SkinState.SkinNumber) + relative);
}

bool LoadImagePicture(TImage* image, const QString& fileName) {
    if (!image) return false;
    // Only a stretched image passes its size as the decode target; any other gets the picture at
    // full scale.
    const QImage picture = LoadPicture(fileName, image->Stretch() ? image->size() : QSize());
    image->SetPicture(picture);
    return !picture.isNull();
}

void LoadImagePictures(std::vector<ImagePicture>& pictures) {
    struct Job {
        QString file, fallback;
        QSize size; // the image's, read on this thread
        bool proportional = false;
        bool stretch = false;
        QImage picture;
    };
    std::vector<Job> jobs;
    jobs.reserve(pictures.size());
    // Everything read from the widgets is copied here on the calling thread; the workers touch
    // only the jobs and the files.
    for (const ImagePicture& p : pictures)
        jobs.push_back({p.file,
                        p.fallback,
                        p.image ? p.image->size() : QSize(),
                        p.image && p.image->Proportional(),
                        p.image && p.image->Stretch(),
                        {}});
    std::atomic<size_t> next{0};
    const auto work = [&jobs, &next] {
        // The atomic counter hands each job index to exactly one thread; a thread stops once it
        // draws an index past the end.
        for (size_t k; (k = next++) < jobs.size();) {
            Job& job = jobs[k];
            for (const QString& file : {job.file, job.fallback}) {
                if (file.isEmpty() || !QFileInfo(file).isFile()) continue;
                QSize shown;
                if (job.stretch && !job.size.isEmpty()) {
                    shown = job.size;
                    if (job.proportional) {
                        const auto full = GetJpegSize(file);
                        // A proportional image is shown at its picture's aspect within its own
                        // size: a 4000x3000 file in an 800x800 image gives 800x600; an unreadable
                        // size leaves shown invalid, which loads the whole picture.
                        shown =
                            full && !full->isEmpty() ? full->scaled(job.size, Qt::KeepAspectRatio) : QSize();
                    }
                }
                job.picture = LoadPictureShownAt(file, shown);
                // The fallback is tried only when the file is missing or gives a null image.
                if (!job.picture.isNull()) break;
            }
        }
    };
    // The calling thread works too; a few helpers are enough for one page.
    const size_t helpers = std::min<size_t>(jobs.size() > 1 ? jobs.size() - 1 : 0,
                                            size_t(std::max(0, QThread::idealThreadCount() - 1)));
    std::vector<std::future<void>> running;
    // At most three helpers besides the calling thread: 10 jobs on 8 cores give min(9, 7) = 7,
    // capped to 3; a single job or a single core gives none.
    for (size_t k = 0; k < std::min<size_t>(helpers, 3); ++k)
        running.push_back(std::async(std::launch::async, work));
    work();
    for (auto& r : running)
        r.wait();
    // The widgets get their pictures only after every worker has finished, in the order of the
    // list.
    for (size_t k = 0; k < pictures.size(); ++k) {
        pictures[k].loaded = !jobs[k].picture.isNull();
        if (pictures[k].image) pictures[k].image->SetPicture(jobs[k].picture);
    }
}

bool LoadSkinPicture(TImage* image, const QString& relative) {
    const bool loaded = LoadImagePicture(image, SkinPicture(relative));
    if (!loaded && image) qCDebug(lcUi) << "picture missing:" << relative << "for" << image->objectName();
    return loaded;
}

namespace {
void LoadStretched(TImage* image, const QString& relative) {
    if (!image) return;
    // Stretch is set before loading so that LoadImagePicture decodes at the image's size.
    image->SetAutoSize(false);
    image->SetStretch(true);
    LoadImagePicture(image, SkinPicture(relative));
}

QString IconLookup(const QString& skinSub, const QString& installerSub, const QString& iconName) {
    // A name SafeJoin refuses yields no path, so it skips both lookups and falls to the blank
    // button.
    if (const auto skin = data::SafeJoin(SkinPicture(skinSub), iconName); skin && QFileInfo(*skin).isFile())
        return *skin;
    if (const auto own = data::SafeJoin(data::RootPath("Database/My Icons/" + installerSub), iconName);
        own && QFileInfo(*own).isFile())
        return *own;
    return SkinPicture("ByZone/Zone/blank button.jpg");
}
} // namespace

void LoadCommonPictures(TImage* logo, TImage* projectLogo, TImage* settings, TImage* close) {
    LoadStretched(settings, "PublicPic/SETTING.jpg");
    LoadStretched(close, "PublicPic/Close.jpg");
    LoadStretched(projectLogo, "Logo/Project Logo.jpg");
    LoadStretched(logo, "Logo/Logo.jpg");
}

void LoadSavePicture(TImage* image) {
    LoadStretched(image, "PublicPic/save.jpg");
}

void LoadBlankButtonPicture(TImage* image) {
    LoadStretched(image, "PublicPic/Blank buttons/blank button.jpg");
}

void LoadKeyboardPicture(TImage* image) {
    if (image) LoadImagePicture(image, SkinPicture("PublicPic/keyboard.JPG"));
}

QString GetRoomIconFile(const QString& iconName) {
    return IconLookup("ByZone/Zone", "Rooms", iconName);
}

QString GetMacroButtonIconFile(const QString& iconName) {
    return IconLookup("ByMacro/MacroButtons", "Macro buttons", iconName);
}

QString GetSecurityIconFile(const QString& iconName) {
    return IconLookup("ByMacro/Security", "Security Alarm", iconName);
}

void SetupRemarkLabel(QLabel* label) {
    if (!label) return;
    label->setVisible(true);
    label->setWordWrap(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    QFont font("Arial");
    font.setPointSize(10);
    font.setBold(true);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0xBF, 0x97, 0x3C)); // TColor $003C97BF
    label->setPalette(p);
}

} // namespace ui
