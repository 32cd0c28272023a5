// The voice messages page TfrmMessage: spoken messages left on the panel and
// played back. A message is a wave file in the folder "Message" of the data
// root plus one row of the table Message; the list shows the newest first.
// Recording goes through the microphone seam (ui::VoiceRecorder), playback
// through the sound seam (the context's ui::SoundPlayer); a message that
// cannot be played (no sound output, a file the player refuses) or recorded
// (no microphone) is one memo line with the reason, and the hint leaves
// "Playing...". The page sends nothing on the bus.
#pragma once

#include "core/page/page.h"

#include <QDateTime>
#include <memory>

class QLabel;

namespace page {
class PageRegistry;
}
namespace ui {
class SelectionFrame;
class TListView;
class VoiceRecorder;
} // namespace ui

class TfrmMessage : public page::Page {
    Q_OBJECT
  public:
    enum Mode { kIdle = 0, kPlaying = 1, kSaved = 2, kRecording = 3 };

    // recorder: the microphone (not owned); the page records through Qt
    // Multimedia when none is given.
    TfrmMessage(const page::PageContext& context, QWidget* parent = nullptr,
                ui::VoiceRecorder* recorder = nullptr);
    // A recording still running is saved.
    ~TfrmMessage() override;

    void imgRecordClick();
    void imgStopClick();
    void imgPlayClick();
    void imgDeleteClick(); // the image, its caption and the page's title
    void FillList();

    Mode CurrentMode() const { return mode_; }
    // The file of the recording running or just made; empty after Play.
    QString CurrentRecordingFile() const { return current_; }
    // The message folder: "Message" under the data root.
    static QString MessageFolder();
    // The file of the message playing; empty when none plays.
    QString PlayingFile() const { return playing_.path; }

    // ---- Controls (named as in the form design) ----------------------------
    // imgBG, imgLogo, imgProjectLogo, memo, lblTitle and the close button
    // imgClose / lblClose are the page's chrome.
    ui::TListView* lsv = nullptr;
    ui::TImage* imgRecord = nullptr;
    ui::TImage* imgStop = nullptr;
    ui::TImage* imgPlay = nullptr;
    ui::TImage* imgDelete = nullptr;
    QLabel* Label1 = nullptr; // the delete button's caption
    QLabel* lblHint = nullptr;
    std::unique_ptr<ui::SelectionFrame> buttonFrame; // shape_l ... around record, stop, play
    std::unique_ptr<ui::SelectionFrame> touchFrame;  // shapeLeft ... around delete and back while pressed

  protected:
    void CreateControls() override;
    void ConnectHandlers() override;
    void FormCreate() override;
    void LoadTexts() override;
    // Closing while recording stops and saves the recording; one that
    // cannot be saved is said in a box before the page closes.
    void done(int result) override;

  private:
    QString StatusText(int status) const;
    ui::VoiceRecorder& Recorder();
    // Writes the recording's file with its row, both or neither; false
    // (neither kept) when either failed.
    bool SaveRecording(const QByteArray& samples);
    // Stop of a recording: stops the microphone and saves what it recorded
    // through the page's write path, shows the outcome in the hint; empty
    // when it was kept, else the line that says why not (a microphone that
    // had not answered yet recorded nothing).
    QString StopRecording();
    // The microphone failed after the recording began: nothing is kept.
    void RecordingFailed(const QString& reason);
    // Says that nothing could be recorded, in the hint and, with the
    // reason, in the memo.
    void SayNotRecorded(const QString& reason);
    // "The message could not be saved" with the reason of the write.
    QString NotSavedLine() const;
    // True when a file or a message already has the name.
    bool NameTaken(const QString& name) const;
    void EnableButtons();
    // The playing message's end, or its failure after it started.
    void PlaybackFinished();
    void PlaybackFailed(const QString& reason);
    void StopPlayback();
    // Says that the message could not be played, in the hint and, with
    // the reason, in the memo.
    void SayNotPlayed(const QString& reason);
    // Writes a message's status and shows it in its row.
    bool WriteStatus(int id, int status);

    ui::VoiceRecorder* recorder_;
    std::unique_ptr<ui::VoiceRecorder> ownRecorder_;
    Mode mode_ = kIdle;
    QString current_;
    QDateTime recordedAt_; // when the recording running began: its file's name
    // The message playing: its file, its row, the status it had before and
    // whether it was marked played.
    struct Playing {
        QString path;
        int id = 0;
        int statusBefore = 0;
        bool marked = false;
    } playing_;
};
