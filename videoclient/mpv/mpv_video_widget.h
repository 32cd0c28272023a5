// The picture of the libmpv player: mpv's OpenGL render API drawing into the
// widget's framebuffer. Where no OpenGL context can be made (the offscreen
// platform) the widget stays black.
#pragma once

#include <QOpenGLWidget>
#include <QPointer>

struct mpv_render_context;

namespace videoclient {

class MpvPlayer;

class MpvVideoWidget : public QOpenGLWidget {
    Q_OBJECT
  public:
    explicit MpvVideoWidget(MpvPlayer* player, QWidget* parent = nullptr);
    ~MpvVideoWidget() override;

    // Creates the render context once both the player and the widget's
    // OpenGL context exist.
    void AttachRenderContext();
    // Frees the render context; the player calls it before its libmpv
    // handle ends, when the widget outlives it.
    void ReleaseRenderContext();

  protected:
    void initializeGL() override;
    void paintGL() override;

  private:
    QPointer<MpvPlayer> player_;
    mpv_render_context* render_ = nullptr;
};

} // namespace videoclient
