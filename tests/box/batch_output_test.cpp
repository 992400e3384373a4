// A result is put in place in one step whatever was at its path, without
// destroying what the path names: nothing, a file (another name for the old
// file keeps the old text; its mode and owner stay), a link (followed: the
// file it names is replaced, the link stays). A device, FIFO or socket is
// written into as a shell redirection does; a folder, a file that may not be
// written and a name too long are refused and kept. No temporary file is
// left beside it either way, a signal that ends the run included.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "batch/descriptor_stream.h"
#include "batch/output.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// What arrives at `fd` until `size` bytes have come, the far side is closed or
// a generous deadline passes: a terminal hands on a writer's pieces in its
// own time, so one read may hold only the first of them.
std::string ReadBytes(int fd, size_t size) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::string got;
  while (got.size() < size) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    char buf[256];
    const ssize_t n = ::read(fd, buf, std::min(sizeof buf, size - got.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

size_t Entries(const fs::path& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

// "new text\n" written to `path` in two pieces and committed: the failure
// line, empty on success.
std::string WriteNewText(const std::string& path) {
  std::ostringstream unused;
  batch::ResultFile file(path, unused);
  file.Write("new ");
  file.Write("text\n");
  const std::string failure = file.Commit();
  EXPECT_EQ(unused.str(), "");
  return failure;
}

TEST(ResultFile, PutInPlaceOverWhateverIsThere) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& dir, const fs::path& out);
    size_t before, after;  // entries in the folder, the path's own included
    bool link;             // the path is a link, and stays one
    const char* other;     // a file beside that holds `otherText` afterwards, or null
    const char* otherText;
  };
  const Case cases[] = {
      {"nothing", [](const fs::path&, const fs::path&) {}, 0, 1, false, nullptr, nullptr},
      {"a file", [](const fs::path&, const fs::path& out) { Write(out, "old"); }, 1, 1, false,
       nullptr, nullptr},
      {"a file with a second name",
       [](const fs::path& dir, const fs::path& out) {
         Write(out, "old");
         fs::create_hard_link(out, dir / "second");
       },
       2, 2, false, "second", "old"},
      {"a link to a file",
       [](const fs::path& dir, const fs::path& out) {
         Write(dir / "target", "target");
         fs::create_symlink(dir / "target", out);
       },
       2, 2, true, "target", "new text\n"},
      {"a relative link to a link to a file in a folder",
       [](const fs::path& dir, const fs::path& out) {
         fs::create_directory(dir / "sub");
         Write(dir / "sub" / "target", "target");
         fs::create_symlink("target", dir / "sub" / "hop");
         fs::create_symlink("sub/hop", out);
       },
       2, 2, true, "sub/target", "new text\n"},
      {"a dangling link",
       [](const fs::path& dir, const fs::path& out) { fs::create_symlink(dir / "made", out); }, 1,
       2, true, "made", "new text\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    const fs::path out = dir.Path() / "result.csv";
    c.make(dir.Path(), out);
    ASSERT_EQ(Entries(dir.Path()), c.before);
    EXPECT_EQ(WriteNewText(out.string()), "");
    EXPECT_EQ(fs::is_symlink(out), c.link);
    EXPECT_EQ(Read(out), "new text\n");
    EXPECT_EQ(Entries(dir.Path()), c.after);
    if (c.other != nullptr) {
      EXPECT_EQ(Read(dir.Path() / c.other), c.otherText);
      EXPECT_FALSE(fs::is_symlink(dir.Path() / c.other));
    }
  }
}

// The new file takes the old one's permission bits (whatever the umask) and
// owner, also when a link names it.
TEST(ResultFile, ModeAndOwnerOfTheOldFileStay) {
  const bool root = ::geteuid() == 0;
  for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0604)}) {
    for (const bool viaLink : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + (viaLink ? " via a link" : ""));
      testing_support::TempDir dir;
      const fs::path file = dir.Path() / "kept.csv";
      Write(file, "old");
      fs::permissions(file, mode);
      // As root the file is given to another user, who keeps it.
      if (root) {
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
      }
      const fs::path out = viaLink ? dir.Path() / "link" : file;
      if (viaLink) fs::create_symlink(file, out);
      ASSERT_EQ(WriteNewText(out.string()), "");
      struct stat st {};
      ASSERT_EQ(::stat(file.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, static_cast<unsigned>(mode));
      if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
      }
      EXPECT_EQ(Read(file), "new text\n");
    }
  }
}

