// The profile format against the Windows profile functions' behaviour. The
// expected texts are written as GBK bytes with the characters in comments;
// UTF-16 files are built from UTF-16 literals.
#include "profile/profile_text.h"

#include <gtest/gtest.h>

#include "profile/profile_utf16.h"

namespace tarnwick::profile {
namespace {

const std::string kWidth = "\xBF\xED\xB6\xC8";    // 宽度
const std::string kState = "\xCE\xBB\xD6\xC3";    // 位置
const std::string kSetting = "\xC9\xE8\xD6\xC3";  // 设置

// A UTF-16 file: its byte-order mark, then the code units.
std::string Utf16LittleEndian(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::string Utf16BigEndian(std::u16string_view text) {
  std::string bytes = "\xFE\xFF";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit >> 8);
    bytes += static_cast<char>(unit & 0xFF);
  }
  return bytes;
}

struct ReadCase {
  const char* name;
  std::string contents;
  std::string section;
  std::string key;
  std::optional<std::string> expected;
};

TEST(ProfileText, FindsValuesAsWindowsReadsThem) {
  const ReadCase cases[] = {
      {"plain", "[Tarnwick]\r\nkey=value\r\n", "Tarnwick", "key", "value"},
      {"section case", "[tarnWICK]\r\nkey=1\r\n", "Tarnwick", "key", "1"},
      {"key case", "[s]\r\nKeY=2\r\n", "s", "kEy", "2"},
      {"blanks around names", "  [ s ]  \r\n  key  =  3  \r\n", "s", "key", "3"},
      {"blanks inside value stay", "[s]\r\nkey= a b \r\n", "s", "key", "a b"},
      {"double quotes", "[s]\r\nkey=\" quoted \"\r\n", "s", "key", " quoted "},
      {"single quotes", "[s]\r\nkey='x'\r\n", "s", "key", "x"},
      {"unmatched quote stays", "[s]\r\nkey=\"x\r\n", "s", "key", "\"x"},
      {"empty value", "[s]\r\nkey=\r\n", "s", "key", ""},
      {"LF line ends", "[s]\nkey=4\n", "s", "key", "4"},
      {"CR line ends", "[s]\rother=1\rkey=4\r", "s", "key", "4"},
      {"CR line ends, no final one", "[Tarnwick]\r" + kWidth + "=800", "Tarnwick", kWidth, "800"},
      {"CR alone ends a line among LF ones", "[s]\nkey=1\rnext=2\n", "s", "next", "2"},
      {"no final line end", "[s]\r\nkey=5", "s", "key", "5"},
      {"first of repeated keys", "[s]\r\nkey=6\r\nkey=7\r\n", "s", "key", "6"},
      {"key in another section", "[a]\r\nkey=8\r\n[s]\r\nother=9\r\n", "s", "key", std::nullopt},
      {"no section", "key=1\r\n", "s", "key", std::nullopt},
      {"GBK key", "[Tarnwick]\r\n" + kWidth + "=800\r\n", "Tarnwick", kWidth, "800"},
      // A trail byte that is a letter is part of its character, not folded:
      // 0xB0 0x41 and 0xB0 0x61 are two different characters.
      {"GBK trail byte not folded", "[s]\r\n\xB0\x41=1\r\n", "s", "\xB0\x61", std::nullopt},
      {"value after first equals", "[s]\r\nkey=a=b\r\n", "s", "key", "a=b"},
      {"UTF-16LE", Utf16LittleEndian(u"[Tarnwick]\r\n宽度=800\r\n"), "Tarnwick", kWidth, "800"},
      {"UTF-16LE names fold ASCII case", Utf16LittleEndian(u"[tarnwick]\r\nKEY=1\r\n"), "TARNWICK", "key", "1"},
      {"UTF-16LE case after a wide character", Utf16LittleEndian(u"[s]\r\n宽A=1\r\n"), "s",
       "\xBF\xED"
       "a",
       "1"},
      {"UTF-16LE value as GBK", Utf16LittleEndian(u"[s]\r\nkey=设置\r\n"), "s", "key", kSetting},
      {"UTF-16LE value GBK cannot hold", Utf16LittleEndian(u"[s]\r\nkey=a한🎮b\r\n"), "s", "key", "a??b"},
      {"UTF-16LE with CR line ends", Utf16LittleEndian(u"[s]\rkey=6\r"), "s", "key", "6"},
      {"UTF-16LE with quotes and blanks", Utf16LittleEndian(u" [ s ] \r\n key = 'x' \r\n"), "s", "key", "x"},
      {"UTF-16BE", Utf16BigEndian(u"[Tarnwick]\r\n位置=3\r\n"), "Tarnwick", kState, "3"},
      // Windows takes a UTF-8 byte-order mark for bytes of the first line.
      {"UTF-8 mark is part of the first line", "\xEF\xBB\xBF[s]\r\nkey=1\r\n", "s", "key", std::nullopt},
      {"UTF-8 mark before a later section", "\xEF\xBB\xBF; note\r\n[s]\r\nkey=1\r\n", "s", "key", "1"},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(FindProfileValue(c.contents, c.section, c.key), c.expected) << c.name;
  }
}

struct WriteCase {
  const char* name;
  std::string before;
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

TEST(ProfileText, WritesAsWindowsWrites) {
  const WriteCase cases[] = {
      {"new file", "", "Tarnwick", kState, "0", "[Tarnwick]\r\n" + kState + "=0\r\n"},
      {"new key at the end of its section", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "a", "z", "3",
       "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"},
      {"new key in the last section", "[a]\r\nx=1\r\n", "A", "y", "2", "[a]\r\nx=1\r\ny=2\r\n"},
      {"new key after a line without line end", "[a]\r\nx=1", "a", "y", "2", "[a]\r\nx=1\r\ny=2\r\n"},
      {"new section at the end", "; note\r\n[a]\r\nx=1\r\n", "b", "y", "2", "; note\r\n[a]\r\nx=1\r\n[b]\r\ny=2\r\n"},
      {"new section after a line without line end", "[a]\r\nx=1", "b", "y", "2", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n"},
      {"existing key keeps its spelling", "[a]\r\nKey = old \r\nz=9\r\n", "a", "key", "new",
       "[a]\r\nKey=new\r\nz=9\r\n"},
      {"mixed file: CR LF", "[a]\nx=1\r\ny=2\rz=3", "a", "y", "4", "[a]\nx=1\r\ny=4\r\nz=3"},
      {"LF file: changed key", "[a]\nx=1\ny=2\n", "a", "x", "3", "[a]\nx=3\ny=2\n"},
      {"LF file: new section", "; note\n[a]\nx=1", "b", "y", "2", "; note\n[a]\nx=1\n[b]\ny=2\n"},
      {"empty value stays a key", "[a]\r\nx=1\r\n", "a", "x", "", "[a]\r\nx=\r\n"},
      {"other sections untouched", "[b]\r\nx=1\r\n[a]\r\nx=2\r\n", "a", "x", "3", "[b]\r\nx=1\r\n[a]\r\nx=3\r\n"},
      {"CR file: changed key", "[a]\rx=1\ry=2\r", "a", "x", "3", "[a]\rx=3\ry=2\r"},
      {"CR file: new key", "[a]\rx=1\r\r[b]\ry=2\r", "a", "z", "3", "[a]\rx=1\rz=3\r\r[b]\ry=2\r"},
      {"CR file: new key after a line without line end", "[a]\rx=1", "a", "y", "2", "[a]\rx=1\ry=2\r"},
      {"CR file: new section", "[a]\rx=1\r", "Tarnwick", kState, "2", "[a]\rx=1\r[Tarnwick]\r" + kState + "=2\r"},
      {"UTF-16LE: changed key", Utf16LittleEndian(u"[Tarnwick]\r\n宽度=800\r\n位置=0\r\n"), "Tarnwick", kWidth, "900",
       Utf16LittleEndian(u"[Tarnwick]\r\n宽度=900\r\n位置=0\r\n")},
      {"UTF-16LE: foreign lines kept", Utf16LittleEndian(u"[한]\r\n🎮=\xD800x\r\n[Tarnwick]\r\n"), "Tarnwick", "key",
       kSetting, Utf16LittleEndian(u"[한]\r\n🎮=\xD800x\r\n[Tarnwick]\r\nkey=设置\r\n")},
      {"UTF-16LE: new section", Utf16LittleEndian(u"[a]\r\nx=1"), "b", "y", "2",
       Utf16LittleEndian(u"[a]\r\nx=1\r\n[b]\r\ny=2\r\n")},
      {"UTF-16LE: odd last byte kept", Utf16LittleEndian(u"[a]\r\n") + "\x41", "a", "x", "1",
       Utf16LittleEndian(u"[a]\r\nx=1\r\n") + "\x41"},
      {"UTF-16LE with CR line ends", Utf16LittleEndian(u"[a]\rx=1\r"), "a", "x", "2", Utf16LittleEndian(u"[a]\rx=2\r")},
      {"UTF-16BE: new key", Utf16BigEndian(u"[Tarnwick]\r\n位置=0\r\n"), "Tarnwick", kWidth, "800",
       Utf16BigEndian(u"[Tarnwick]\r\n位置=0\r\n宽度=800\r\n")},
      {"UTF-8 mark: the section is new", "\xEF\xBB\xBF[a]\r\nx=1\r\n", "a", "x", "2",
       "\xEF\xBB\xBF[a]\r\nx=1\r\n[a]\r\nx=2\r\n"},
  };
  for (const WriteCase& c : cases) {
    EXPECT_EQ(SetProfileValue(c.before, c.section, c.key, c.value), c.after) << c.name;
  }
}

// A UTF-16 file's units, lone surrogates among them, read as UTF-8 text and
// written back are the same bytes, in either byte order.
TEST(ProfileText, AUtf16FilesTextComesBackUnitForUnit) {
  const std::u16string units = u"[\xD800]\r\n\xDC00k=\xDBFF\U0001F3AE";
  const std::string little = Utf16LittleEndian(units).substr(2);
  const std::string big = Utf16BigEndian(units).substr(2);
  EXPECT_EQ(Utf16BytesOfUtf8(Utf8OfUtf16Bytes(little, false), false), little);
  EXPECT_EQ(Utf16BytesOfUtf8(Utf8OfUtf16Bytes(big, true), true), big);
  EXPECT_EQ(Utf8OfUtf16Bytes(little, false), "[\xED\xA0\x80]\r\n\xED\xB0\x80k=\xED\xAF\xBF\xF0\x9F\x8E\xAE");
}

}  // namespace
}  // namespace tarnwick::profile
