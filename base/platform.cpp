// Console, key wait and files on a POSIX system.
#include "base/platform.h"

#include <fcntl.h>
#include <langinfo.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/code_page.h"

namespace {

constexpr size_t kOutputBufferSize = 1 << 20;

std::string SystemReason(int err) { return std::strerror(err); }

bool WriteAll(int fd, const char* data, size_t size, std::string& error) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = SystemReason(errno);
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A mapped source that another program shortens during the run makes the reading of its lost
// pages raise SIGBUS. That ends the run as a failed read would: the temporary output files are
// removed and the process ends with exit code 2. The handler may only use what is safe in a
// signal handler, so the names it needs are kept in fixed arrays.
constexpr size_t kNameRoom = 4096;
// How much of a file that is not mapped is looked at for a byte 0 (the text test of a source).
constexpr size_t kNulWindow = 64 * 1024;
constexpr size_t kTempSlots = 4;
char gMappedName[kNameRoom];
char gTempNames[kTempSlots][kNameRoom];
volatile sig_atomic_t gTempUsed[kTempSlots];
int gMappings = 0;
struct sigaction gOldBusAction;

void CopyName(char (&to)[kNameRoom], const std::string& name) {
  size_t n = std::min(name.size(), kNameRoom - 1);
  std::memcpy(to, name.data(), n);
  to[n] = '\0';
}

void WriteText(const char* text) {
  ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

void SourceShortened(int) {
  for (size_t i = 0; i < kTempSlots; ++i)
    if (gTempUsed[i]) ::unlink(gTempNames[i]);
  WriteText("quorlix: cannot read ");
  WriteText(gMappedName);
  WriteText(": the file was shortened during the run\n");
  ::_exit(2);
}

// SIGINT, SIGTERM, SIGHUP: the named temporary files go, then the signal ends the process.
void Interrupted(int signal) {
  for (size_t i = 0; i < kTempSlots; ++i)
    if (gTempUsed[i]) ::unlink(gTempNames[i]);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void RememberTempFile(const std::string& name) {
  for (size_t i = 0; i < kTempSlots; ++i) {
    if (gTempUsed[i]) continue;
    CopyName(gTempNames[i], name);
    gTempUsed[i] = 1;
    return;
  }
}

void ForgetTempFile(const std::string& name) {
  for (size_t i = 0; i < kTempSlots; ++i)
    if (gTempUsed[i] && name == gTempNames[i]) gTempUsed[i] = 0;
}

}  // namespace

Console MakeProcessConsole() {
  Console c;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* set = nl_langinfo(CODESET);
    c.Utf8 = set != nullptr && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
  }
  std::setlocale(LC_CTYPE, "C");
  return c;
}

void ConsoleWrite(Console& console, std::string_view cp850) {
  std::string converted;
  std::string_view out = cp850;
  // ASCII is the same in both: only text with other bytes is converted.
  auto ascii = [&] {
    for (char c : cp850)
      if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
  };
  if (console.Utf8 && !ascii()) {
    converted = Cp850ToUtf8(cp850);
    out = converted;
  }
  if (console.Capture) {
    console.Capture->append(out);
    return;
  }
  // Only the run's own thread writes to the console, so the stream needs no lock: a book of many
  // panels writes a dot for each of them in every pass.
#ifdef __GLIBC__
  fwrite_unlocked(out.data(), 1, out.size(), stdout);
#else
  std::fwrite(out.data(), 1, out.size(), stdout);
#endif
}

void ConsoleFlush(Console& console) {
  if (!console.Capture) std::fflush(stdout);
}

void Beep(Console& console) {
  if (console.Capture || !isatty(STDERR_FILENO)) return;
  // The terminal's bell stands in for the tone of 100 Hz and 500 ms.
  static const char bell = '\a';
  ssize_t ignored = ::write(STDERR_FILENO, &bell, 1);
  (void)ignored;
}

void WaitForKey(Console& console) {
  if (console.Capture) return;
  ConsoleFlush(console);
  unsigned char key;
  if (isatty(STDIN_FILENO)) {
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) == 0) {
      termios raw = saved;
      raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      tcsetattr(STDIN_FILENO, TCSANOW, &raw);
      ssize_t ignored = ::read(STDIN_FILENO, &key, 1);
      (void)ignored;
      tcsetattr(STDIN_FILENO, TCSANOW, &saved);
      return;
    }
  }
  ssize_t n;
  do {
    n = ::read(STDIN_FILENO, &key, 1);
  } while (n < 0 && errno == EINTR);
}

