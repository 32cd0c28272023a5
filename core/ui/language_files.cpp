/*
 * Opens the chosen language's text file and names file into the one global LanguageFiles, reads
 * texts from them, and moves texts between the text file and a form's controls. OpenLanguageFiles
 * finds the file name through language/Default.ini and the Define_language table, then hands it to
 * OpenLanguageFilesByName, which places it under Language/ and Database/Config/. A failed lookup
 * or a refused name resets both files, so later lookups give their defaults. CaptionKindOf picks
 * the property each control shows its caption in, and the form loaders and writer use the form's
 * objectName as section and each control's objectName as key.
 */
#include "language_files.h"

#include "core/data/data_root.h"
#include "core/ui/input_checks.h"
#include "core/ui/ui_log.h"
#include "core/ui/widgets.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>

TLanguageFiles LanguageFiles;

namespace ui {

// Both files carry the same name in two folders; when either join is refused, both are reset, so
// no text of an earlier language stays open.
bool OpenLanguageFilesByName(const QString& fileName) {
    const auto text = data::SafeJoin(data::RootPath("Language"), fileName);
    const auto names = data::SafeJoin(data::RootPath("Database/Config"), fileName);
    if (!text || !names) {
        qCWarning(lcUi) << "refused language file name" << fileName;
        LanguageFiles.TextIni = IniFile();
        LanguageFiles.NamesIni = IniFile();
        return false;
    }
    // Only the paths are set here; whether the files exist is checked afterwards by
    // OpenLanguageFiles, for the text file only.
    LanguageFiles.TextIni = IniFile(*text);
    LanguageFiles.NamesIni = IniFile(*names);
    return true;
}

bool LanguageTextInstalled(const QString& fileName) {
    // Trimmed as OpenLanguageFiles trims the database value; a folder of that name counts as not
    // installed, since isFile() is false for it.
    const auto text = data::SafeJoin(data::RootPath("Language"), fileName.trimmed());
    return text && QFileInfo(*text).isFile();
}

bool OpenLanguageFiles(QString* problem) {
    const IniFile defaults(data::RootPath("language/Default.ini"));
    // The ID falls back to 0 when Default.ini gives none.
    LanguageFiles.LanguageID = defaults.ReadInteger("Language", "Language", 0);
    // The false asks Qt not to open the connection; when it is not already open, fileName stays
    // empty and the "no language file" report follows.
    QSqlDatabase db = QSqlDatabase::database("PanelConnection", false);
    QString fileName;
    // Logs the text, hands it to the caller when a pointer was given, and yields false, so each
    // failure can return report(...) directly.
    auto report = [problem](const QString& text) {
        qCWarning(lcUi).noquote() << text;
        if (problem) *problem = text;
        return false;
    };
    if (db.isOpen()) {
        QSqlQuery q(db);
        q.prepare("select FileName from Define_language where ID=?");
        q.addBindValue(LanguageFiles.LanguageID);
        // A language that cannot be read is not "no language": said so.
        if (!q.exec() || (!q.next() && q.lastError().isValid())) {
            LanguageFiles.TextIni = IniFile();
            LanguageFiles.NamesIni = IniFile();
            // The driver's own error text is preferred; the general text stands in when the
            // driver's is empty.
            return report(QStringLiteral("The language file of the language ID %1 cannot be read from the "
                                         "database (%2); the panel shows no texts.")
                              .arg(LanguageFiles.LanguageID)
                              .arg(q.lastError().databaseText().isEmpty() ? q.lastError().text()
                                                                          : q.lastError().databaseText()));
        }
        // Reached with a row, or with none and no error; isValid() tells them apart, so a missing
        // row leaves fileName empty.
        if (q.isValid()) fileName = q.value(0).toString().trimmed();
    }
    if (fileName.isEmpty()) {
        LanguageFiles.TextIni = IniFile();
        LanguageFiles.NamesIni = IniFile();
        return report(QStringLiteral("No language file for the language ID %1 of language/Default.ini.")
                          .arg(LanguageFiles.LanguageID));
    }
    // A refused name has already reset both files in OpenLanguageFilesByName.
    if (!OpenLanguageFilesByName(fileName))
        return report(QStringLiteral("The language file name \"%1\" of the language ID %2 is refused.")
                          .arg(fileName, QString::number(LanguageFiles.LanguageID)));
    // Only the text file is checked. Both paths stay set, so WriteLanguageText keeps refusing
    // until the file is there.
    if (!QFileInfo(LanguageFiles.TextIni.FileName()).isFile())
        return report(QStringLiteral("The language file %1 does not exist; the panel shows no texts.")
                          .arg(data::ShownPath(LanguageFiles.TextIni.FileName())));
    return true;
}

bool WriteLanguageText(const QString& section, const QString& key, const QString& value) {
    const QString& path = LanguageFiles.TextIni.FileName();
    // An empty path means no file is open: OpenLanguageFiles failed early or CloseLanguageFiles
    // ran.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    return LanguageFiles.TextIni.WriteString(section, key, value);
}

void CloseLanguageFiles() {
    LanguageFiles.TextIni = IniFile();
    LanguageFiles.NamesIni = IniFile();
}

QString LangText(const QString& section, const QString& key, const QString& defaultValue) {
    return LanguageFiles.TextIni.ReadString(section, key, defaultValue);
}

// Zero-padded in base ten to at least five characters: 42 gives "00042"; a longer number such as
// 123456 is not cut.
QString NumberKey(int number) {
    return QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

QString LangTextNo(const QString& section, int number) {
    return LangText(section, NumberKey(number));
}

QString NameText(const QString& section, const QString& key, const QString& defaultValue) {
    return LanguageFiles.NamesIni.ReadString(section, key, defaultValue);
}

namespace {

// A tab page's parent is the tab widget's inner QStackedWidget, whose parent is the QTabWidget;
// indexOf confirms w is one of its pages.
QTabWidget* TabWidgetOfPage(const QWidget* w) {
    auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
    if (!stack) return nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
    return tabs && tabs->indexOf(const_cast<QWidget*>(w)) >= 0 ? tabs : nullptr;
}

} // namespace

// The first match wins: TImage and TStaticText are tested before QLabel so they are not taken as
// plain labels, and a tab page is known by its place before any class test.
CaptionKind CaptionKindOf(const QWidget* w) {
    if (qobject_cast<const TImage*>(w)) return CaptionKind::None;
    if (qobject_cast<const TStaticText*>(w)) return CaptionKind::StaticText;
    if (qobject_cast<const QLabel*>(w)) return CaptionKind::Label;
    if (TabWidgetOfPage(w)) return CaptionKind::TabSheet;
    if (qobject_cast<const QGroupBox*>(w)) return CaptionKind::GroupBox;
    if (qobject_cast<const QRadioButton*>(w)) return CaptionKind::RadioButton;
    if (qobject_cast<const QCheckBox*>(w)) return CaptionKind::CheckBox;
    if (qobject_cast<const QListWidget*>(w) || qobject_cast<const TListView*>(w))
        return CaptionKind::ListView;
    return CaptionKind::None;
}

// ListView and None give an empty string; list items are read per row by LoadFormTextsWithItems
// instead.
QString CaptionOf(const QWidget* w) {
    switch (CaptionKindOf(w)) {
    case CaptionKind::Label:
    case CaptionKind::StaticText:
        return static_cast<const QLabel*>(w)->text();
    case CaptionKind::TabSheet: {
        QTabWidget* tabs = TabWidgetOfPage(w);
        return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(w)));
    }
    case CaptionKind::GroupBox:
        return static_cast<const QGroupBox*>(w)->title();
    case CaptionKind::RadioButton:
    case CaptionKind::CheckBox:
        return static_cast<const QAbstractButton*>(w)->text();
    default:
        return {};
    }
}

