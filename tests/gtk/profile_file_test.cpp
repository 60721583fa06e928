// The profile functions on the disk: which paths hold a profile, and how a
// write replaces the file. The expected texts are written as GBK bytes with
// the characters in comments.
#include "platform/linux/settings/profile_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/linux/glib/gbk_text.h"
#include "platform/linux/settings/atomic_replace.h"
#include "text/unicode.h"

namespace tarnwick::gtk {
namespace {

// Each character takes two GBK bytes, given as escapes so that the key's bytes do not depend on
// the encoding the compiler uses for string literals.
const std::string kWidth = "\xBF\xED\xB6\xC8";  // 宽度
const std::string kState = "\xCE\xBB\xD6\xC3";  // 位置

// Every test starts with an empty folder of its own. Tests that loop over cases empty it again
// themselves, because their cases reuse the same file names.
class ProfileFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tarnwick-profile-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  // remove_all deletes a symbolic link itself and does not follow it, so the links that tests make
  // to /tmp or to devices leave their targets alone.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // A file that is missing or cannot be opened reads as an empty string, so a comparison with a
  // text that is not empty also shows that the file exists.
  std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  // Replaces whatever the file held. The stream is a temporary that closes at the end of the
  // statement, so the next line already finds the bytes in the file.
  void Put(const std::filesystem::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
  }

  // Counts the direct entries only, those with a leading dot included, so a temporary file left
  // behind by a write raises the number.
  std::size_t EntriesInFolder() {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()));
  }

  std::filesystem::path folder_;
};

namespace fs = std::filesystem;
// Built from kState during start-up, so it has to stay below kState in this file: within one file
// such constants are initialized in the order they are written.
const std::string kSettings = "[Tarnwick]\r\n" + kState + "=3\r\n";

// The kind of file system object at `path`, not following a link.
fs::file_type KindOf(const fs::path& path) { return fs::symlink_status(path).type(); }

// `make` creates its object at a path where nothing exists yet.
struct ShapeCase {
  const char* name;
  std::function<void(const fs::path& path)> make;
};

// A read must return the fallback and a write must fail without changing what stands at the path.
// The read must also come back at all: opening a FIFO for reading normally waits for a writer, and
// /dev/zero never reaches an end.
TEST_F(ProfileFileOnDisk, WhatIsNoReadableRegularFileReadsAsMissingAndIsNotWritten) {
  const ShapeCase cases[] = {
      {"folder", [](const fs::path& path) { fs::create_directory(path); }},
      {"folder that is not empty",
       [](const fs::path& path) {
         fs::create_directory(path);
         std::ofstream(path / "inside") << "x";
       }},
      {"link to a folder", [](const fs::path& path) { fs::create_directory_symlink("/tmp", path); }},
      {"FIFO", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
      {"socket",
       [](const fs::path& path) {
         // bind creates the socket's entry in the folder, and closing the descriptor does not
         // remove it, so the case is left with a socket file that nobody listens on.
         const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // The address was zeroed and at most all but one byte of sun_path is copied, so the path
         // stays zero-terminated.
         std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
         ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
         ::close(listener);
       }},
      {"endless device", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }},
      {"random device", [](const fs::path& path) { fs::create_symlink("/dev/urandom", path); }},
      {"empty device", [](const fs::path& path) { fs::create_symlink("/dev/null", path); }},
      {"loop of links",
       [](const fs::path& path) {
         // Both links are relative and so resolve within their own folder: trnwk.dll leads to
         // trnwk.dll.other, which leads back to trnwk.dll. Following them never reaches a file.
         fs::create_symlink(path.filename().string() + ".other", path);
         fs::create_symlink(path.filename(), path.string() + ".other");
       }},
  };
  const std::string fallback = "50";
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder_ / "trnwk.dll";
    c.make(path);
    // Taken without following links, so for the link cases this is `symlink`, and the check after
    // the write notices if the link was replaced by a file.
    const fs::file_type kind = KindOf(path);
    // Counted after `make`, since the loop of links puts two entries in the folder where the other
    // cases put one.
    const std::size_t entries = EntriesInFolder();
    const auto size = kind == fs::file_type::regular ? fs::file_size(path) : 0;

    EXPECT_EQ(ReadProfileString(path, "Tarnwick", kState, &fallback, 10240), "50");
    EXPECT_FALSE(WriteProfileString(path, "Tarnwick", kState, "0"));
    EXPECT_EQ(KindOf(path), kind);
    EXPECT_EQ(EntriesInFolder(), entries);
    if (kind == fs::file_type::regular) {
      EXPECT_EQ(fs::file_size(path), size);
    }
    fs::remove_all(folder_);
    fs::create_directory(folder_);
  }
}

