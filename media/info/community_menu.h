// The community menu TfrmCommunity: 18 icons in three rows of six, each
// opening one community page or writing the not-active line into the memo
// box. Pressing an icon or its caption frames the icon. Also the home status
// page TfrmHomeStatus: a fixed board of nine tiles that reads no device,
// closed by its close button, project logo or close area (Image21).
#pragma once

#include "core/page/page.h"

#include <array>
#include <memory>

class QLabel;

namespace ui {
class SelectionFrame;
class TImage;
class TouchButton;
} // namespace ui

class TfrmCommunity : public page::Page {
    Q_OBJECT
  public:
    static constexpr int kIcons = 18;
    // One icon: its design names, its picture, whether a missing picture
    // falls back to the blank button, its caption's text (section
    // [Community] key, or the design caption), the page it opens (none: the
    // not-active line) and whether its caption opens it too.
    struct Icon {
        const char* image;
        const char* label;
        const char* picture;
        bool blankFallback;
        const char* textKey; // nullptr: the design caption stays
        const char* caption; // the design caption
        const char* pageId;  // nullptr: not active
        bool labelOpens;
    };
    static const std::array<Icon, kIcons>& Icons();

    explicit TfrmCommunity(const page::PageContext& context, QWidget* parent = nullptr);
    ~TfrmCommunity() override;

    std::array<ui::TImage*, kIcons> img{};
    std::array<QLabel*, kIcons> lbl{};
    std::array<ui::TouchButton*, kIcons> buttons{};

    // A touch on icon i: opens its page or writes the not-active line.
    void IconClick(int i);

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;

  private:
    std::unique_ptr<ui::SelectionFrame> frame_;
};

class TfrmHomeStatus : public page::Page {
    Q_OBJECT
  public:
    static constexpr int kTiles = 9;
    explicit TfrmHomeStatus(const page::PageContext& context, QWidget* parent = nullptr);

    std::array<ui::TImage*, kTiles> img{};
    std::array<QLabel*, kTiles> lblTitle_{};
    std::array<QLabel*, kTiles> lblStatus{};

  protected:
    void CreateControls() override;
    void FormCreate() override;
    void LoadTexts() override;
};