namespace {

// The name with its folder resolved: the file itself need not exist.
std::string ResolvedPath(const std::string& name) {
  if (char* full = ::realpath(name.c_str(), nullptr)) {
    std::string resolved(full);
    std::free(full);
    return resolved;
  }
  size_t slash = name.rfind('/');
  std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
  std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  if (char* full = ::realpath(folder.c_str(), nullptr)) {
    std::string resolved(full);
    std::free(full);
    return resolved + "/" + last;
  }
  return name;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return ResolvedPath(a) == ResolvedPath(b);
}

std::string OpenFailure(const std::string& name) {
  int fd = ::open(name.c_str(), O_RDONLY);
  if (fd < 0) return std::strerror(errno);
  struct stat st {};
  bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  ::close(fd);
  return folder ? std::strerror(EISDIR) : std::string();
}

void ErrorLine(std::string_view text) {
  std::fflush(stdout);
  std::string line(text);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

bool FileExists(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FileMissing(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

namespace {

// Reads what an open file holds to its end, at most kLargestReadFile bytes: sized to the file
// where it tells its size, and read on where it grows or tells none (a pipe, a device).
bool ReadAllFrom(int fd, std::vector<unsigned char>& data, std::string& error, bool stopAtNul) {
  data.clear();
  struct stat st {};
  size_t size = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  data.resize(std::min(size, kLargestReadFile) + 1);
  size_t used = 0;
  for (;;) {
    if (used == data.size()) {
      if (used > kLargestReadFile) {
        error = kFileTooLarge;
        data.clear();
        return false;
      }
      data.resize(std::min(data.size() * 2, kLargestReadFile + 1));
    }
    ssize_t n = ::read(fd, data.data() + used, data.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = SystemReason(errno);
      data.clear();
      return false;
    }
    if (n == 0) break;
    size_t before = used;
    used += static_cast<size_t>(n);
    if (stopAtNul && before < kNulWindow &&
        std::memchr(data.data() + before, 0, std::min(used, kNulWindow) - before) != nullptr)
      break;  // no text: the caller refuses it, whatever may follow
  }
  data.resize(used);
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& name, std::vector<unsigned char>& data, std::string& error) {
  data.clear();
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = SystemReason(errno);
    return false;
  }
  bool ok = ReadAllFrom(fd, data, error, false);
  ::close(fd);
  return ok;
}

namespace {

// Memory made for a converted text gives its pages back in parts at the same time before it is
// freed: on one thread, giving back a hundred megabytes of pages takes about as long as the
// threads of the conversion took to fill them.
struct PageRelease {
  uintptr_t Begin;
  size_t PartSize;
};

void ReleasePart(void* release, size_t i) {
  const auto& r = *static_cast<PageRelease*>(release);
  ::madvise(reinterpret_cast<void*>(r.Begin + i * r.PartSize), r.PartSize, MADV_DONTNEED);
}

void ReleaseInParts(const unsigned char* bytes, size_t size) {
  constexpr size_t kPart = size_t{8} << 20;
  const size_t parts = std::min<size_t>(size / kPart, ProcessorCount());
  if (parts < 2) return;
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = (reinterpret_cast<uintptr_t>(bytes) + page - 1) / page * page;
  const auto end = (reinterpret_cast<uintptr_t>(bytes) + size) / page * page;
  PageRelease release{begin, (end - begin) / parts / page * page};
  RunInParallel(parts, ReleasePart, &release);
}

}  // namespace

void FileBytes::clear() {
  if (Mapping) {
    ::munmap(Mapping, MappingSize);
    if (--gMappings == 0) ::sigaction(SIGBUS, &gOldBusAction, nullptr);
  }
  Mapping = nullptr;
  MappingSize = 0;
  Copy.clear();
  Copy.shrink_to_fit();
  if (Made) ReleaseInParts(Made.get(), Size);
  Made.reset();
  Bytes = nullptr;
  Size = 0;
}

bool MapWholeFile(const std::string& name, FileBytes& bytes, std::string& error, bool stopAtNul) {
  bytes.clear();
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = SystemReason(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    auto size = static_cast<size_t>(st.st_size);
    // The pages are mapped at once: the passes read them all anyway.
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (p != MAP_FAILED) {
      ::close(fd);
      CopyName(gMappedName, name);
      if (gMappings++ == 0) {
        struct sigaction action {};
        action.sa_handler = SourceShortened;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &gOldBusAction);
      }
      bytes.Mapping = p;
      bytes.MappingSize = size;
      bytes.Bytes = static_cast<const unsigned char*>(p);
      bytes.Size = size;
      return true;
    }
  }
  // Not mapped (a pipe, a device, an empty file): read from the same opening, so that a pipe's
  // text is read once.
  bool ok = ReadAllFrom(fd, bytes.Copy, error, stopAtNul);
  ::close(fd);
  if (!ok) return false;
  bytes.Bytes = bytes.Copy.data();
  bytes.Size = bytes.Copy.size();
  return true;
}

void ReleaseFilePages(const FileBytes& bytes, size_t from, size_t to) {
  if (!bytes.Mapping || from >= to) return;
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto base = reinterpret_cast<uintptr_t>(bytes.Bytes);
  uintptr_t first = (base + from + page - 1) / page * page;
  uintptr_t last = (base + std::min(to, bytes.Size)) / page * page;
  // The mapping is private and was never written: its pages come from the file again when read.
  if (first < last) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

unsigned ProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<unsigned>(online) : 1;
}

namespace {

struct ParallelJob {
  void (*Job)(void*, size_t);
  void* Context;
  size_t Index;
  pthread_t Thread{};
  bool Started = false;

  static void* Start(void* job) {
    auto* j = static_cast<ParallelJob*>(job);
    j->Job(j->Context, j->Index);
    return nullptr;
  }
};

}  // namespace

void RunInParallel(size_t count, void (*job)(void* context, size_t index), void* context) {
  std::vector<ParallelJob> jobs(count);
  for (size_t i = 1; i < count; ++i) {
    jobs[i] = {job, context, i};
    jobs[i].Started = ::pthread_create(&jobs[i].Thread, nullptr, ParallelJob::Start, &jobs[i]) == 0;
  }
  if (count > 0) job(context, 0);
  for (size_t i = 1; i < count; ++i)
    if (!jobs[i].Started) job(context, i);
  for (size_t i = 1; i < count; ++i)
    if (jobs[i].Started) ::pthread_join(jobs[i].Thread, nullptr);
}

std::vector<std::string> SplitTextLines(const std::vector<unsigned char>& data) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < data.size(); ++i) {
    unsigned char c = data[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The folder a file lives in, as open() takes it.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool OpenOutputFile(OutputFile& file, const std::string& path, std::string& error) {
  file = OutputFile{};
  file.Path = path;
#ifdef O_TMPFILE
  // An unnamed file in the target's folder: if the process is killed, nothing is left.
  int unnamed = ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (unnamed >= 0) {
    file.Fd = unnamed;
    file.Unnamed = true;
    file.Buffer.resize(kOutputBufferSize);
    file.Open = true;
    return true;
  }
#endif
  std::string pattern = path + ".tmp.XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = SystemReason(errno);
    return false;
  }
  // mkstemp creates the file for its owner only; the finished file gets the usual permissions.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  file.Fd = fd;
  file.TempPath = name.data();
  RememberTempFile(file.TempPath);
  file.Buffer.resize(kOutputBufferSize);
  file.Open = true;
  return true;
}

void OpenMemoryOutput(OutputFile& file, std::string* target) {
  file = OutputFile{};
  file.Memory = target;
  file.Open = true;
}

struct BackgroundWriter {
  int Fd = -1;
  std::mutex Lock;
  std::condition_variable Changed;
  OutputBuffer Bytes;  // the full buffer being written, then the one the run fills next
  size_t Size = 0;     // bytes of `Bytes` still to be written; 0 when idle
  bool Stop = false;
  bool Failed = false;  // a write failed: nothing more is written
  std::string FailReason;
  pthread_t Thread{};

  static void* Start(void* writer) {
    static_cast<BackgroundWriter*>(writer)->Run();
    return nullptr;
  }
  void Run() {
    std::unique_lock<std::mutex> lock(Lock);
    for (;;) {
      Changed.wait(lock, [&] { return Size > 0 || Stop; });
      if (Size == 0) return;
      if (!Failed) {
        lock.unlock();
        std::string reason;
        bool ok = WriteAll(Fd, Bytes.data(), Size, reason);
        lock.lock();
        if (!ok) {
          Failed = true;
          FailReason = reason;
        }
      }
      Size = 0;
      Changed.notify_all();
    }
  }

  // Waits until the buffer handed over last has been written.
  void WaitIdle(std::unique_lock<std::mutex>& lock) {
    Changed.wait(lock, [&] { return Size == 0; });
  }
};

void StopBackgroundWriter::operator()(BackgroundWriter* writer) const {
  {
    std::lock_guard<std::mutex> lock(writer->Lock);
    writer->Stop = true;
  }
  writer->Changed.notify_all();
  ::pthread_join(writer->Thread, nullptr);
  delete writer;
}

namespace {

// Waits until the background thread has written what it was handed (its lock held), and takes
// over a failure it met.
void AwaitBackgroundWrite(OutputFile& file, BackgroundWriter& w,
                          std::unique_lock<std::mutex>& lock) {
  w.WaitIdle(lock);
  if (w.Failed && !file.Failed) {
    file.Failed = true;
    file.FailReason = w.FailReason;
  }
}

// Waits for the background thread's last write, and takes over a failure it met.
void FinishBackgroundWrites(OutputFile& file) {
  if (!file.Writer) return;
  std::unique_lock<std::mutex> lock(file.Writer->Lock);
  AwaitBackgroundWrite(file, *file.Writer, lock);
}

// Starts the thread that writes the full buffers of the file. Where the system cannot start
// one, the file is written in place, as every buffer of a small file is.
void StartBackgroundWriter(OutputFile& file) {
  auto* w = new BackgroundWriter;
  w->Fd = file.Fd;
  w->Bytes.resize(file.Buffer.size());
  if (::pthread_create(&w->Thread, nullptr, BackgroundWriter::Start, w) != 0) {
    delete w;
    file.WritesInPlace = true;
    return;
  }
  file.Writer.reset(w);
}

// Writes the buffer out: through the background thread once it runs, else in place. The last
// buffer of a file that never filled one is written in place, so that a small file starts no
// thread.
void FlushOutput(OutputFile& file, bool last) {
  if (file.Used > 0 && !file.Failed && file.Fd >= 0) {
    if (!file.Writer && !last && !file.WritesInPlace) StartBackgroundWriter(file);
    if (!file.Writer) {
      if (!WriteAll(file.Fd, file.Buffer.data(), file.Used, file.FailReason)) file.Failed = true;
    } else {
      BackgroundWriter& w = *file.Writer;
      {
        std::unique_lock<std::mutex> lock(w.Lock);
        AwaitBackgroundWrite(file, w, lock);
        if (!file.Failed) {
          std::swap(file.Buffer, w.Bytes);
          w.Size = file.Used;
        }
      }
      w.Changed.notify_all();
    }
  }
  file.Used = 0;
}

}  // namespace

void FlushOutputBuffer(OutputFile& file) { FlushOutput(file, false); }

void OutputBytesSlowly(OutputFile& file, std::string_view bytes) {
  if (file.Memory) {
    file.Memory->append(bytes);
    return;
  }
  if (file.Buffer.empty()) {  // not opened: byte by byte, as ever
    for (char c : bytes) OutputByte(file, c);
    return;
  }
  while (!bytes.empty()) {
    if (file.Used == file.Buffer.size()) FlushOutputBuffer(file);
    size_t n = std::min(bytes.size(), file.Buffer.size() - file.Used);
    std::memcpy(file.Buffer.data() + file.Used, bytes.data(), n);
    file.Used += n;
    bytes.remove_prefix(n);
  }
}

bool FinishOutputFile(OutputFile& file, std::string& error) {
  if (!file.Open || file.Finished || file.Memory) return true;
  FlushOutput(file, true);
  FinishBackgroundWrites(file);
  file.Writer.reset();
  file.Buffer = {};
  if (file.Failed) {
    error = file.FailReason;
    DiscardOutputFile(file);
    return false;
  }
  file.Finished = true;
  return true;
}

namespace {

// Gives an unnamed file a name of its own beside the target (the system links only to a name
// that is free), to be renamed over the target at once.
bool NameUnnamedFile(OutputFile& file, std::string& error) {
  static unsigned serial = 0;
  const std::string fdPath = "/proc/self/fd/" + std::to_string(file.Fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name =
        file.Path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++serial);
    RememberTempFile(name);
    if (::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      file.TempPath = name;
      return true;
    }
    int failure = errno;
    ForgetTempFile(name);
    if (failure != EEXIST) {
      error = SystemReason(failure);
      return false;
    }
  }
  error = SystemReason(EEXIST);
  return false;
}

}  // namespace

bool PlaceOutputFile(OutputFile& file, std::string& error) {
  if (!file.Open) return true;
  if (file.Memory) {
    file.Open = false;
    return true;
  }
  if (!file.Finished && !FinishOutputFile(file, error)) return false;
  bool ok = !file.Unnamed || NameUnnamedFile(file, error);
  if (::close(file.Fd) != 0 && ok) {
    error = SystemReason(errno);
    ok = false;
  }
  file.Fd = -1;
  if (ok && ::rename(file.TempPath.c_str(), file.Path.c_str()) != 0) {
    error = SystemReason(errno);
    ok = false;
  }
  if (!ok && !file.TempPath.empty()) ::unlink(file.TempPath.c_str());
  ForgetTempFile(file.TempPath);
  file.Open = false;
  return ok;
}

bool CloseOutputFile(OutputFile& file, std::string& error) {
  return FinishOutputFile(file, error) && PlaceOutputFile(file, error);
}

void DiscardOutputFile(OutputFile& file) {
  if (!file.Open) return;
  file.Open = false;
  if (file.Memory) return;
  file.Writer.reset();
  if (file.Fd >= 0) ::close(file.Fd);  // an unnamed file is gone with it
  file.Fd = -1;
  if (!file.TempPath.empty()) {
    ::unlink(file.TempPath.c_str());
    ForgetTempFile(file.TempPath);
  }
  file.Buffer = {};
}

void RemoveTemporaryFilesOnSignals() {
  struct sigaction action {};
  action.sa_handler = Interrupted;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}
