// The picture of the libmpv player: mpv's OpenGL render API drawing into the
// widget's framebuffer. Where no OpenGL context can be made the widget stays
// black; where the platform cannot show OpenGL widgets at all (offscreen,
// minimal, vnc, linuxfb) it must not be made: ask first.
#pragma once

#include <QOpenGLWidget>
#include <QPointer>

struct mpv_render_context;

namespace videoclient {

class MpvPlayer;

class MpvVideoWidget : public QOpenGLWidget {
    Q_OBJECT
  public:
    // Whether the platform can show an OpenGL widget at all (by its name:
    // cheap, nothing is loaded); why not when it cannot.
    static bool PlatformCanShow(QString* why);
    // Whether an OpenGL context can be made and used here. This loads the
    // OpenGL driver, which takes a while: ask once the window has shown.
    static bool OpenGLWorks(QString* why);

    explicit MpvVideoWidget(MpvPlayer* player, QWidget* parent = nullptr);
    ~MpvVideoWidget() override;

    // Creates the render context once both the player and the widget's
    // OpenGL context exist.
    void AttachRenderContext();
    // Frees the render context; the player calls it before its libmpv
    // handle ends, when the widget outlives it.
    void ReleaseRenderContext();
    // Whether the widget shows the player's picture: not while the player
    // holds nothing (stopped, or what it was given cannot be played), when
    // the widget is black instead of keeping the last frame it drew.
    bool ShowsPicture() const { return !blank_; }

  protected:
    void initializeGL() override;
    void paintGL() override;

  private:
    QPointer<MpvPlayer> player_;
    mpv_render_context* render_ = nullptr;
    bool blank_ = true;
};

} // namespace videoclient