// Each case runs twice: without a file, where the refusal must not create one, and over an
// existing file, which must keep its bytes.
TEST_F(ProfileFileOnDisk, LineBreaksInWhatIsWrittenAreRefused) {
  struct Case {
    const char* name;
    std::string section;
    std::string key;
    std::string value;
  };
  // Written as it stands, the first value would end its own line and add a section [Evil] with the
  // key `injected`. A lone CR or LF counts as well, because the profile reader takes either as a
  // line end.
  const Case cases[] = {
      {"CR LF and a section in the value", "Tarnwick", kState, "http://a/b.html\r\n[Evil]\r\ninjected=1"},
      {"LF in the value", "Tarnwick", kState, "a\nb=1"},
      {"CR in the value", "Tarnwick", kState, "a\rb=1"},
      {"line break at the end of the value", "Tarnwick", kState, "3\n"},
      {"LF in the key", "Tarnwick", "a\nb", "1"},
      {"CR in the section", "Tarn\rwick", kState, "1"},
  };
  const fs::path path = folder_ / "trnwk.dll";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(WriteProfileString(path, c.section, c.key, c.value));
    EXPECT_FALSE(fs::exists(path));
    Put(path, kSettings);
    EXPECT_FALSE(WriteProfileString(path, c.section, c.key, c.value));
    EXPECT_EQ(Contents(path), kSettings);
    fs::remove(path);
  }
}

