/*
 * Implements a touch-sized file chooser page that opens one file, ticks several, or saves under a
 * typed name, plus FileTypesOf and the modal helpers ChooseFile and ChooseFiles. Prepare stores
 * the FileChoice and lists a start folder through ShowFolder, which refills lstFiles with folders
 * first and then matching files, tags each row with the kIsFolder role, and then syncs the name
 * field and the scroll position. Touches on rows, the Up button and edits of the name field update
 * folder_, chosenFile_ and the field. imgOKClick checks the field against folder_ and fills
 * chosen_ before accept. Every path built from a name goes through data::SafeJoin, and a name it
 * refuses chooses nothing.
 */
#include "file_dialog.h"

#include "core/data/data_root.h"
#include "core/ui/chosen_row.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"
#include "core/ui/touch_check.h"
#include "core/ui/widgets.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QStyle>

namespace page {

namespace {

// The section under which Text looks up this page's strings; it is the same string the constructor
// gives Page as the form name.
const QString kSection = QStringLiteral("frmFileName");
// The item data role that tells a folder row (true) from a file row (false); ShowFolder sets it on
// every row, and every handler reads it. UserRole + 1 keeps it clear of Qt's built-in roles.
constexpr int kIsFolder = Qt::UserRole + 1;

} // namespace

FileNameDialog::FileNameDialog(const PageContext& context, QWidget* parent)
    : Page(context, QStringLiteral("frmFileName"), Chrome::FullPageWithClose().WithTitle(), parent) {
    // The design's size (it has no design file), scaled to the screen.
    resize(1024, 768);
    // Build runs the Page sequence (chrome, CreateControls, ConnectHandlers, FormCreate,
    // LoadTexts), so lstFiles and editFileName exist only after it; Prepare must come after
    // construction.
    Build();
}

QString FileNameDialog::Text(const char* key, const char* fallback) const {
    // A key missing from the section falls back to the English default given by the caller.
    return Context().Text(kSection, QString::fromLatin1(key), QString::fromLatin1(fallback));
}

void FileNameDialog::CreateControls() {
    ui::MakeLabel(this, QStringLiteral("lblFolderCaption"), {12, 72, 110, 40},
                  ui::TextLook(18, true, Qt::AlignLeft | Qt::AlignVCenter), QStringLiteral("Folder:"));
    lblFolder = ui::MakeLabel(this, QStringLiteral("lblFolder"), {122, 72, 650, 40},
                              ui::TextLook(18, false, Qt::AlignLeft | Qt::AlignVCenter));
    lstFiles = new QListWidget(this);
    ui::TouchList(lstFiles);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    lstFiles->setGeometry(12, 118, 760, 520);
    // One current row at a time; the ticks of OpenMany are check states, separate from this
    // selection.
    lstFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    lstFiles->setUniformItemSizes(true);
    lstFiles->setIconSize(QSize(32, 32));
    // Rows and a scroll bar a finger hits; the text scaled with the page
    // (ticks are drawn for a finger by TickRowsOnTouch).
    lstFiles->setStyleSheet(QStringLiteral("QListWidget { background: white; color: black; }"
                                           "QListWidget::item { height: 52px; }"
                                           "QScrollBar:vertical { width: 44px; }"));
    ui::SetDesignFont(lstFiles, ui::DesignFont(20));
    // The Up and OK buttons are found again by these object names in ConnectHandlers and
    // FormCreate, so the names must stay in step.
    ui::MakeTouchButton(this, QStringLiteral("imgUp"), QStringLiteral("lblUp"), {784, 118, 228, 64},
                        ui::TextLook(18, true, Qt::AlignCenter));
    ui::MakeLabel(this, QStringLiteral("lblName"), {784, 200, 228, 30},
                  ui::TextLook(18, true, Qt::AlignLeft | Qt::AlignVCenter), QStringLiteral("File name:"));
    editFileName = ui::MakeTextField(this, QStringLiteral("editFileName"), {784, 234, 228, 44}, 20);
    ui::MakeTouchButton(this, QStringLiteral("imgOK"), QStringLiteral("lblOK"), {784, 300, 228, 64},
                        ui::TextLook(18, true, Qt::AlignCenter));
}

void FileNameDialog::ConnectHandlers() {
    ui::FindTouchButton(this, QStringLiteral("imgUp"))->OnClick([this] { imgUpClick(); });
    ui::FindTouchButton(this, QStringLiteral("imgOK"))->OnClick([this] { imgOKClick(); });
    ui::TickRowsOnTouch(lstFiles);
    connect(lstFiles, &QListWidget::itemClicked, this, &FileNameDialog::lstFilesClick);
    // A tick set or taken (a touch, a list filled) shows in the name field.
    connect(lstFiles, &QListWidget::itemChanged, this, [this] {
        // Only OpenMany reacts, and it rebuilds the whole field from every ticked row rather than
        // editing the typed text.
        if (choice_.mode == FileChoice::OpenMany) editFileName->setText(TickedText());
    });
    // A name typed to open is the file chosen.
    connect(editFileName, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // Only Open tracks a typed name; Save reads the field itself at OK, and OpenMany compares
        // the field with TickedText there.
        if (choice_.mode != FileChoice::Open) return;
        // A name SafeJoin refuses clears chosenFile_, so a file chosen earlier does not stay
        // chosen behind a typed name.
        chosenFile_ = data::SafeJoin(folder_, typed.trimmed()).value_or(QString());
    });
}

