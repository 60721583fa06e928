#include "platform/linux/flash/ruffle_scheme.h"

#include <libsoup/soup.h>
#include <sys/stat.h>

#include <optional>
#include <set>
#include <string>

#include "flash_detector.h"
#include "platform/linux/flash/ruffle_files.h"
#include "platform/linux/glib/failure_log.h"
#include "platform/linux/glib/gobject_ptr.h"
#include "platform/linux/process/process_setup.h"

namespace tarnwick::gtk {
namespace {

// Where the program's Ruffle is, relative to the program's folder: a build
// tree's, then an installed program's.
constexpr const char* kRuffleFolders[] = {"ruffle", "../share/tarnwick/ruffle"};

// The folder and the files it serves; the web context owns it.
struct ServedFolder {
  std::string path;
  RuffleFiles files;
};

std::set<std::string> RegularFilesIn(const std::string& folder) {
  std::set<std::string> names;
  GError* error = nullptr;
  GDir* dir = g_dir_open(folder.c_str(), 0, &error);
  DebugFailure("g_dir_open", &error);
  if (dir == nullptr) return names;
  while (const gchar* name = g_dir_read_name(dir)) {
    struct stat info {};
    // Links and folders inside are not served.
    if (::lstat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.insert(name);
  }
  g_dir_close(dir);
  return names;
}

std::optional<ServedFolder> FindRuffle() {
  const std::string program = ProgramFolder();
  for (const char* relative : kRuffleFolders) {
    std::string folder = program + "/" + relative;
    RuffleFiles files(RegularFilesIn(folder));
    if (files.FileFor("/ruffle.js")) return ServedFolder{std::move(folder), std::move(files)};
  }
  return std::nullopt;
}

void Refuse(WebKitURISchemeRequest* request) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not one of the program's Ruffle files");
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

// Answers a request with the file it names, or refuses it.
void OnRuffleRequest(WebKitURISchemeRequest* request, gpointer data) noexcept {
  const auto* folder = static_cast<const ServedFolder*>(data);
  const std::optional<std::string> name = folder->files.FileFor(webkit_uri_scheme_request_get_path(request));
  if (!name) return Refuse(request);
  auto file = GObjectPtr<GFile>::Adopt(g_file_new_for_path((folder->path + "/" + *name).c_str()));
  GError* error = nullptr;
  auto stream = GObjectPtr<GFileInputStream>::Adopt(g_file_read(file.get(), nullptr, &error));
  DebugFailure("g_file_read", &error);
  if (!stream) return Refuse(request);
  auto info = GObjectPtr<GFileInfo>::Adopt(
      g_file_input_stream_query_info(stream.get(), G_FILE_ATTRIBUTE_STANDARD_SIZE, nullptr, &error));
  DebugFailure("g_file_input_stream_query_info", &error);
  if (!info) return Refuse(request);
  auto response = GObjectPtr<WebKitURISchemeResponse>::Adopt(
      webkit_uri_scheme_response_new(G_INPUT_STREAM(stream.get()), g_file_info_get_size(info.get())));
  const std::string type = *RuffleContentType(*name);
  webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
  // Any page may fetch the WebAssembly: the files are the same for all. The
  // type stands among the headers too, where a page's fetch reads it.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void DeleteServedFolder(gpointer data) { delete static_cast<ServedFolder*>(data); }

}  // namespace

void PlayFlashWithRuffle(WebKitWebContext* context, WebKitWebView* view) {
  std::optional<ServedFolder> found = FindRuffle();
  if (!found) return;
  webkit_web_context_register_uri_scheme(context, kRuffleScheme, &OnRuffleRequest, new ServedFolder(std::move(*found)),
                                         &DeleteServedFolder);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kRuffleScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kRuffleScheme);

  WebKitUserScript* detector = webkit_user_script_new(kFlashDetector, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view), detector);
  webkit_user_script_unref(detector);
}

}  // namespace tarnwick::gtk