// What a reader thread gets from a FIFO the result is written into.
TEST(ResultFile, FifoIsWrittenIntoAndStays) {
  testing_support::TempDir dir;
  const fs::path fifo = dir.Path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::string got;
  std::thread reader([&] { got = Read(fifo); });
  EXPECT_EQ(WriteNewText(fifo.string()), "");
  reader.join();
  EXPECT_EQ(got, "new text\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Entries(dir.Path()), 1u);
}

// A pipe named by a link of /proc/self/fd (as /dev/stdout names standard
// output), a link to no path, is written into.
TEST(ResultFile, PipeNamedThroughProcIsWrittenInto) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  EXPECT_EQ(WriteNewText("/proc/self/fd/" + std::to_string(pipeFds[1])), "");
  ::close(pipeFds[1]);
  // Everything written, and then the end of the pipe: no byte more.
  EXPECT_EQ(ReadBytes(pipeFds[0], 64), "new text\n");
  ::close(pipeFds[0]);
}

// A terminal device (a pseudo-terminal's slave in raw mode) gets the bytes
// in order, and a device node made beside is written into and stays the
// same node (that needs root; elsewhere only the terminal is tried).
TEST(ResultFile, DeviceIsWrittenIntoAndStays) {
  int master = -1, slave = -1;
  char name[256] = {};
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  termios raw{};
  ASSERT_EQ(::tcgetattr(slave, &raw), 0);
  ::cfmakeraw(&raw);
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &raw), 0);
  EXPECT_EQ(WriteNewText(name), "");
  EXPECT_EQ(ReadBytes(master, std::string_view("new text\n").size()), "new text\n");
  // Nothing beyond the result came.
  pollfd more{master, POLLIN, 0};
  EXPECT_EQ(::poll(&more, 1, 0), 0);
  EXPECT_TRUE(fs::is_character_file(name));
  ::close(slave);
  ::close(master);

  testing_support::TempDir dir;
  const fs::path node = dir.Path() / "node";
  if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "no device node can be made here: " << std::strerror(errno);
  }
  EXPECT_EQ(WriteNewText(node.string()), "");
  struct stat st {};
  ASSERT_EQ(::stat(node.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(st.st_rdev, makedev(1, 3));
  EXPECT_EQ(Entries(dir.Path()), 1u);
}

// A socket cannot be opened for writing: one line naming it, the socket
// kept.
TEST(ResultFile, SocketIsRefusedAndKept) {
  testing_support::TempDir dir;
  const fs::path sock = dir.Path() / "sock";
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(sock.string().size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, sock.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const std::string failure = WriteNewText(sock.string());
  EXPECT_NE(failure.find(sock.string()), std::string::npos) << failure;
  EXPECT_NE(failure.find(std::strerror(ENXIO)), std::string::npos) << failure;
  EXPECT_TRUE(fs::is_socket(sock));
  EXPECT_EQ(Entries(dir.Path()), 1u);
  ::close(fd);
}

TEST(ResultFile, FolderAtThePathIsRefusedAndKept) {
  testing_support::TempDir dir;
  const fs::path out = dir.Path() / "result.csv";
  fs::create_directory(out);
  Write(out / "inside", "kept");
  std::ostringstream unused;
  // Refused at the start, and also when the folder appears while the result
  // is written.
  {
    batch::ResultFile file(out.string(), unused);
    file.Write("new");
    const std::string failure = file.Commit();
    EXPECT_NE(failure.find(out.string()), std::string::npos) << failure;
  }
  {
    fs::remove_all(out);
    batch::ResultFile file(out.string(), unused);
    EXPECT_TRUE(file.Write("new"));
    fs::create_directory(out);
    Write(out / "inside", "kept");
    const std::string failure = file.Commit();
    EXPECT_NE(failure.find(out.string()), std::string::npos) << failure;
  }
  EXPECT_TRUE(fs::is_directory(out));
  EXPECT_EQ(Read(out / "inside"), "kept");
  EXPECT_EQ(Entries(dir.Path()), 1u);
}

// A file its owner made read-only is not replaced (run as an ordinary user:
// root writes any file).
TEST(ResultFile, FileThatMayNotBeWrittenIsKept) {
  testing_support::TempDir dir;
  const fs::path out = dir.Path() / "read-only.csv";
  Write(out, "old");
  fs::permissions(out, fs::perms(0444));
  fs::permissions(dir.Path(), fs::perms(0777));
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(out.c_str(), 65534, 65534), 0);
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(3);
    const std::string failure = WriteNewText(out.string());
    ::_exit(failure.find(std::strerror(EACCES)) != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read(out), "old");
  EXPECT_EQ(Entries(dir.Path()), 1u);
}

// A name longer than the file system takes is one line; a long name it takes
// is written, though its temporary name would be too long if it kept the
// whole name.
TEST(ResultFile, LongNames) {
  testing_support::TempDir dir;
  const fs::path tooLong = dir.Path() / std::string(300, 'a');
  const std::string failure = WriteNewText(tooLong.string());
  EXPECT_NE(failure.find(std::strerror(ENAMETOOLONG)), std::string::npos) << failure;
  const fs::path longest = dir.Path() / std::string(255, 'b');
  EXPECT_EQ(WriteNewText(longest.string()), "");
  EXPECT_EQ(Read(longest), "new text\n");
  EXPECT_EQ(Entries(dir.Path()), 1u);
}

// A link planted in the temporary file's place is removed, never written
// through.
TEST(ResultFile, LinkAtTheTemporaryNameIsNotFollowed) {
  testing_support::TempDir dir;
  const fs::path out = dir.Path() / "result.csv";
  Write(dir.Path() / "victim", "victim");
  fs::create_symlink(dir.Path() / "victim", batch::BesidePath(out.string()));
  EXPECT_EQ(WriteNewText(out.string()), "");
  EXPECT_EQ(Read(out), "new text\n");
  EXPECT_EQ(Read(dir.Path() / "victim"), "victim");
  EXPECT_EQ(Entries(dir.Path()), 2u);
}

// A result given up before it is committed leaves nothing, and the file
// that was there as it was.
TEST(ResultFile, UncommittedResultLeavesTheOldFile) {
  testing_support::TempDir dir;
  const fs::path out = dir.Path() / "result.csv";
  Write(out, "old");
  std::ostringstream unused;
  {
    batch::ResultFile file(out.string(), unused);
    EXPECT_TRUE(file.Write("half of a"));
  }
  EXPECT_EQ(Read(out), "old");
  EXPECT_EQ(Entries(dir.Path()), 1u);
}

// A signal that ends the process while the result is half written takes
// the temporary file with it and ends the process as it would have; a
// signal the process ignores stays ignored. Each run is a child process.
TEST(ResultFile, SignalRemovesTheTemporaryFile) {
  struct Case {
    int sig;
    bool ignored;
  };
  for (const Case c : {Case{SIGINT, false}, Case{SIGTERM, false}, Case{SIGHUP, false},
                       Case{SIGXFSZ, false}, Case{SIGINT, true}}) {
    SCOPED_TRACE(std::string(strsignal(c.sig)) + (c.ignored ? " ignored" : ""));
    testing_support::TempDir dir;
    const fs::path out = dir.Path() / "result.csv";
    Write(out, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (c.ignored) std::signal(c.sig, SIG_IGN);
      std::ostringstream unused;
      batch::ResultFile file(out.string(), unused);
      file.Write("half of a");
      if (!fs::exists(batch::BesidePath(out.string()))) ::_exit(3);
      ::raise(c.sig);
      file.Write(" result\n");
      ::_exit(file.Commit().empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (c.ignored) {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(Read(out), "half of a result\n");
    } else {
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(WTERMSIG(status), c.sig);
      EXPECT_EQ(Read(out), "old");
    }
    EXPECT_EQ(Entries(dir.Path()), 1u);
  }
  // The handling the signals had before comes back once the result is done.
  struct sigaction after {};
  ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
  EXPECT_EQ(after.sa_handler, SIG_DFL);
}

// Standard output that cannot be written says why.
TEST(ResultFile, StandardOutputFailureSaysWhy) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  {
    batch::DescriptorStream stream(full);
    batch::ResultFile file("-", stream);
    file.Write(std::string(100000, 'x'));
    EXPECT_EQ(file.Commit(),
              "cannot write to standard output: " + std::string(std::strerror(ENOSPC)));
  }
  ::close(full);
}

}  // namespace
