// The kit's file dialog: a page a finger can use, in place of the desktop's
// file dialog (backups, restores, pictures, sounds and videos to upload).
// The folder's subfolders and files that fit are listed in rows a finger
// hits (a touch on a folder opens it, on a file chooses it; "Up" goes to
// the folder above, or the nearest one above that still exists when the folder
// shown was removed). To open, the name field shows what Open takes: the file
// chosen (or, with ticks, the files ticked) in the folder shown, nothing
// after another folder is shown or once no file is chosen or ticked (a row
// only marked chooses none). The name is typed on the on-screen keyboard, shown
// when the name field is touched. A name typed never leaves the folder shown
// (data::SafeJoin); Save adds the file type to a name without it and asks
// before it replaces a file.
//
//   const QString file = page::ChooseFile(Context(), this, {page::FileChoice::Save, {}, {"db"}, "db"});
//   if (file.isEmpty()) return; // cancelled
#pragma once

#include "page.h"

#include <QStringList>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace page {

struct FileChoice {
    enum Mode { Open, OpenMany, Save };
    Mode mode = Open;
    // Where it starts; empty or missing: the home folder.
    QString folder;
    // The file types listed ("db", "jpg"); empty: every file.
    QStringList types;
    // Save: added to a name that does not end with it.
    QString defaultType;
};

class FileNameDialog : public Page {
    Q_OBJECT
  public:
    explicit FileNameDialog(const PageContext& context, QWidget* parent = nullptr);

    // What to choose; before the dialog is shown.
    void Prepare(const FileChoice& choice);
    // The folder shown.
    QString Folder() const { return folder_; }
    // Lists another folder (an unreadable one lists nothing and says so).
    void ShowFolder(const QString& folder);
    // The paths chosen once the dialog closed accepted.
    QStringList Chosen() const { return chosen_; }

    // ---- Handlers ------------------------------------------------------------
    void imgUpClick();
    void lstFilesClick(QListWidgetItem* item);
    // Open / Save: checks the choice and closes accepted when it holds.
    void imgOKClick();

    QLabel* lblFolder = nullptr;
    QListWidget* lstFiles = nullptr;
    QLineEdit* editFileName = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;

  private:
    QString Text(const char* key, const char* fallback) const;
    void ShowModeTexts();
    void ShowFirstOrChosen();
    QStringList TickedFiles() const;
    // The ticked files as the name field shows them: one by its name,
    // several each in quotes ("a.avi" "b.avi"); empty when none is ticked.
    QString TickedText() const;
    // Opening: the name field shows what Open takes in the folder shown.
    void ShowWhatOpenTakes();

    FileChoice choice_;
    QString folder_;
    QStringList chosen_;
    QString chosenFile_; // Open: the file chosen (touched or typed), in whatever folder
};

// The file types a desktop filter names ("Pictures (*.jpg *.jpeg)": jpg and
// jpeg; "*.*" or "*": none, every file).
QStringList FileTypesOf(const QString& filter);

// Runs the dialog modally over parent: the chosen file's path, empty when
// cancelled.
QString ChooseFile(const PageContext& context, QWidget* parent, const FileChoice& choice);
// The same for several files (FileChoice::OpenMany): the ticked files.
QStringList ChooseFiles(const PageContext& context, QWidget* parent, const FileChoice& choice);

} // namespace page
