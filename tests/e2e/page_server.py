"""Pages for the end-to-end tests, served on 127.0.0.1."""

import functools
import http.server
import threading


# --- pages -------------------------------------------------------------------

class PageServer:
    """Serves a folder on a free port of 127.0.0.1 and records the paths asked
    for. Without a folder every GET is answered with one small page. A test
    can answer a path itself: routes maps a path (without the query) to a
    function that takes the request handler."""

    SMALL_PAGE = b"<html><head><title>Tarnwick test page</title></head><body>game</body></html>"

    def __init__(self, folder=None):
        self.requests = []
        self.routes = {}
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def do_GET(self):
                server.requests.append(self.path)
                route = server.routes.get(self.path.partition("?")[0])
                if route is not None:
                    return route(self)
                if folder is not None:
                    return super().do_GET()
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(PageServer.SMALL_PAGE)))
                self.end_headers()
                self.wfile.write(PageServer.SMALL_PAGE)

            def end_headers(self):
                self.send_header("Cache-Control", "no-store")
                super().end_headers()

            def log_message(self, *args):
                pass

        handler = functools.partial(Handler, directory=str(folder or "."))
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, path="/"):
        return f"http://127.0.0.1:{self.port}/{path.lstrip('/')}"

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
