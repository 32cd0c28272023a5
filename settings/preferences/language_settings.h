// The language of all texts: the languages of Define_language in their
// order, the current one chosen. Saving another one asks first, writes its ID
// into language/Default.ini and ends the program; the new language holds from
// the next start.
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
};

// The languages by OrderID; empty when they cannot be read.
std::vector<Language> ReadLanguages(const QSqlDatabase& db);
// The ID of the language of that name; nothing when there is none.
std::optional<int> LanguageIDByName(const QSqlDatabase& db, const QString& name);
// Writes [Language] Language of language/Default.ini, keeping its other lines.
bool WriteDefaultLanguage(int id);

} // namespace preferences

class TfrmSettings_Language : public page::FormPage {
    Q_OBJECT
  public:
    explicit TfrmSettings_Language(const page::PageContext& context, QWidget* parent = nullptr);

    QString CheckInput() const override { return {}; }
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
    // Saved: the memo line, the page closes and the program ends.
    void accept() override;

  private:
    QString current_;
};
