#include "platform/linux/webview/download_guard.h"

namespace tarnwick::gtk {

DownloadGuard::DownloadGuard(WebKitWebContext* context) : context_(context) {
  g_signal_connect(context_, "download-started", G_CALLBACK(&DownloadGuard::OnDownloadStarted), this);
}

DownloadGuard::~DownloadGuard() { g_signal_handlers_disconnect_by_data(context_, this); }

void DownloadGuard::OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) noexcept {
  webkit_download_cancel(download);
}

}  // namespace tarnwick::gtk
