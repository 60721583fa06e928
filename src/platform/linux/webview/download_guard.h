// Keeps pages from writing files: a game shell shows no dialogs, so nobody
// could be asked where a download goes or whether it may happen at all.
//
// It listens to the web context's download-started, which every download of
// the context's views passes through, whatever started it (an attachment in
// the main frame or a frame, a link with a download attribute, a data: or
// blob: address, a type the view cannot show), and cancels the download
// there, before WebKit picks a destination or creates a file for it.
#pragma once

#include <webkit2/webkit2.h>

namespace tarnwick::gtk {

class DownloadGuard {
 public:
  explicit DownloadGuard(WebKitWebContext* context);
  ~DownloadGuard();
  DownloadGuard(const DownloadGuard&) = delete;
  DownloadGuard& operator=(const DownloadGuard&) = delete;

 private:
  static void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) noexcept;

  WebKitWebContext* context_;
};

}  // namespace tarnwick::gtk