// The write has to replace the file at the end of the links. Renaming a new file onto the link's
// own path would turn the link into a regular file and leave the target with its old text.
TEST_F(ProfileFileOnDisk, WriteThroughALinkChangesItsTarget) {
  struct Case {
    const char* name;
    const char* link;        // relative to the folder
    const char* target;      // what the link holds; nothing for the target's absolute path
    const char* middle;      // what a link "middle" in the folder holds, if there is one
    const char* targetFile;  // the file that ends up holding the profile, relative to the folder
    bool targetExists;
  };
  // A relative target counts from the folder of the link, not from the working directory:
  // sub/trnwk.dll holding ../real/trnwk.ini leads to real/trnwk.ini. The absolute case holds
  // nullptr because the temporary folder's name is known only at run time.
  const Case cases[] = {
      {"absolute link", "trnwk.dll", nullptr, nullptr, "real/trnwk.ini", true},
      {"relative link", "trnwk.dll", "real/trnwk.ini", nullptr, "real/trnwk.ini", true},
      {"link up and down", "sub/trnwk.dll", "../real/trnwk.ini", nullptr, "real/trnwk.ini", true},
      {"link to a link", "trnwk.dll", "middle", "real/trnwk.ini", "real/trnwk.ini", true},
      {"link to no file yet", "trnwk.dll", "real/new.ini", nullptr, "real/new.ini", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(folder_ / "real");
    fs::create_directories(folder_ / "sub");
    const fs::path target = folder_ / c.targetFile;
    if (c.targetExists) Put(target, kSettings);
    const fs::path link = folder_ / c.link;
    const fs::path linkTarget = c.target == nullptr ? target : fs::path(c.target);
    if (c.middle != nullptr) fs::create_symlink(c.middle, folder_ / "middle");
    fs::create_symlink(linkTarget, link);

    ASSERT_TRUE(WriteProfileString(link, "Tarnwick", kWidth, "800"));
    EXPECT_EQ(KindOf(link), fs::file_type::symlink);
    EXPECT_EQ(fs::read_symlink(link), linkTarget);
    // An existing target keeps its state line and gains the width line after it. A target that did
    // not exist starts with a new section header and holds the width line alone.
    EXPECT_EQ(Contents(target), (c.targetExists ? kSettings : "[Tarnwick]\r\n") + kWidth + "=800\r\n");
    EXPECT_EQ(ReadProfileString(link, "Tarnwick", kWidth, nullptr, 10240), "800");
    // The target's folder holds just the profile, so no temporary file stayed beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);
    fs::remove_all(folder_);
    fs::create_directory(folder_);
  }
}

// Replacing a file by a rename needs write permission on the folder, not on the file. The refusal
// therefore has to come from looking at the file itself, and through a link that means the file it
// leads to.
TEST_F(ProfileFileOnDisk, ReadOnlyFileIsNotWritten) {
  const struct {
    const char* name;
    mode_t mode;
    bool throughLink;
  } cases[] = {
      {"read-only for all", 0444, false},
      {"readable by the owner only", 0400, false},
      {"read and execute", 0555, false},
      {"read-only behind a link", 0444, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder_ / "real.ini";
    Put(file, kSettings);
    // The mode is set after the contents are written, as the file could not be opened for writing
    // afterwards. chmod is not subject to the umask, so the mode is exactly the one in the table.
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    fs::path path = file;
    if (c.throughLink) {
      path = folder_ / "trnwk.dll";
      fs::create_symlink(file, path);
    }
    EXPECT_FALSE(WriteProfileString(path, "Tarnwick", kState, "0"));
    EXPECT_EQ(Contents(file), kSettings);
    EXPECT_EQ(ReadProfileString(path, "Tarnwick", kState, nullptr, 10240), "3");
    fs::remove_all(folder_);
    fs::create_directory(folder_);
  }
}

// The mode is read from the descriptor while the file is still empty, so there is no moment at
// which contents could lie under a wider mode than the final one.
TEST_F(ProfileFileOnDisk, TemporaryFileHasItsFinalModeFromItsCreation) {
  const struct {
    mode_t umask;
    // Without a mode the umask decides, as for any new file: 0666 less the bits of 027 gives 0640.
    // A given mode holds whatever the umask is, so 0644 stays 0644 even under 077.
    std::optional<mode_t> mode;
    mode_t expected;
  } cases[] = {
      {022, 0600, 0600}, {022, 0640, 0640}, {077, 0644, 0644}, {0, 0604, 0604}, {027, std::nullopt, 0640},
  };
  // umask can be read only by setting it, so this call fetches the old value for the end of the
  // test.
  const mode_t saved = ::umask(0);
  for (const auto& c : cases) {
    ::umask(c.umask);
    std::string temporary;
    // The caller gets an open descriptor and, in `temporary`, the file's name, and has to close
    // the one and remove the other.
    const int descriptor = CreateTemporaryFileBeside(folder_ / "trnwk.dll", c.mode, temporary);
    ASSERT_GE(descriptor, 0);
    struct stat status {};
    ASSERT_EQ(::fstat(descriptor, &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.expected) << std::oct << c.umask;
    EXPECT_EQ(status.st_size, 0);
    ::close(descriptor);
    fs::remove(temporary);
  }
  ::umask(saved);
}

// A process id that no process has any more.
pid_t EndedProcess() {
  // Waiting for the child matters: until it is reaped, an ended process still occupies its id and
  // would look alive to a check by signal.
  const pid_t child = ::fork();
  // _exit leaves at once, without running the exit handlers or flushing the stream buffers the
  // child inherited from the test program.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// A process that runs until this object goes, as another copy of the
// program does while it writes.
class RunningProcess {
 public:
  // The child also enters this constructor, with pid_ 0, and must not leave it, or a second copy
  // of the test would run on. It sleeps in pause, and _exit catches the case that a signal handler
  // returns.
  RunningProcess() : pid_(::fork()) {
    if (pid_ == 0) {
      ::pause();
      ::_exit(0);
    }
  }
  ~RunningProcess() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  // Two objects with the same id would kill and wait for it twice, the second time perhaps hitting
  // an unrelated process.
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_;
};

// A temporary file's name is the profile's name, `.tmp-`, a process id, `-` and a number. The
// process id tells a leftover from a file that another copy is still writing.
TEST_F(ProfileFileOnDisk, SuccessfulWriteRemovesTemporaryFilesLeftByAKill) {
  const std::string ended = std::to_string(EndedProcess());
  const RunningProcess running;
  const std::string alive = std::to_string(running.pid());
  const std::string own = std::to_string(::getpid());
  const fs::path path = folder_ / "trnwk.dll";
  Put(path, kSettings);
  // The test's own id counts as left over too, although that process is alive.
  const std::string stale[] = {"trnwk.dll.tmp-" + ended + "-0", "trnwk.dll.tmp-" + ended + "-17",
                               "trnwk.dll.tmp-" + own + "-99"};
  // Apart from the first, each name misses the pattern in one way: no number, a number or a
  // process id that is not numeric, another profile's name, another suffix.
  const std::string kept[] = {"trnwk.dll.tmp-" + alive + "-0",  // another copy writing right now
                              "trnwk.dll.tmp-" + ended,
                              "trnwk.dll.tmp-" + ended + "-x",
                              "trnwk.dll.tmp-x-0",
                              "other.dll.tmp-" + ended + "-0",
                              "trnwk.dll.bak"};
  for (const std::string& name : stale) Put(folder_ / name, "[Tarnwick]\r\n");
  for (const std::string& name : kept) Put(folder_ / name, "[Tarnwick]\r\n");
  // The name fits the pattern and its process has ended, but a directory is not a temporary file
  // and must stay.
  fs::create_directory(folder_ / ("trnwk.dll.tmp-" + ended + "-5"));

  // A write that fails removes nothing.
  EXPECT_FALSE(WriteProfileString(path, "Tarnwick", kState, "a\nb"));
  for (const std::string& name : stale) EXPECT_TRUE(fs::exists(folder_ / name)) << name;

  ASSERT_TRUE(WriteProfileString(path, "Tarnwick", kState, "0"));
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(folder_ / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder_ / name)) << name;
  EXPECT_TRUE(fs::is_directory(folder_ / ("trnwk.dll.tmp-" + ended + "-5")));
}

// Another program's section of comment lines, of about `size` bytes in all.
std::string OtherSection(std::size_t size) {
  // Whole comment lines are added while they fit, then a line of semicolons fills the rest. For
  // 8192: 9 bytes of header and 83 lines of 98 make 8143, and 47 semicolons with CR LF add the
  // last 49. A rest of one or two bytes stays unfilled, and size 0 still gives the header.
  std::string filler = "[Other]\r\n";
  const std::string comment = "; kept as it is, whatever its length" + std::string(60, '.') + "\r\n";
  while (filler.size() + comment.size() <= size) filler += comment;
  if (filler.size() + 2 < size) filler += std::string(size - filler.size() - 2, ';') + "\r\n";
  return filler;
}

// The same profile as a UTF-16 file: its byte-order mark, then the text's
// characters as little-endian code units.
std::string AsUtf16(const std::string& gbk) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : Utf16OfCharacters(CharactersOfUtf8(Utf8FromGbk(gbk)))) {
    // The low byte goes first: 宽 is U+5BBD and becomes BD 5B.
    bytes.append({static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)});
  }
  return bytes;
}

