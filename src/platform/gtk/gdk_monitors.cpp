#include "platform/gtk/gdk_monitors.h"

namespace tarnwick::gtk {

std::vector<Rect> MonitorAreas(GdkDisplay* display) {
  std::vector<Rect> areas;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkRectangle area{};
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    areas.push_back({area.x, area.y, area.x + area.width, area.y + area.height});
  }
  return areas;
}

Size PrimaryScreenSize(GdkDisplay* display) {
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return {};
  GdkRectangle geometry{};
  gdk_monitor_get_geometry(monitor, &geometry);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  return {geometry.width * scale, geometry.height * scale};
}

}  // namespace tarnwick::gtk
