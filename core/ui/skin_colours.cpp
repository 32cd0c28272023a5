/*
 * Computes sRGB relative luminance and contrast ratio as WCAG defines them, and darkens skin
 * colours in linear light until caption gold keeps at least kLeastContrast against them.
 */
#include "skin_colours.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Encoded(double linear) {
    const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return std::clamp(c, 0.0, 1.0);
}

} // namespace

double RelativeLuminance(const QColor& c) {
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor CaptionGold() {
    return QColor(0xBF, 0x97, 0x3C);
}

QColor SurfaceTextColour() {
    return QColor(Qt::white);
}

double MostLuminanceUnder(const QColor& text) {
    // Solves (Lt + 0.05) / (Ls + 0.05) = 4.5 for the surface luminance Ls: white text (Lt 1)
    // allows about 0.183.
    return (RelativeLuminance(text) + 0.05) / kLeastContrast - 0.05;
}

QColor WithLuminanceAtMost(const QColor& colour, double most) {
    const double l = RelativeLuminance(colour);
    if (l <= most) return colour;
    // Luminance is linear in the linear channels, so scaling each by most / l brings it to most
    // while the channel ratios, and so the hue, stay.
    const double k = most / l;
    return QColor::fromRgbF(float(Encoded(Linear(colour.redF()) * k)),
                            float(Encoded(Linear(colour.greenF()) * k)),
                            float(Encoded(Linear(colour.blueF()) * k)));
}

QColor CaptionSurface(const QColor& skin, double share) {
    // In whole 8-bit channels, as it is painted.
    return QColor(WithLuminanceAtMost(skin, MostLuminanceUnder(CaptionGold()) * share).rgb());
}

} // namespace ui
