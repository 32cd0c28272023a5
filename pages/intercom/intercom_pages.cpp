#include "intercom_pages.h"

#include "intercom_library.h"
#include "intercom_page.h"

#include "core/page/page_ids.h"
#include "core/page/page_registry.h"

#include <QPointer>
#include <memory>

namespace {

// The run's intercom: the library and the page, kept from the first opening
// to the shut-down.
struct IntercomRun {
    intercom::IntercomLibrary library;
    QPointer<TfrmIntercom> page;
    bool shutDown = false;
};

} // namespace

void RegisterIntercomPages(page::PageRegistry& registry) {
    auto run = std::make_shared<IntercomRun>();
    registry.Add(
        QString::fromLatin1(page::id::kIntercom),
        [run](const page::PageContext& context, QWidget* parent, const page::PageArgs& args) {
            if (run->shutDown) return page::kPageMissing;
            if (!run->page) run->page = new TfrmIntercom(context, parent, &run->library);
            run->page->Load(args);
            return run->page->exec(); // closing hides the page; it stays for the next opening
        },
        [](const page::PageContext& context) -> std::unique_ptr<QWidget> {
            return std::make_unique<TfrmIntercom>(context, nullptr, nullptr);
        });
    // After the database has closed: the library first, then the page.
    registry.AddShutdown([run] {
        if (run->shutDown) return;
        run->shutDown = true;
        run->library.CallUnInitDll();
        run->library.FreeIntercomLibrary();
        delete run->page.data();
    });
}