void FileNameDialog::FormCreate() {
    // Both buttons get the shared blank picture; their captions come from LoadTexts and
    // ShowModeTexts.
    ui::LoadBlankButtonPicture(ui::FindTouchButton(this, QStringLiteral("imgUp"))->Picture());
    ui::LoadBlankButtonPicture(ui::FindTouchButton(this, QStringLiteral("imgOK"))->Picture());
}

void FileNameDialog::LoadTexts() {
    findChild<QLabel*>(QStringLiteral("lblFolderCaption"))->setText(Text("lblFolderCaption", "Folder:"));
    findChild<QLabel*>(QStringLiteral("lblName"))->setText(Text("lblName", "File name:"));
    findChild<QLabel*>(QStringLiteral("lblUp"))->setText(Text("lblUp", "Up"));
    // lblClose is set only when the chrome names its caption lblClose, as FullPageWithClose does.
    if (lblClose)
        lblClose->setText(Context().Text(QStringLiteral("Public"), QStringLiteral("00002"), "Back"));
    // Run here as well, so a reload of the texts keeps the Save or Open wording of the current
    // mode.
    ShowModeTexts();
}

void FileNameDialog::ShowModeTexts() {
    // Only Save differs; Open and OpenMany share the "Open a file" title and the "Open" caption.
    const bool save = choice_.mode == FileChoice::Save;
    lblTitle->setText(save ? Text("00004", "Save as") : Text("00005", "Open a file"));
    findChild<QLabel*>(QStringLiteral("lblOK"))
        ->setText(save ? Text("lblSave", "Save") : Text("lblOpen", "Open"));
}

void FileNameDialog::Prepare(const FileChoice& choice) {
    // choice_ must be set before ShowFolder, which filters the files by its types and adds ticks
    // by its mode.
    choice_ = choice;
    ShowModeTexts();
    // An empty folder, or one that is not a directory (missing, or a file), starts at the home
    // folder instead.
    const QString start =
        choice.folder.isEmpty() || !QFileInfo(choice.folder).isDir() ? QDir::homePath() : choice.folder;
    ShowFolder(start);
}

