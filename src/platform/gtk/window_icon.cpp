#include "platform/gtk/window_icon.h"

#include <cairo.h>
#include <gdk/gdk.h>

#include <cmath>

namespace tarnwick::gtk {
namespace {

void RoundedSquare(cairo_t* cr, double size, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, size - radius, radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, size - radius, size - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, radius, size - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, radius, radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

}  // namespace

GObjectPtr<GdkPixbuf> DrawWindowIcon(int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  const double s = size;

  RoundedSquare(cr, s, s * 0.2);
  cairo_set_source_rgb(cr, 0.05, 0.36, 0.40);
  cairo_fill(cr);

  cairo_move_to(cr, s * 0.34, s * 0.24);
  cairo_line_to(cr, s * 0.78, s * 0.50);
  cairo_line_to(cr, s * 0.34, s * 0.76);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_fill(cr);

  cairo_arc(cr, s * 0.24, s * 0.24, s * 0.11, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 1.0, 0.70, 0.15);
  cairo_fill(cr);

  cairo_destroy(cr);
  cairo_surface_flush(surface);
  auto pixbuf = GObjectPtr<GdkPixbuf>::Adopt(gdk_pixbuf_get_from_surface(surface, 0, 0, size, size));
  cairo_surface_destroy(surface);
  return pixbuf;
}

}  // namespace tarnwick::gtk
