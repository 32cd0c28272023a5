/*
 * Keeps each page's opener and optional design maker in a map keyed by ID, so listing IDs and
 * building designs both run in ID order. Open and RunShutdown catch any exception, log it under
 * lcPage and carry on, so a failing page or step never leaves the registry.
 */
#include "page_registry.h"

#include "page_log.h"

#include <QWidget>
#include <exception>

namespace page {

// Assigning through the map's operator[] replaces an entry already under the ID, its opener and
// its design alike.
void PageRegistry::Add(const QString& id, Opener open, DesignMaker design) {
    entries_[id] = Entry{std::move(open), std::move(design)};
}

int PageRegistry::Open(const QString& id, const PageContext& context, QWidget* parent, const PageArgs& args) const {
    const auto it = entries_.find(id);
    // An entry registered with an empty opener counts as missing, just like an unknown ID.
    if (it == entries_.end() || !it->second.open) return kPageMissing;
    try {
        return it->second.open(context, parent, args);
    } catch (const std::exception& e) {
        qCWarning(lcPage) << "page" << id << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcPage) << "page" << id << "failed";
    }
    // Reached only after a throw, so a failed page answers the same kPageMissing as an
    // unregistered ID.
    return kPageMissing;
}

QStringList PageRegistry::Ids() const {
    QStringList ids;
    for (const auto& [id, entry] : entries_)
        ids << id;
    return ids;
}

std::vector<std::unique_ptr<QWidget>> PageRegistry::MakeDesigns(const PageContext& context) const {
    std::vector<std::unique_ptr<QWidget>> forms;
    for (const auto& [id, entry] : entries_)
        if (entry.design) forms.push_back(entry.design(context));
    return forms;
}

std::vector<QString> PageRegistry::DesignIDs() const {
    std::vector<QString> ids;
    for (const auto& [id, entry] : entries_)
        if (entry.design) ids.push_back(id);
    return ids;
}

std::unique_ptr<QWidget> PageRegistry::MakeDesign(const QString& id, const PageContext& context) const {
    const auto it = entries_.find(id);
    return it != entries_.end() && it->second.design ? it->second.design(context) : nullptr;
}

void PageRegistry::AddShutdown(std::function<void()> step) { shutdown_.push_back(std::move(step)); }

void PageRegistry::RunShutdown() const {
    // Steps run in the order they were added; one that throws is logged and the later ones still
    // run.
    for (const auto& step : shutdown_) {
        try {
            step();
        } catch (...) {
            qCWarning(lcPage) << "a shut-down step failed";
        }
    }
}

} // namespace page
