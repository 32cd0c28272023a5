/*
 * Builds two tabs in one loop, one for local and one for internet cameras, each with a record
 * list, an add form, a modify form for the chosen camera and a delete button, all kept in sheets.
 * Every handler takes the tab index, so one set of methods serves both tabs: the index picks the
 * Sheet, and the Sheet's location picks which cameras the camera store reads. Names are written to
 * the table and, keyed by camera ID, to the names file through WriteWithNames.
 */
#include "camera_settings.h"

#include "camera_store.h"
#include "icon_button_dialog.h"

#include "core/ui/controls.h"
#include "core/ui/drawn_tabs.h"
#include "core/ui/language_files.h"
#include "core/ui/shared_pictures.h"
#include "core/ui/string_grid.h"
#include "core/ui/touch_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

namespace {

const QString kSection = QStringLiteral("frmsettings_camera");
// Names section holding each camera's shown name, keyed by its ID.
const QString kNames = QStringLiteral("CameraCityName");

QLineEdit* Field(QWidget* parent, const QString& name, const QRect& place) {
    return ui::MakeTextField(parent, name, place, 16);
}

} // namespace

Tfrmsettings_camera::Tfrmsettings_camera(const page::PageContext& context, QWidget* parent)
    : page::Page(context, QStringLiteral("frmsettings_camera"), page::Chrome::FullPageWithClose().WithTitle(),
                 parent) {
    Build();
}

QString Tfrmsettings_camera::Text(const char* key, const char* fallback) const {
    return Context().Text(kSection, QString::fromLatin1(key), QString::fromLatin1(fallback));
}

void Tfrmsettings_camera::CreateControls() {
    PageControl1 = new ui::DrawnTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(12, 72, 1000, 566);
    // The suffix makes every object name unique per tab, for example lsv_local and
    // editName_add_internet.
    const QString suffixes[2] = {QStringLiteral("local"), QStringLiteral("internet")};
    const auto label = ui::TextLook(16, true, Qt::AlignRight | Qt::AlignVCenter);
    const auto caption = ui::TextLook(16, true, Qt::AlignCenter);
    for (int i = 0; i < 2; ++i) {
        Sheet& s = sheets[size_t(i)];
        const QString x = suffixes[i];
        // Tab index and location differ: tab 0 holds kLocalCamera (1) and tab 1 holds
        // kInternetCamera (0).
        s.location = i == kLocal ? settings::kLocalCamera : settings::kInternetCamera;
        QWidget* sheet = PageControl1->AddSheet(QStringLiteral("TabSheet%1").arg(i + 1));
        s.cameras = new page::RecordList(*this, sheet, QStringLiteral("lsv_") + x, {8, 8, 560, 440}, 4, 14);
        // The reader captures the tab index, so each Refill reads only that tab's location.
        s.cameras->SetReader([this, i] { return CameraRows(i); });
        s.cameras->SetNameColumn(2);
        s.list = s.cameras->Grid();
        s.remove = ui::MakeTouchButton(sheet, QStringLiteral("imgDelete_") + x,
                                       QStringLiteral("lblDelete_") + x, {8, 460, 130, 56}, caption);
        // Add.
        ui::MakeLabel(sheet, QStringLiteral("lblAdd_") + x, {590, 8, 390, 28}, ui::TextLook(18, true),
                      QStringLiteral("Add"));
        ui::MakeLabel(sheet, QStringLiteral("lblName_add_") + x, {580, 44, 110, 36}, label,
                      QStringLiteral("Name:"));
        s.addName = Field(sheet, QStringLiteral("editName_add_") + x, {700, 44, 280, 36});
        ui::MakeLabel(sheet, QStringLiteral("lblAddress_add_") + x, {580, 88, 110, 36}, label,
                      QStringLiteral("Address:"));
        s.addAddress = Field(sheet, QStringLiteral("editAddress_add_") + x, {700, 88, 280, 36});
        s.add = ui::MakeTouchButton(sheet, QStringLiteral("imgAdd_") + x,
                                    QStringLiteral("lblAdd_button_") + x, {850, 132, 130, 50}, caption);
        // Modify.
        ui::MakeLabel(sheet, QStringLiteral("lblModify_") + x, {590, 210, 200, 28}, ui::TextLook(18, true),
                      QStringLiteral("Modify"));
        ui::MakeLabel(sheet, QStringLiteral("lblID_") + x, {800, 210, 60, 28}, label, QStringLiteral("ID:"));
        s.idValue = ui::MakeLabel(sheet, QStringLiteral("lblIDValue_") + x, {870, 210, 110, 28},
                                  ui::TextLook(18, true));
        // Top of the modify fields: the local tab puts its web/application radios here and moves
        // name, address and save down by 44, so the local name row sits at 290 and the internet
        // one at 246.
        int y = 246;
        if (i == kLocal) {
            auto* group = new QWidget(sheet);
            group->setObjectName(QStringLiteral("panType_local"));
            group->setGeometry(640, y, 340, 36);
            s.web = settings::MakeRadio(group, QStringLiteral("rdoWeb_Modify"), {0, 0, 150, 36},
                                        QStringLiteral("Web browse"));
            s.application = settings::MakeRadio(group, QStringLiteral("rdoApplication_Modify"),
                                                {170, 0, 170, 36}, QStringLiteral("Application"));
            // Web is the default; the internet tab leaves web and application null, which
            // ListClick and SaveClick check.
            s.web->setChecked(true);
            y += 44;
        }
        ui::MakeLabel(sheet, QStringLiteral("lblName_modify_") + x, {580, y, 110, 36}, label,
                      QStringLiteral("Name:"));
        s.name = Field(sheet, QStringLiteral("editName_modify_") + x, {700, y, 280, 36});
        ui::MakeLabel(sheet, QStringLiteral("lblAddress_modify_") + x, {580, y + 44, 110, 36}, label,
                      QStringLiteral("Address:"));
        s.address = Field(sheet, QStringLiteral("editAddress_modify_") + x, {700, y + 44, 280, 36});
        s.save = ui::MakeTouchButton(sheet, QStringLiteral("imgSave_") + x, QStringLiteral("lblSave_") + x,
                                     {850, y + 88, 130, 50}, caption);
    }
}

