// The picture of the libmpv player: mpv's OpenGL render API drawing into the
// widget's framebuffer. Where no OpenGL context can be made (the offscreen
// platform) the widget stays black.
#pragma once

#include <QOpenGLWidget>

struct mpv_handle;
struct mpv_render_context;

namespace videoclient {

class MpvVideoWidget : public QOpenGLWidget {
    Q_OBJECT
  public:
    explicit MpvVideoWidget(mpv_handle* mpv, QWidget* parent = nullptr);
    ~MpvVideoWidget() override;

    // Frees the render context; the player calls it before its libmpv
    // handle ends, when the widget outlives it.
    void ReleaseRenderContext();

  protected:
    void initializeGL() override;
    void paintGL() override;

  private:
    mpv_handle* mpv_;
    mpv_render_context* render_ = nullptr;
};

} // namespace videoclient