TEST_F(ProfileFileOnDisk, ARegularFileOfAnySizeIsReadAndWrittenAsASmallOne) {
  struct SizeCase {
    const char* name;
    // Counts the bytes of the [Other] section in GBK. Our own section comes on top, and UTF-16
    // takes two bytes for each ASCII character.
    std::size_t size;
    bool oursFirst;
    bool utf16;
  };
  const SizeCase cases[] = {
      {"a few bytes", 0, true, false},
      {"one read buffer less a byte", 8191, true, false},
      {"one read buffer", 8192, true, false},
      {"one read buffer and a byte", 8193, false, false},
      {"1 MiB and a byte", (1 << 20) + 1, true, false},
      {"2 MB, the section in its first bytes", 2'000'000, true, false},
      {"2 MB, the section at its end", 2'000'000, false, false},
      {"2 MB of UTF-16", 2'000'000, true, true},
      {"9 MB", 9'000'000, false, false},
  };
  const std::string fallback = "50";
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder_ / "trnwk.dll";
    const std::string other = OtherSection(c.size);
    // Builds the whole expected file around our section, so each comparison also shows that every
    // byte of the other section is unchanged.
    const auto file = [&](const std::string& ours) {
      const std::string gbk = c.oursFirst ? ours + other : other + ours;
      return c.utf16 ? AsUtf16(gbk) : gbk;
    };
    Put(path, file("[Tarnwick]\r\n" + kState + "=3\r\n"));

    EXPECT_EQ(ReadProfileString(path, "Tarnwick", kState, &fallback, 10240), "3");
    EXPECT_EQ(ReadProfileString(path, "Tarnwick", kWidth, &fallback, 10240), "50");
    ASSERT_TRUE(WriteProfileString(path, "Tarnwick", kState, "0"));
    // Compared inside EXPECT_TRUE, which keeps a failure from printing megabytes of text.
    EXPECT_TRUE(Contents(path) == file("[Tarnwick]\r\n" + kState + "=0\r\n"));
    ASSERT_TRUE(WriteProfileString(path, "Tarnwick", kWidth, "800"));
    // A new key joins the end of its section, so where ours comes first it lands before [Other]
    // and not at the end of the file.
    std::string both = "[Tarnwick]\r\n" + kState + "=0\r\n";
    both += kWidth + "=800\r\n";
    EXPECT_TRUE(Contents(path) == file(both));
    EXPECT_EQ(ReadProfileString(path, "Tarnwick", kWidth, &fallback, 10240), "800");
    EXPECT_EQ(EntriesInFolder(), 1u);
    fs::remove(path);
  }
}

