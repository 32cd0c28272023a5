// The info pages on the test harness: the upgraded panel database (the
// community tables), a language file with the texts the pages read, the info
// family registered in the test's registry.
#pragma once

#include "core/page/page_ids.h"
#include "core/ui/form_layout.h"
#include "core/ui/string_grid.h"
#include "core/ui/widgets.h"
#include "media/info/info_pages.h"
#include "tests/support/harness.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace infotest {

class InfoTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases(Schema::Upgraded);
        OpenLanguageText("[Public]\n00000=Close\n00002=Close\n"
                         "[MSG_New]\n00004=Delete %?\n00006=Download failed\n00007=No feed file\n"
                         "00058=Please enter the subject\n"
                         "[frmReminder]\n00001=Subject\n00002=Due time\n00003=Remark\n"
                         "[msg_active]\n00001=This function is not active.\n"
                         "[Photos]\n00001=Exit\n"
                         "[Status_of_Request]\n1=Cancelled\n2=Done\n3=Waiting\n");
        clock.Set(QDateTime(QDate(2024, 5, 10), QTime(9, 30)));
        RegisterInfoPages(registry);
    }

    // Opens a page as the program opens it: built, then loaded.
    template <class P> P& Opened() {
        P& p = Open<P>();
        p.Load({});
        return p;
    }

    // The texts of a grid row's columns 1..n.
    static QStringList GridRowTexts(const QTableWidget* grid, int row, int columns) {
        QStringList cells;
        for (int c = 1; c <= columns; ++c)
            cells << ui::GridText(grid, row, c);
        return cells;
    }
    // The last numbered line of a memo box (its first line).
    static QString MemoTop(const QPlainTextEdit* memo) { return memo->toPlainText().section('\n', 0, 0); }
};

} // namespace infotest