void FileNameDialog::ShowFolder(const QString& folder) {
    // The absolute form is what ShowWhatOpenTakes compares a chosen file's folder with, and what
    // imgUpClick climbs from.
    folder_ = QDir(folder).absolutePath();
    lblFolder->setText(QDir::toNativeSeparators(folder_));
    lblFolder->setToolTip(lblFolder->text());
    // Clearing drops the previous folder's rows along with their ticks, so ticks never carry over
    // to another folder.
    lstFiles->clear();
    const QDir dir(folder_);
    // An unreadable folder leaves an empty list and returns before the name field and scroll
    // position are updated.
    if (!dir.isReadable()) {
        AddMemo(Text("00006", "This folder cannot be read."));
        return;
    }
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
    // Every subfolder is listed whatever the file types, so the user can navigate through folders
    // that hold no matching files.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, order)) {
        auto* item = new QListWidgetItem(folderIcon, info.fileName(), lstFiles);
        item->setData(kIsFolder, true);
    }
    QStringList patterns;
    // For example, types {"jpg", "png"} give the filters "*.jpg" and "*.png"; no types give an
    // empty filter list, which QDir treats as matching every file.
    for (const QString& type : choice_.types)
        patterns << QStringLiteral("*.") + type;
    for (const QFileInfo& info : dir.entryInfoList(patterns, QDir::Files, order)) {
        auto* item = new QListWidgetItem(fileIcon, info.fileName(), lstFiles);
        item->setData(kIsFolder, false);
        // Only OpenMany rows get a check state, and with it the tick box a touch toggles.
        if (choice_.mode == FileChoice::OpenMany) item->setCheckState(Qt::Unchecked);
    }
    // The field is filled first because ShowFirstOrChosen looks for the row whose name matches the
    // field's text.
    ShowWhatOpenTakes();
    ShowFirstOrChosen();
}

void FileNameDialog::ShowWhatOpenTakes() {
    // Save keeps the name typed: it is saved in whichever folder is shown.
    if (choice_.mode == FileChoice::Save) return;
    // Right after a fill no row is ticked yet, so this empties the field.
    if (choice_.mode == FileChoice::OpenMany) return editFileName->setText(TickedText());
    const QFileInfo chosen(chosenFile_);
    // The field shows the chosen file only when its parent is the folder shown. For example, with
    // chosen /a/x.db and shown /a the field reads "x.db"; with /a/b shown it is empty.
    editFileName->setText(!chosenFile_.isEmpty() && QFileInfo(chosen.absolutePath()) == QFileInfo(folder_)
                              ? chosen.fileName()
                              : QString());
}

void FileNameDialog::ShowFirstOrChosen() {
    // The list keeps no place of the folder shown before it (one opened by a
    // touch far down its parent would show its own end): it starts at its
    // first entry, or at the file chosen already, chosen again.
    for (int i = 0; i < lstFiles->count(); ++i) {
        QListWidgetItem* item = lstFiles->item(i);
        // Only a file row whose name equals the field exactly counts; a folder with that name is
        // skipped.
        if (!editFileName->text().isEmpty() && !item->data(kIsFolder).toBool() &&
            item->text() == editFileName->text()) {
            lstFiles->setCurrentItem(item);
            lstFiles->scrollToItem(item);
            return;
        }
    }
    // With no match, or an empty field, the list starts at its first row.
    lstFiles->scrollToTop();
}

void FileNameDialog::imgUpClick() {
    // The folder above; when the folder shown was removed meanwhile, with
    // folders above it too (a tree deleted, a share gone), the nearest one
    // above it that is still there.
    QString above = folder_;
    // cleanPath resolves "/..": "/a/b" gives "/a", and at the root "/" gives "/" again, which ends
    // the loop. For example, with /x/y/z shown and /x/y removed, /x/y fails isDir and the loop
    // moves on to /x.
    for (;;) {
        const QString next = QDir::cleanPath(above + QStringLiteral("/.."));
        if (next == above) return; // the top of the file system
        above = next;
        if (QFileInfo(above).isDir()) return ShowFolder(above);
    }
}

void FileNameDialog::lstFilesClick(QListWidgetItem* item) {
    // itemClicked can deliver a null item; it is ignored.
    if (!item) return;
    if (item->data(kIsFolder).toBool()) {
        // A folder name SafeJoin refuses leaves the current folder shown.
        if (const auto sub = data::SafeJoin(folder_, item->text())) ShowFolder(*sub);
        return;
    }
    // A file's tick, when it has one, is toggled by the touch on its row
    // (after this), and the field shows the files ticked.
    if (choice_.mode == FileChoice::OpenMany) return;
    // Save only copies the touched name into the field; chosenFile_ is kept for Open alone.
    if (choice_.mode == FileChoice::Open)
        chosenFile_ = data::SafeJoin(folder_, item->text()).value_or(QString());
    editFileName->setText(item->text());
}

