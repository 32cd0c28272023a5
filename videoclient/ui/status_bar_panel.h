// One panel of the video client's status bar: its text on one line, cut
// short with "…" where the panel is narrower than the text (the whole text is
// then its tooltip), cut again whenever the panel's width changes; a panel
// not shown holds its whole text. A panel that names a file or an address is
// cut in the middle, so that its start and its end (a file's type, what tells
// two files of one folder apart) both show; the others are cut at the right.
// A panel asks for its design width or its whole text, whichever is wider.
// Where the bar has less room, it gives way down to its design width (or its
// text, when that is shorter), and a panel of the client's own short texts
// (its address, the play mode) keeps its whole text.
#pragma once

#include <QLabel>

namespace videoclient {

class StatusBarPanel : public QLabel {
  public:
    // keepWhole: the panel never gets narrower than its whole text; elide:
    // where a text too long for the panel is cut.
    StatusBarPanel(int designWidth, bool keepWhole, Qt::TextElideMode elide = Qt::ElideRight,
                   QWidget* parent = nullptr);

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
    Qt::TextElideMode elide_ = Qt::ElideRight;
};

} // namespace videoclient