// Neither `deeper` nor the file exists, so the first write has to make both, and the second adds
// to the section the first one made.
TEST_F(ProfileFileOnDisk, FirstWriteCreatesFolderFileAndSection) {
  const auto path = folder_ / "deeper" / "trnwk.dll";
  ASSERT_TRUE(WriteProfileString(path, "Tarnwick", kState, "0"));
  ASSERT_TRUE(WriteProfileString(path, "Tarnwick", kWidth, "800"));
  EXPECT_EQ(Contents(path), "[Tarnwick]\r\n" + kState + "=0\r\n" + kWidth + "=800\r\n");
  // Nothing is left beside the file.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(path.parent_path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(ProfileFileOnDisk, ReadGivesValueOrDefault) {
  const auto path = (folder_ / "trnwk.dll").string();
  // The trailing blanks are there to be cut: the default comes back as "50". Without a default a
  // missing key reads as empty.
  const std::string fallback = "50  ";
  EXPECT_EQ(ReadProfileString(path, "Tarnwick", "x", &fallback, 10240), "50");
  EXPECT_EQ(ReadProfileString(path, "Tarnwick", "x", nullptr, 10240), "");
  ASSERT_TRUE(WriteProfileString(path, "Tarnwick", "x", ""));
  // A key with an empty value exists, so the default is not used.
  EXPECT_EQ(ReadProfileString(path, "Tarnwick", "x", &fallback, 10240), "");
  ASSERT_TRUE(WriteProfileString(path, "Tarnwick", "x", std::string(10240, 'a')));
  // One of the 10240 places is held back, as the Windows function does for its closing zero, so
  // 10239 characters remain.
  EXPECT_EQ(ReadProfileString(path, "Tarnwick", "x", nullptr, 10240), std::string(10239, 'a'));
}

// A write puts a new file in the old one's place, so the mode survives only if it is carried over.
TEST_F(ProfileFileOnDisk, WriteKeepsTheFileMode) {
  const auto path = folder_ / "trnwk.dll";
  ASSERT_TRUE(WriteProfileString(path, "s", "a", "1"));
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteProfileString(path, "s", "a", "2"));
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(ProfileFileOnDisk, WriteIntoAFolderThatCannotBeMadeFails) {
  // A regular file stands where the folder should be.
  const auto blocker = folder_ / "blocker";
  std::ofstream(blocker) << "x";
  EXPECT_FALSE(WriteProfileString(blocker / "trnwk.dll", "s", "a", "1"));
  // The failed attempt to make the folder must not touch the file in its way.
  EXPECT_EQ(Contents(blocker), "x");
}

}  // namespace
}  // namespace tarnwick::gtk