void SetCaptionOf(QWidget* w, const QString& text) {
    switch (CaptionKindOf(w)) {
    case CaptionKind::Label:
    case CaptionKind::StaticText:
        static_cast<QLabel*>(w)->setText(text);
        break;
    case CaptionKind::TabSheet: {
        QTabWidget* tabs = TabWidgetOfPage(w);
        tabs->setTabText(tabs->indexOf(w), text);
        break;
    }
    case CaptionKind::GroupBox:
        static_cast<QGroupBox*>(w)->setTitle(text);
        break;
    case CaptionKind::RadioButton:
    case CaptionKind::CheckBox:
        static_cast<QAbstractButton*>(w)->setText(text);
        break;
    default:
        break;
    }
}

// Only a non-empty text replaces a caption, so a key missing from the file keeps the designed
// caption; lists and unnamed controls are skipped.
void LoadFormTexts(QWidget* form) {
    if (!form) return;
    const QString section = form->objectName();
    const auto children = form->findChildren<QWidget*>();
    for (QWidget* w : children) {
        const CaptionKind kind = CaptionKindOf(w);
        if (kind == CaptionKind::None || kind == CaptionKind::ListView || w->objectName().isEmpty()) continue;
        const QString text = LangText(section, w->objectName());
        if (!text.isEmpty()) SetCaptionOf(w, text);
    }
}

