/*
 * Chooses the language of the program's texts. The preferences functions read the Define_language
 * rows and write the chosen ID into the default-language file. The page lists the names and
 * remembers the one whose ID matches the language in use. CheckInput refuses a language whose text
 * file is missing, and SaveRecord asks, then writes; accept ends the program through endProgram. A
 * failed write is kept in writeFailed_, so SaveFailedText can tell it apart from a No.
 */
#include "language_settings.h"

#include "preferences_log.h"

#include "core/data/data_root.h"
#include "core/data/database.h"
#include "core/ui/controls.h"
#include "core/ui/form_layout.h"
#include "core/ui/ini_file.h"
#include "core/ui/language_files.h"
#include "core/ui/notifier.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/touch_button.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>

namespace preferences {

std::vector<Language> ReadLanguages(const QSqlDatabase& db) {
    std::vector<Language> languages;
    QSqlQuery query(db);
    if (!data::PrepareExec(query,
                           QStringLiteral("select ID, LanguageName from Define_language order by OrderID"))) {
        qCWarning(lcPreferences) << "languages not read:" << query.lastError().text();
        return languages;
    }
    while (query.next())
        languages.push_back({query.value(0).toInt(), query.value(1).toString(), {}});
    return languages;
}

std::optional<Language> LanguageByName(const QSqlDatabase& db, const QString& name) {
    QSqlQuery query(db);
    if (!data::PrepareExec(query,
                           QStringLiteral("select ID, LanguageName, FileName from Define_language "
                                          "where LanguageName=?"),
                           {name}) ||
        !query.next())
        return std::nullopt;
    // The file name is trimmed, so blanks stored around it in the column do not reach the
    // installed-file check.
    return Language{query.value(0).toInt(), query.value(1).toString(), query.value(2).toString().trimmed()};
}

bool WriteDefaultLanguage(int id) {
    ui::IniFile ini(data::RootPath(QStringLiteral("language/Default.ini")));
    return ini.WriteInteger(QStringLiteral("Language"), QStringLiteral("Language"), id);
}

} // namespace preferences

namespace {
const QString kSection = QStringLiteral("frmSettings_Language");
// The four help lines, shown as written in lblHelp1 to lblHelp4; CreateControls reads exactly four
// entries.
const char* const kHelp[] = {
    "if have some problems to show your language,please check below:",
    "1.open the Control Panel, Regional and Language Options, tab Advanced;",
    "2.choose your language as the language for non-Unicode programs.",
    "3.if your language not in the ComboBox,please install it first. ",
};
} // namespace

TfrmSettings_Language::TfrmSettings_Language(const page::PageContext& context, QWidget* parent)
    : page::FormPage(context, QStringLiteral("frmSettings_Language"),
                     page::Chrome::FullPageWithClose().WithTitle(), parent),
      endProgram([] { QCoreApplication::exit(0); }) {
    Build();
}

void TfrmSettings_Language::CreateControls() {
    ui::MakeLabel(this, QStringLiteral("Label1"), {150, 150, 260, 40},
                  ui::TextLook(20, true, Qt::AlignRight | Qt::AlignVCenter), QStringLiteral("Language:"));
    cboLanugage = new QComboBox(this);
    cboLanugage->setObjectName(QStringLiteral("cboLanugage"));
    cboLanugage->setGeometry(420, 150, 320, 40);
    ui::SetDesignFont(cboLanugage, ui::DesignFont(20, true));
    // Help lines stand 34 pixels apart: lblHelp1 at y 330, lblHelp4 at y 432.
    for (int i = 0; i < 4; ++i)
        ui::MakeLabel(this, QStringLiteral("lblHelp%1").arg(i + 1), {150, 330 + i * 34, 800, 30},
                      ui::TextLook(16), QString::fromLatin1(kHelp[i]));
    ui::MakeTouchButton(this, QStringLiteral("imgSave"), QStringLiteral("lblSave"), {420, 220, 220, 70},
                        ui::TextLook(20, true, Qt::AlignCenter));
}

void TfrmSettings_Language::ConnectHandlers() {
    // Only the picture saves; its caption is touch feedback.
    ui::TouchButton* save = ui::FindTouchButton(this, QStringLiteral("imgSave"));
    save->SetCaptionClicks(false);
    WireSave(save);
}

