"""What the player puts into the address prompt: a paste that holds line
breaks, a paste confirmed at once, and characters that GBK cannot hold."""

import signal
import subprocess
import unittest

from tarnwick_session import CAPTION_SUFFIX, PAGES, Session, gbk, settings_text, wait_until

GAME_CAPTION = "小游戏" + CAPTION_SUFFIX


def stored_address(address_bytes):
    return gbk("[Tarnwick]\r\n地址=") + address_bytes + b"\r\n"


class AddressEntry(unittest.TestCase):
    def open_prompt(self, session):
        session.key("ctrl+F1")
        prompt = wait_until(lambda: session.prompts(), "a prompt")[0]
        wait_until(lambda: session.active_window() == prompt, "the prompt to be active")
        return prompt

    def type_address(self, session, text):
        """Types `text`, every character beyond ASCII on a key of its own, as
        a keyboard layout that has it gives it: xdotool would otherwise lend
        one key each character in turn, and a key changed while the program
        reads it types nothing."""
        free = [line.split()[1] for line in session.run("xmodmap", "-pke").splitlines()
                if line.split()[-1] == "=" and line.split()[1] != "8"]
        characters = sorted({c for c in text if ord(c) > 0x7E})
        self.assertLessEqual(len(characters), len(free))
        session.run("xmodmap", *[argument for keycode, c in zip(free, characters)
                                 for argument in ("-e", f"keycode {keycode} = U{ord(c):04X}")], check=True)
        session.type(text)

    def put_on_clipboard(self, session, text):
        """The clipboard holds `text`, as when another program copied it;
        the returned process owns it until it is stopped."""
        owner = session.spawn(["xclip", "-selection", "clipboard", "-quiet"], stdin=subprocess.PIPE,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        owner.stdin.write(text.encode())
        owner.stdin.close()
        wait_until(lambda: session.run("xclip", "-selection", "clipboard", "-o") == text, "the clipboard")
        return owner

    def test_a_pasted_line_break_ends_the_address(self):
        session = Session(self)
        window = session.start()
        session.activate(window)
        cases = (
            ("CR LF, a section and a key", "?1", "\r\n[Evil]\r\ninjected=1\r\n"),
            ("LF", "?2", "\n位置=3"),
            ("CR alone", "?3", "\r[Tarnwick]\r地址=elsewhere"),
            ("two line breaks in a row", "?4", "\n\nmore"),
        )
        for name, query, after_break in cases:
            with self.subTest(name):
                address = session.url("game.html" + query)
                owner = self.put_on_clipboard(session, address + after_break)
                self.open_prompt(session)
                session.key("ctrl+v")
                session.key("Return")
                wait_until(lambda: session.prompts() == [], "the prompt to close")
                wait_until(lambda: session.settings_bytes() == settings_text(("地址", address)),
                           "the address before the break in the file")
                wait_until(lambda: "/game.html" + query in session.pages.requests, "the page's request")
                session.wait_for_caption(window, GAME_CAPTION)
                session.stop(owner)
        self.assertEqual(session.close(window), 0)
        self.assertNotIn(b"Evil", session.settings_bytes())
        self.assertNotIn(b"elsewhere", session.settings_bytes())

    def test_enter_at_once_after_a_paste_confirms_the_pasted_text(self):
        session = Session(self)
        window = session.start()
        session.activate(window)
        address = session.url("game.html?pasted")
        owner = self.put_on_clipboard(session, address)
        first = self.open_prompt(session)
        # The clipboard's owner answers late: Ctrl+V's text is on its way
        # when Enter comes.
        owner.send_signal(signal.SIGSTOP)
        session.key("BackSpace")
        session.key("ctrl+v")
        session.key("Return")
        # A further prompt, opened and cancelled, shows that the program has
        # had the keys before the text comes.
        before = set(session.prompts())
        session.key("ctrl+F1")
        second = wait_until(lambda: set(session.prompts()) - before, "a second prompt").pop()
        wait_until(lambda: session.active_window() == second, "the second prompt to be active")
        session.key("Escape")
        wait_until(lambda: second not in session.prompts(), "the second prompt to close")
        owner.send_signal(signal.SIGCONT)
        session.wait_for_caption(window, GAME_CAPTION)
        self.assertEqual(session.settings_bytes(), settings_text(("地址", address)))
        self.assertNotIn(first, session.prompts())
        session.stop(owner)
        self.assertEqual(session.close(window), 0)

    def test_characters_outside_gbk_are_percent_encoded_and_the_page_comes_back(self):
        session = Session(self)
        window = session.start()
        session.activate(window)
        # GBK's 设 stays GBK in the file; Hangul and a character beyond the
        # BMP go as their UTF-8, as a browser sends them.
        typed = session.url("game.html?q=设한🎮")
        request = "/game.html?q=%E8%AE%BE%ED%95%9C%F0%9F%8E%AE"
        stored = gbk(session.url("game.html?q=设")) + b"%ED%95%9C%F0%9F%8E%AE"

        self.open_prompt(session)
        self.type_address(session, typed)
        session.key("Return")
        session.wait_for_caption(window, GAME_CAPTION)
        self.assertIn(request, session.pages.requests)
        self.assertEqual(session.settings_bytes(), stored_address(stored))

        # The prompt then holds the view's address; OK stores that, and it is
        # the same page.
        self.open_prompt(session)
        session.key("Return")
        wait_until(lambda: session.settings_bytes() != stored_address(stored), "the view's address in the file")
        self.assertEqual(session.settings_bytes(), stored_address(b"http://" + gbk(session.url("")) + request[1:].encode()))
        self.assertEqual(session.close(window), 0)

        # The next start asks for the same page.
        asked = session.pages.requests.count(request)
        window = session.start()
        session.wait_for_caption(window, GAME_CAPTION)
        wait_until(lambda: session.pages.requests.count(request) > asked, "the same request again")
        self.assertEqual(session.close(window), 0)

    def test_a_path_or_a_host_outside_gbk_reaches_the_server(self):
        session = Session(self)
        window = session.start()
        session.activate(window)
        port = session.pages.port
        cases = (
            # typed, the request the server sees, the address stored
            ("path", session.url("한/ü/✓.html"), "/%ED%95%9C/%C3%BC/%E2%9C%93.html",
             gbk(session.url("")) + b"%ED%95%9C/" + gbk("ü") + b"/%E2%9C%93.html"),
            # A name under localhost is this machine: the host reaches the
            # resolver as its IDNA form.
            ("host", f"http://한국.localhost:{port}/game.html?host", "/game.html?host",
             f"http://%ED%95%9C%EA%B5%AD.localhost:{port}/game.html?host".encode()),
        )
        for name, typed, request, stored in cases:
            with self.subTest(name):
                self.open_prompt(session)
                self.type_address(session, typed)
                session.key("Return")
                wait_until(lambda: request in session.pages.requests, "the request")
                self.assertEqual(session.settings_bytes(), stored_address(stored))
        session.wait_for_caption(window, GAME_CAPTION)
        self.assertEqual(session.close(window), 0)

    def test_a_file_path_outside_gbk_opens_the_file(self):
        session = Session(self)
        page = session.home / "한🎮 게임.html"
        page.write_bytes((PAGES / "game.html").read_bytes())
        window = session.start()
        session.activate(window)
        self.open_prompt(session)
        self.type_address(session, str(page))
        session.key("Return")
        session.wait_for_caption(window, GAME_CAPTION)
        self.assertEqual(session.settings_bytes(), stored_address(
            gbk(str(session.home)) + b"/%ED%95%9C%F0%9F%8E%AE %EA%B2%8C%EC%9E%84.html"))
        self.assertEqual(session.close(window), 0)


if __name__ == "__main__":
    unittest.main()
