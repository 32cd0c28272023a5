#include "page_context.h"

#include "page_registry.h"

#include "core/data/database.h"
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
