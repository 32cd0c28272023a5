#include "mpv_video_widget.h"

#include "mpv_log.h"
#include "mpv_player.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <mpv/render_gl.h>
#include <utility>

namespace videoclient {

using mpv::Mpv;

namespace {

void* ProcAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(QByteArray(name))) : nullptr;
}

void OnRenderUpdate(void* widget) {
    // Any thread: the widget repaints on the main thread.
    QMetaObject::invokeMethod(static_cast<QWidget*>(widget), qOverload<>(&QWidget::update),
                              Qt::QueuedConnection);
}

} // namespace

bool MpvVideoWidget::PlatformCanShow(QString* why) {
    // Platforms whose windows are not composed with OpenGL: an OpenGL widget
    // there cannot be made (and with offscreen it crashes in its flush).
    const QString platform = QGuiApplication::platformName();
    for (const char* name : {"offscreen", "minimal", "vnc", "linuxfb", "vkkhrdisplay"}) {
        if (platform == QLatin1String(name)) {
            if (why) *why = QStringLiteral("the %1 platform shows no OpenGL widget").arg(platform);
            return false;
        }
    }
    return true;
}

bool MpvVideoWidget::OpenGLWorks(QString* why) {
    if (!PlatformCanShow(why)) return false;
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.create() || !surface.isValid() || !context.makeCurrent(&surface)) {
        if (why) *why = QStringLiteral("no OpenGL context can be made");
        return false;
    }
    context.doneCurrent();
    return true;
}

MpvVideoWidget::MpvVideoWidget(MpvPlayer* player, QWidget* parent) : QOpenGLWidget(parent), player_(player) {
    setObjectName(QStringLiteral("wmp"));
    setMinimumSize(64, 48);
    // A stop, or a media that cannot be played, leaves libmpv with no video
    // and nothing to draw: the last frame drawn would stay. The widget goes
    // black then, and shows libmpv's picture again from the next load on.
    blank_ = player->State() == kStopped || player->State() == kReady || player->State() == kUndefined;
    connect(player, &MediaPlayer::StateChanged, this, [this](int state) {
        const bool blank = state == kStopped || state == kReady;
        if (state != kTransitioning && !blank) return;
        if (std::exchange(blank_, blank) != blank) update();
    });
}

MpvVideoWidget::~MpvVideoWidget() {
    ReleaseRenderContext();
}

void MpvVideoWidget::ReleaseRenderContext() {
    if (!render_) return;
    makeCurrent();
    Mpv()->render_context_set_update_callback(render_, nullptr, nullptr);
    Mpv()->render_context_free(render_);
    render_ = nullptr;
    doneCurrent();
}

void MpvVideoWidget::AttachRenderContext() {
    if (render_ || !player_ || !player_->Started() || !context() || !context()->isValid()) return;
    makeCurrent();
    if (!QOpenGLContext::currentContext()) return;
    mpv_opengl_init_params gl{ProcAddress, nullptr};
    int advanced = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (Mpv()->render_context_create(&render_, player_->Handle(), params) < 0) {
        qCWarning(lcMpvPlayer) << "player: no OpenGL picture";
        render_ = nullptr;
    } else {
        Mpv()->render_context_set_update_callback(render_, OnRenderUpdate, this);
        qCInfo(lcMpvPlayer) << "player: the picture is drawn with OpenGL";
    }
    doneCurrent();
}

void MpvVideoWidget::initializeGL() {
    AttachRenderContext();
}

void MpvVideoWidget::paintGL() {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context) return;
    if (render_ && blank_) {
        // A frame libmpv may still hand over while it stops is taken and
        // not drawn, so that it does not wait for it.
        int skip = 1;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        Mpv()->render_context_render(render_, params);
    }
    if (!render_ || blank_) {
        context->functions()->glClearColor(0, 0, 0, 1);
        context->functions()->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    mpv_opengl_fbo fbo{int(defaultFramebufferObject()), int(width() * ratio), int(height() * ratio), 0};
    int flip = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flip},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    Mpv()->render_context_render(render_, params);
}

} // namespace videoclient
