// A video's information picture, full screen, stretched to the window; "Back"
// or a double touch on the picture closes it.
#pragma once

#include "core/page/page.h"

class TfrmPicOfVideoInfo : public page::Page {
    Q_OBJECT
  public:
    explicit TfrmPicOfVideoInfo(const page::PageContext& context, QWidget* parent = nullptr);
    // Opened with the picture file's path (QString).
    void Load(const page::PageArgs& args) override;
    void ShowInfoPicture(const QString& fileName);

    ui::TImage* img = nullptr;

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
};
