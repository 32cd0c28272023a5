// The pages of the program by ID. Each page family registers its pages in one
// function of its own (RegisterZonePages(registry) ...), which the program's
// main() calls; the home page's tiles, the settings hub and the design-position
// writer find pages here.
#pragma once

#include "page_context.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace page {

class PageRegistry {
  public:
    // Opens the page (normally modally) and returns its result once it has closed.
    using Opener = std::function<int(const PageContext& context, QWidget* parent, const PageArgs& args)>;
    // Makes the page's form without showing it, for its design-position file.
    using DesignMaker = std::function<std::unique_ptr<QWidget>(const PageContext& context)>;

    // Registers (or replaces) a page.
    void Add(const QString& id, Opener open, DesignMaker design = {});
    // Registers a page class P (a page::Page with the constructor
    // P(const PageContext&, QWidget* parent)): opening creates it, hands it
    // the arguments (Page::Load), runs it modally and frees it.
    template <class P> void AddPage(const QString& id);

    bool Has(const QString& id) const { return entries_.count(id) > 0; }
    // The IDs of every page registered, in ID order.
    QStringList Ids() const;
    // kPageMissing when no page has the ID. Exceptions stay inside (logged).
    int Open(const QString& id, const PageContext& context, QWidget* parent, const PageArgs& args = {}) const;

    // The forms of every page that has a design, in ID order.
    std::vector<std::unique_ptr<QWidget>> MakeDesigns(const PageContext& context) const;
    // The IDs of the pages that have a design, in ID order, and the form of
    // one of them (null when it has none).
    std::vector<QString> DesignIDs() const;
    std::unique_ptr<QWidget> MakeDesign(const QString& id, const PageContext& context) const;

    // Work a page family leaves for the program's end (a page kept for the
    // whole run, an outside library), run after the database is closed.
    void AddShutdown(std::function<void()> step);
    void RunShutdown() const;

  private:
    struct Entry {
        Opener open;
        DesignMaker design;
    };
    std::map<QString, Entry> entries_;
    std::vector<std::function<void()>> shutdown_;
};

template <class P> void PageRegistry::AddPage(const QString& id) {
    Add(
        id,
        [](const PageContext& context, QWidget* parent, const PageArgs& args) {
            auto page = std::make_unique<P>(context, parent);
            page->Load(args);
            return page->exec();
        },
        [](const PageContext& context) -> std::unique_ptr<QWidget> { return std::make_unique<P>(context, nullptr); });
}

} // namespace page