void TfrmSettings_Language::FormCreate() {
    ui::LoadBlankButtonPicture(ui::FindTouchButton(this, QStringLiteral("imgSave"))->Picture());
    for (const preferences::Language& language : preferences::ReadLanguages(Context().Database()))
        cboLanugage->addItem(language.Name);
    // current_ stays empty when no row has the ID in use; findText then finds no item and the box
    // is left with no selection (index -1).
    current_.clear();
    for (const preferences::Language& language : preferences::ReadLanguages(Context().Database()))
        if (language.ID == LanguageFiles.LanguageID) current_ = language.Name;
    cboLanugage->setCurrentIndex(cboLanugage->findText(current_, Qt::MatchExactly));
}

void TfrmSettings_Language::LoadTexts() {
    lblTitle->setText(Context().Text(kSection, QStringLiteral("00001"), QStringLiteral("Language")));
    findChild<QLabel*>(QStringLiteral("Label1"))
        ->setText(Context().Text(kSection, QStringLiteral("00002"), QStringLiteral("Language:")));
    findChild<QLabel*>(QStringLiteral("lblSave"))
        ->setText(Context().Text(QStringLiteral("Public"), QStringLiteral("00032"), QStringLiteral("Save")));
    if (lblClose)
        lblClose->setText(
            Context().Text(QStringLiteral("Public"), QStringLiteral("00002"), QStringLiteral("Back")));
}

// A language whose text file is not installed would start the panel without
// a single text (and the installer could not read this page to go back):
// it is refused before anything is asked or written.
QString TfrmSettings_Language::CheckInput() const {
    const QString chosen = cboLanugage->currentText();
    // Keeping the language in use is never refused, and a name without a row also passes here;
    // SaveRecord then writes nothing for it.
    if (chosen == current_) return {};
    const std::optional<preferences::Language> language =
        preferences::LanguageByName(Context().Database(), chosen);
    // Only a found language whose file is not installed gets the message, which names the chosen
    // language and its file under Language/.
    if (!language || ui::LanguageTextInstalled(language->FileName)) return {};
    return Context()
        .Text(kSection, QStringLiteral("NotInstalled"),
              QStringLiteral("%1 cannot be chosen: its text file %2 is not installed."))
        .arg(chosen, QStringLiteral("Language/") + language->FileName);
}

bool TfrmSettings_Language::SaveRecord() {
    writeFailed_ = false;
    const QString chosen = cboLanugage->currentText();
    // Saving the language already in use is a quiet no-op: it returns false with writeFailed_
    // clear, so no failure line is shown.
    if (chosen == current_) return false;
    const QString question =
        Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00158"),
                       QStringLiteral("The language changes at the next start of the program.")) +
        QStringLiteral("\r\n") +
        Context().Text(QStringLiteral("MSG_New"), QStringLiteral("00159"),
                       QStringLiteral("End the program now?"));
    // Any answer but Yes, Cancel included, ends here before the file is touched.
    if (Context().Notify().YesNoCancel(this, question, QString()) != ui::kIdYes) return false;
    const std::optional<preferences::Language> language =
        preferences::LanguageByName(Context().Database(), chosen);
    // A name that has no row by now also returns false with writeFailed_ clear, so no failure line
    // is shown.
    if (!language) return false;
    // Only a failed write sets writeFailed_; a successful write returns true to report the change.
    writeFailed_ = !preferences::WriteDefaultLanguage(language->ID);
    return !writeFailed_;
}

QString TfrmSettings_Language::SaveFailedText() const {
    // Empty for every false that was not a failed write, so a No or an unchanged language shows no
    // failure line.
    if (!writeFailed_) return {};
    // The reason names the file; without one the line does.
    if (!SaveFailureReason().isEmpty())
        return WithSaveFailureReason(Context().Text(kSection, QStringLiteral("NotChanged"),
                                                    QStringLiteral("The language was not changed.")));
    // Without a reason from the base page, the line itself names the default-language file.
    return Context()
        .Text(kSection, QStringLiteral("NotWritten"),
              QStringLiteral("The language was not changed: %1 cannot be written."))
        .arg(QStringLiteral("Language/Default.ini"));
}

void TfrmSettings_Language::accept() {
    AddMemo(Context().Text(QStringLiteral("Language_settings"), QStringLiteral("00001"),
                           QStringLiteral("The language was changed.")));
    // The base accept runs before endProgram, so the memo line and the page's own closing come
    // first.
    page::FormPage::accept();
    if (endProgram) endProgram();
}