void Tfrmsettings_camera::ConnectHandlers() {
    for (int i = 0; i < 2; ++i) {
        Sheet& s = sheets[size_t(i)];
        // Each lambda keeps its own tab index, so a click acts on that tab only.
        s.add->OnClick([this, i] { AddClick(i); });
        s.save->OnClick([this, i] { SaveClick(i); });
        s.remove->OnClick([this, i] { DeleteClick(i); });
        connect(s.cameras, &page::RecordList::rowChosen, this, [this, i] { ListClick(i); });
    }
}

void Tfrmsettings_camera::FormCreate() {
    for (Sheet& s : sheets) {
        for (ui::TouchButton* b : {s.add, s.save, s.remove})
            ui::LoadBlankButtonPicture(b->Picture());
    }
    LoadList(kLocal);
    LoadList(kInternet);
    PageControl1->setCurrentIndex(0);
}

void Tfrmsettings_camera::LoadTexts() {
    lblTitle->setText(Text("lblTitle", "Camera settings"));
    PageControl1->setTabText(0, QStringLiteral(" ") + Text("TabSheet1", "Local camera"));
    PageControl1->setTabText(1, QStringLiteral(" ") + Text("TabSheet2", "Internet camera"));
    const auto pub = [this](const char* key, const char* fallback) {
        return Context().Text(QStringLiteral("public"), QString::fromLatin1(key),
                              QString::fromLatin1(fallback));
    };
    for (int i = 0; i < 2; ++i) {
        Sheet& s = sheets[size_t(i)];
        // The third header reads Address on the local tab and Web address on the internet tab.
        s.cameras->SetColumns({QStringLiteral("ID"), Text("00001", "Name"),
                               i == kLocal ? Text("00002", "Address") : Text("00003", "Web address")},
                              {0, 0.10, 0.35, 0.54});
        s.add->Caption()->setText(pub("00012", "Add"));
        s.save->Caption()->setText(pub("00032", "Save"));
        s.remove->Caption()->setText(pub("00014", "Delete"));
    }
    if (lblClose) lblClose->setText(pub("00002", "Back"));
}

void Tfrmsettings_camera::LoadList(int sheet) {
    sheets[size_t(sheet)].cameras->Refill();
}