// The current caption is the default, so missing keys keep it. Tab pages, static texts and check
// boxes are left alone here. Each list row reads its own key, the control's name plus the row
// number: row 2 of a list named lstMode reads "lstMode2".
void LoadFormTextsWithItems(QWidget* form) {
    if (!form) return;
    const QString section = form->objectName();
    const auto children = form->findChildren<QWidget*>();
    for (QWidget* w : children) {
        const QString name = w->objectName();
        if (name.isEmpty()) continue;
        switch (CaptionKindOf(w)) {
        case CaptionKind::Label:
        case CaptionKind::GroupBox:
        case CaptionKind::RadioButton:
            SetCaptionOf(w, LangText(section, name, CaptionOf(w)));
            break;
        case CaptionKind::ListView:
            if (auto* list = qobject_cast<QListWidget*>(w)) {
                for (int i = 0; i < list->count(); ++i) {
                    QListWidgetItem* item = list->item(i);
                    item->setText(LangText(section, name + QString::number(i), item->text()));
                }
            } else if (auto* view = qobject_cast<TListView*>(w)) {
                for (int i = 0; i < view->topLevelItemCount(); ++i) {
                    QTreeWidgetItem* item = view->topLevelItem(i);
                    item->setText(0, LangText(section, name + QString::number(i), item->text(0)));
                }
            }
            break;
        default:
            break;
        }
    }
}

// Writes shown captions back into the text file: labels, tab pages, static texts, group boxes and
// check boxes only, so radio buttons and lists are never written.
void WriteFormTexts(QWidget* form) {
    if (!form) return;
    const QString section = form->objectName();
    const auto children = form->findChildren<QWidget*>();
    for (QWidget* w : children) {
        switch (CaptionKindOf(w)) {
        case CaptionKind::Label:
        case CaptionKind::TabSheet:
        case CaptionKind::StaticText:
        case CaptionKind::GroupBox:
        case CaptionKind::CheckBox:
            break;
        default:
            continue;
        }
        const QString caption = CaptionOf(w);
        if (w->objectName().isEmpty() || caption.isEmpty()) continue;
        if (CheckIntInput(caption, false, 0, 0, false)) continue;
        LanguageFiles.TextIni.WriteString(section, w->objectName(), caption);
    }
}

// Codes 1 to 10 read their own keys, 00001 to 00010 of [NUVO]; 0 and every code above 10 read
// 00011.
QString GetNUVOText(unsigned char code) {
    const int key = (code >= 1 && code <= 10) ? code : 11;
    return LangTextNo("NUVO", key);
}

} // namespace ui
