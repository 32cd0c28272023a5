#include "page_context.h"

#include "page_log.h"
#include "page_registry.h"

#include "core/data/database.h"
#include "core/data/failure_note.h"
#include "core/ui/language_files.h"
#include "core/ui/notifier.h"

namespace page {

QSqlDatabase PageContext::Database() const {
    return database ? database() : data::SharedDatabase.PanelConnection();
}

QString PageContext::Text(const QString& section, const QString& key) const {
    return text ? text(section, key) : ui::LangText(section, key);
}

QString PageContext::Text(const QString& section, const QString& key, const QString& fallback) const {
    const QString found = Text(section, key);
    return found.isEmpty() ? fallback : found;
}

QString PageContext::Name(const QString& section, const QString& key) const {
    return name ? name(section, key) : ui::NameText(section, key);
}

bool PageContext::SaveWithNames(const std::function<bool()>& write,
                                const std::vector<NameWrite>& names) const {
    data::Transaction transaction(Database());
    if (!transaction.active() || !write()) return false;
    ui::IniBatch batch(LanguageFiles.NamesIni);
    for (const NameWrite& n : names) {
        const bool ok = n.erase ? LanguageFiles.NamesIni.DeleteKey(n.section, n.key)
                                : LanguageFiles.NamesIni.WriteString(n.section, n.key, n.value);
        if (!ok) {
            // The names file said why (a failure watch has it).
            qCWarning(lcPage) << "the name" << n.section << n.key << "could not be written";
            return false; // both roll back
        }
    }
    // The names file's new text is written whole and flushed before the rows
    // commit, and put in its place after them: a full disk stops either
    // before anything changed (the commit is where the database file grows),
    // and what is left once the rows are kept is a rename, which needs no
    // room. So the rows and their names change together or not at all.
    if (!batch.prepare()) {
        qCWarning(lcPage) << "the names file could not be written";
        return false;
    }
    if (!transaction.commit()) return false; // the names' new text is dropped
    if (batch.commit()) return true;
    qCWarning(lcPage) << "the rows were saved, but the names file could not be put in place";
    return false;
}

ui::Notifier& PageContext::Notify() const {
    return notifier ? *notifier : ui::CurrentNotifier();
}

bool PageContext::HasPage(const QString& id) const {
    return pages && pages->Has(id);
}

int PageContext::OpenPage(const QString& id, QWidget* parent, const PageArgs& args) const {
    return pages ? pages->Open(id, *this, parent, args) : kPageMissing;
}

} // namespace page
