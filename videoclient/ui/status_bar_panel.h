// One panel of the video client's status bar: its text on one line, cut
// short with "…" where the panel is narrower than the text (the whole text is
// then its tooltip), cut again whenever the panel's width changes; a panel
// not shown holds its whole text. A panel asks for its design width or its
// whole text, whichever is wider. Where the bar has less room, it gives way
// down to its design width (or its text, when that is shorter), and a panel
// of the client's own short texts (its address, the play mode) keeps its
// whole text.
#pragma once

#include <QLabel>

namespace videoclient {

class StatusBarPanel : public QLabel {
  public:
    // keepWhole: the panel never gets narrower than its whole text.
    StatusBarPanel(int designWidth, bool keepWhole, QWidget* parent = nullptr);

    void SetWholeText(const QString& text);
    const QString& WholeText() const { return whole_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // A text's width, and what the label takes beside its text.
    int Advance(const QString& text) const;
    int Frame() const;
    void Elide();

    QString whole_;
    int designWidth_ = 0;
    bool keepWhole_ = false;
};

} // namespace videoclient
