// The home page's buttons as the settings see them: the communication
// buttons (left section) and the macro buttons (middle section), each row
// with its ID, order and whether the home page shows it (NeededID).
#pragma once

#include <QSqlDatabase>
#include <vector>

namespace preferences {

enum class HomeSection { Communication, Macro };

struct HomeButton {
    int ID = 0;
    bool Needed = true;
};

// The section's rows by OrderID; empty when they cannot be read.
std::vector<HomeButton> ReadHomeButtons(const QSqlDatabase& db, HomeSection section);
// Writes the shown flags of both sections in one transaction: all or none.
bool SaveHomeButtons(const QSqlDatabase& db, const std::vector<HomeButton>& communication,
                     const std::vector<HomeButton>& macro);

} // namespace preferences
