#include "page_context.h"

#include "page_log.h"
#include "page_registry.h"

#include "core/data/database.h"
#include "core/data/failure_note.h"
#include "core/data/file_save.h"
#include "core/data/files_with_rows.h"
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

bool PageContext::SaveWithNames(const std::function<bool()>& write, const std::vector<NameWrite>& names,
                                data::FileSet* files) const {
    const QSqlDatabase db = Database();
    data::Transaction transaction(db);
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
    // The names file's new text and the files are written whole and
    // flushed before the rows commit, recorded in the rows' transaction, and
    // put in their places after it: a full disk stops them before anything
    // changed (the commit is where the database file grows), what is left
    // once the rows are kept is renames, which need no room, and a start
    // after a cut in between puts them in place from the record.
    if (!batch.prepare()) {
        qCWarning(lcPage) << "the names file could not be written";
        return false;
    }
    // One way with the files of the save (data::CommitRowsWithFiles): what
    // cannot be put in place once the rows are stored (a rename refused)
    // stays with its record, and the next start puts it in place.
    data::FileSet none;
    data::FileSet& set = files ? *files : none;
    set.Join(*LanguageFiles.NamesIni.PreparedWriter(),
             [&batch](data::Unplaced unplaced) { return batch.commit(unplaced); });
    QString why;
    if (!data::CommitRowsWithFiles(transaction, db, set, &why)) {
        qCWarning(lcPage).noquote() << "the names and files of the save could not be stored:" << why;
        return false; // the names' new text is dropped with the batch
    }
    return true;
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
