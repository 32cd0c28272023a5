// The camera settings: two tabs, local cameras and internet cameras, each
// with its list, an add form (name and web address), a modify form for the
// chosen camera and delete (after a question). A local camera is opened
// either as a web address or by an application; only web cameras are added
// here. Names go to the names file and the table alike.
#pragma once

#include "core/page/page.h"
#include "core/page/record_list.h"

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace ui {
class DrawnTabWidget;
class TouchButton;
} // namespace ui

class Tfrmsettings_camera : public page::Page {
    Q_OBJECT
  public:
    explicit Tfrmsettings_camera(const page::PageContext& context, QWidget* parent = nullptr);

    // The controls of one tab: index 0 local cameras, 1 internet cameras.
    struct Sheet {
        int location = 0;
        page::RecordList* cameras = nullptr;
        QTableWidget* list = nullptr; // its grid
        QLineEdit* addName = nullptr;
        QLineEdit* addAddress = nullptr;
        QLabel* idValue = nullptr;
        QLineEdit* name = nullptr;
        QLineEdit* address = nullptr;
        QRadioButton* web = nullptr;         // local only
        QRadioButton* application = nullptr; // local only
        ui::TouchButton* add = nullptr;
        ui::TouchButton* save = nullptr;
        ui::TouchButton* remove = nullptr;
    };
    static constexpr int kLocal = 0;
    static constexpr int kInternet = 1;

    // Reads a tab's list again; the chosen camera stays chosen (a deleted
    // one leaves its place to the camera now there, the last when it was
    // the last).
    void LoadList(int sheet);
    // The chosen camera of a tab, 0 when none.
    int ChosenCamera(int sheet) const;
    // ---- Handlers ------------------------------------------------------------
    void AddClick(int sheet);
    void ListClick(int sheet); // loads the chosen camera into the modify form
    void SaveClick(int sheet);
    void DeleteClick(int sheet);

    ui::DrawnTabWidget* PageControl1 = nullptr;
    std::array<Sheet, 2> sheets;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;

  private:
    QString Text(const char* key, const char* fallback) const;
    std::vector<ui::GridRow> CameraRows(int sheet) const;
};
