/*
 * Adds rectangle paths to a cairo context and sets faded source colours; filling or clipping the
 * path is left to the caller.
 */
#include "host/render/PaintContext.h"

#include <algorithm>
#include <cmath>

namespace host {

void SnappedRectangle(cairo_t* cr, double x, double y, double w, double h) {
    double x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    // Each edge goes to the nearest pixel: 10.4 to 20.6 becomes 10 to 21.
    double l = std::round(std::min(x0, x1)), r = std::round(std::max(x0, x1));
    double t = std::round(std::min(y0, y1)), b = std::round(std::max(y0, y1));
    // The corners are already device coordinates, hence the identity matrix. Cairo's restore
    // leaves the current path in place.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_restore(cr);
}

void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Capped at half the shorter side: radius 28 in a 100 by 40 box becomes 20.
    double r = std::min({radius, std::abs(w) / 2, std::abs(h) / 2});
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    constexpr double kPi = 3.14159265358979323846;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void SetSourceColor(cairo_t* cr, Color c, float alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

}  // namespace host
