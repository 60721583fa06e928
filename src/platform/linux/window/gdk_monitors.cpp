#include "platform/linux/window/gdk_monitors.h"

namespace tarnwick::gtk {

std::vector<Monitor> MonitorAreas(GdkDisplay* display) {
  const auto rect = [](const GdkRectangle& area) {
    return Rect{area.x, area.y, area.x + area.width, area.y + area.height};
  };
  std::vector<Monitor> monitors;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle geometry{};
    GdkRectangle workArea{};
    gdk_monitor_get_geometry(monitor, &geometry);
    gdk_monitor_get_workarea(monitor, &workArea);
    monitors.push_back({rect(geometry), rect(workArea)});
  }
  return monitors;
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