QString FileNameDialog::TickedText() const {
    QStringList names;
    for (int i = 0; i < lstFiles->count(); ++i) {
        const QListWidgetItem* item = lstFiles->item(i);
        if (!item->data(kIsFolder).toBool() && item->checkState() == Qt::Checked) names << item->text();
    }
    // With no tick, value(0) gives an empty string; one tick gives the bare name; a.avi and b.avi
    // give "a.avi" "b.avi".
    if (names.size() < 2) return names.value(0);
    return QLatin1Char('"') + names.join(QStringLiteral("\" \"")) + QLatin1Char('"');
}

QStringList FileNameDialog::TickedFiles() const {
    QStringList files;
    for (int i = 0; i < lstFiles->count(); ++i) {
        const QListWidgetItem* item = lstFiles->item(i);
        // A ticked name SafeJoin refuses is left out of the result without a message.
        if (!item->data(kIsFolder).toBool() && item->checkState() == Qt::Checked)
            if (const auto path = data::SafeJoin(folder_, item->text())) files << *path;
    }
    return files;
}

void FileNameDialog::imgOKClick() {
    // The files ticked, as the field shows them; a name typed over them
    // opens that file.
    if (choice_.mode == FileChoice::OpenMany && !TickedFiles().isEmpty() &&
        editFileName->text() == TickedText()) {
        // A name typed over the ticks makes the field differ from TickedText, so control falls
        // through to the single-file checks below.
        chosen_ = TickedFiles();
        accept();
        return;
    }
    QString name = editFileName->text().trimmed();
    if (name.isEmpty()) {
        AddMemo(Text("00001", "Please choose a file."));
        return;
    }
    const bool save = choice_.mode == FileChoice::Save;
    // For example, defaultType "db" gives ".db"; an empty defaultType adds nothing.
    const QString type =
        choice_.defaultType.isEmpty() ? QString() : QStringLiteral(".") + choice_.defaultType;
    // "backup" becomes "backup.db", while "Backup.DB" is kept as typed because the match ignores
    // case.
    if (save && !type.isEmpty() && !name.endsWith(type, Qt::CaseInsensitive)) name += type;
    const std::optional<QString> path = data::SafeJoin(folder_, name);
    // A name SafeJoin refuses, or one naming an existing folder, is refused in every mode.
    if (!path || QFileInfo(*path).isDir()) {
        AddMemo(Text("00002", "This name cannot be used for a file."));
        return;
    }
    // Open and OpenMany need an existing file; a typed name that matches none is refused with the
    // same message as an empty one.
    if (!save && !QFileInfo(*path).isFile()) {
        AddMemo(Text("00001", "Please choose a file."));
        return;
    }
    // Every '%' in the question becomes the file name; any answer but yes leaves the dialog open.
    if (save && QFileInfo::exists(*path)) {
        QString question = Text("00003", "% exists. Replace it?");
        question.replace(QLatin1Char('%'), QFileInfo(*path).fileName());
        if (Context().Notify().MsgDlg(question) != ui::kIdYes) return;
    }
    chosen_ = QStringList{*path};
    accept();
}

QStringList FileTypesOf(const QString& filter) {
    QStringList types;
    // Built once on first use. It matches "*." followed by letters, digits or underscores, so
    // "*.*" and "*" give nothing; "Pictures (*.JPG *.jpg *.png)" gives jpg and png, because
    // matches are lowercased and duplicates dropped.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    for (auto it = pattern.globalMatch(filter); it.hasNext();) {
        const QString type = it.next().captured(1).toLower();
        if (!types.contains(type)) types << type;
    }
    return types;
}

QStringList ChooseFiles(const PageContext& context, QWidget* parent, const FileChoice& choice) {
    // The dialog lives on the stack; construction builds it, Prepare lists the start folder, and
    // exec blocks until it closes.
    FileNameDialog dialog(context, parent);
    dialog.Prepare(choice);
    // A cancelled dialog returns an empty list.
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.Chosen();
}

QString ChooseFile(const PageContext& context, QWidget* parent, const FileChoice& choice) {
    const QStringList chosen = ChooseFiles(context, parent, choice);
    // Open and Save yield one path; with OpenMany this is the first ticked file in list order.
    return chosen.isEmpty() ? QString() : chosen.front();
}

} // namespace page
