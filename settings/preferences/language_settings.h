// The language of all texts: the languages of Define_language in their
// order, the current one chosen. Saving another one asks first, writes its ID
// into language/Default.ini and ends the program; the new language holds from
// the next start. A language whose text file is not installed is refused, and
// a Default.ini that cannot be written is said; the program then goes on.
#pragma once

#include "core/page/form_page.h"

#include <functional>
#include <optional>
#include <vector>

class QComboBox;

namespace preferences {

struct Language {
    int ID = 0;
    QString Name;
    QString FileName; // of its text file in Language/ (LanguageByName only)
};

// The languages by OrderID; empty when they cannot be read.
std::vector<Language> ReadLanguages(const QSqlDatabase& db);
// The language of that name; nothing when there is none.
std::optional<Language> LanguageByName(const QSqlDatabase& db, const QString& name);
// Writes [Language] Language of language/Default.ini, keeping its other lines.
bool WriteDefaultLanguage(int id);

} // namespace preferences

class TfrmSettings_Language : public page::FormPage {
    Q_OBJECT
  public:
    explicit TfrmSettings_Language(const page::PageContext& context, QWidget* parent = nullptr);

    // Another language whose text file is not installed: the line that says so.
    QString CheckInput() const override;
    // The name of the language in use (empty when its ID has no row).
    QString CurrentName() const { return current_; }

    QComboBox* cboLanugage = nullptr;
    // Ends the program after a confirmed change (the application's exit).
    std::function<void()> endProgram;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    // Asks first; false (and nothing written) when the language is the one
    // in use or the answer is not Yes.
    bool SaveRecord() override;
    // Default.ini not written: the line that says so (nothing for a No).
    QString SaveFailedText() const override;
    // Saved: the memo line, the page closes and the program ends.
    void accept() override;

  private:
    QString current_;
    bool writeFailed_ = false;
};