std::vector<ui::GridRow> Tfrmsettings_camera::CameraRows(int sheet) const {
    const Sheet& s = sheets[size_t(sheet)];
    std::vector<ui::GridRow> rows;
    for (const settings::Camera& c : settings::ReadCameras(Context().Database(), s.location)) {
        // A local application camera shows its remote address; web cameras and every internet
        // camera show their URL. Example: a local camera with TypeID 1 shows RemoteIPAddr.
        const QString address = s.location == settings::kLocalCamera && c.TypeID != settings::kWebCamera
                                    ? c.RemoteIPAddr
                                    : c.CameraURL;
        // The shown name comes from the names file, not from CityName.
        rows.push_back(
            {c.ID, {QString::number(c.ID), Context().Name(kNames, QString::number(c.ID)), address}});
    }
    return rows;
}

int Tfrmsettings_camera::ChosenCamera(int sheet) const {
    return sheets[size_t(sheet)].cameras->ChosenKey().value_or(0);
}

void Tfrmsettings_camera::ListClick(int sheet) {
    Sheet& s = sheets[size_t(sheet)];
    const int id = ChosenCamera(sheet);
    // Camera IDs start at 1, so 0 means nothing is chosen and skips the read.
    const auto camera = id > 0 ? settings::ReadCamera(Context().Database(), id) : std::nullopt;
    // With no camera the modify fields are cleared, while the radios keep their state.
    if (!camera) {
        s.idValue->clear();
        s.name->clear();
        s.address->clear();
        return;
    }
    s.idValue->setText(QString::number(id));
    s.name->setText(Context().Name(kNames, QString::number(id)));
    s.address->setText(camera->CameraURL.isEmpty() ? camera->RemoteIPAddr : camera->CameraURL);
    // Only the local tab has radios; any TypeID other than web checks application.
    if (s.web) (camera->TypeID != settings::kWebCamera ? s.application : s.web)->setChecked(true);
}

void Tfrmsettings_camera::AddClick(int sheet) {
    Sheet& s = sheets[size_t(sheet)];
    // The name is checked before the address, so only one message shows at a time.
    if (s.addName->text().isEmpty()) {
        AddMemo(Text("00004", "Please enter the camera's name."));
        return;
    }
    if (s.addAddress->text().isEmpty()) {
        AddMemo(Text("00005", "Please enter the camera's address."));
        return;
    }
    settings::Camera camera;
    camera.LocationTypeID = s.location;
    // Every camera added here is a web camera of this tab's location.
    camera.TypeID = settings::kWebCamera;
    camera.CityName = s.addName->text();
    camera.CameraURL = s.addAddress->text();
    // The name's key is empty until the insert returns the new ID, which the write step fills in.
    std::vector<page::NameWrite> cameraName{{kNames, {}, camera.CityName}};
    if (!WriteWithNames(
            [&] {
                const auto id = settings::InsertCamera(Context().Database(), camera);
                if (id) cameraName.front().key = QString::number(*id);
                return id.has_value();
            },
            cameraName, FailedLine()))
        return;
    // The add fields are cleared and the list reloaded only when WriteWithNames succeeded.
    s.addName->clear();
    s.addAddress->clear();
    LoadList(sheet);
}

void Tfrmsettings_camera::SaveClick(int sheet) {
    Sheet& s = sheets[size_t(sheet)];
    const int id = ChosenCamera(sheet);
    if (id <= 0) return;
    settings::Camera camera;
    camera.ID = id;
    camera.LocationTypeID = s.location;
    // The internet tab has no application radio, so its cameras are saved as web cameras.
    camera.TypeID =
        s.application && s.application->isChecked() ? settings::kApplicationCamera : settings::kWebCamera;
    camera.CityName = s.name->text();
    camera.CameraURL = s.address->text();
    // The typed name goes to the table's CityName and to the names file under the camera's ID.
    if (!WriteWithNames([&] { return settings::UpdateCamera(Context().Database(), camera); },
                        {{kNames, QString::number(id), camera.CityName}}, FailedLine()))
        return;
    LoadList(sheet);
}

// DeleteChosen is given the question and a deleter that removes the camera with the chosen ID from
// the table.
void Tfrmsettings_camera::DeleteClick(int sheet) {
    // The question names the chosen camera.
    sheets[size_t(sheet)].cameras->DeleteChosen(
        Context().Text(QStringLiteral("Schedule"), QStringLiteral("00021"),
                       QStringLiteral("Do you really want to delete it?")),
        [this](int id) { return settings::DeleteCamera(Context().Database(), id); });
}
