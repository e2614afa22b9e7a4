// The only code that talks to the operating system: the console, the beep, the
// key wait of an error stop, reading input files and writing output files.
// Output files are written to a temporary file beside the target (unnamed where the
// system offers it, so that nothing is left when the process is killed) and put in
// place only when the whole run has ended, so an error stop never leaves half a file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// Where console lines go. With `Capture` set (tests, fuzzing) the bytes are appended there and
/// the beep and the key wait do nothing; otherwise they go to standard output.
struct Console {
  std::string* Capture = nullptr;
  /// Console text is code page 850; when the terminal's character set is UTF-8 it is converted.
  bool Utf8 = false;
};

/// Sets up the real console: decides from the locale whether text is converted to UTF-8.
Console MakeProcessConsole();
/// Writes code page 850 text as it stands (no line end added).
void ConsoleWrite(Console& console, std::string_view cp850);
/// Makes everything written so far visible.
void ConsoleFlush(Console& console);
/// The beep of an error stop: the BEL character on stderr, only when stderr is a terminal.
void Beep(Console& console);
/// Waits for one key: a single key on a terminal, else one byte of standard input; end of input
/// ends the wait at once.
void WaitForKey(Console& console);

/// True when there is a file of that name that is no folder. It is not opened: a pipe is read
/// once, by the reading itself, and a file that cannot be read is told by its reading.
bool FileExists(const std::string& name);
/// True when no file of that name exists (as against one that cannot be read).
bool FileMissing(const std::string& name);
/// The most that is read of a file that cannot be mapped (a pipe, a device).
constexpr size_t kLargestReadFile = size_t{2} << 30;
/// The reason of a failed reading beyond that size.
inline constexpr std::string_view kFileTooLarge = "file too large";
/// Whether two names stand for the same file: the same device and inode where both exist, else
/// the same path once the folders are resolved (links, "." and "..").
bool SameFile(const std::string& a, const std::string& b);
/// Why the file cannot be opened for reading, in the system's words ("Is a directory" for a
/// folder); empty when it can.
std::string OpenFailure(const std::string& name);
/// One line on standard error as it stands (a line end is added).
void ErrorLine(std::string_view text);
/// Reads the whole file, opened once; false (with `error` set to the system's reason, or to
/// kFileTooLarge) when that fails.
bool ReadWholeFile(const std::string& name, std::vector<unsigned char>& data, std::string& error);
/// The bytes of a whole file, read-only: the file mapped into memory, or a copy held in memory
/// (where the file cannot be mapped, for bytes given with `assign`, and for a converted text
/// taken over with `adopt`). It offers the vector operations its readers use. A mapped file must
/// not be cut short while it is in use.
struct FileBytes {
  FileBytes() = default;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes() { clear(); }

  const unsigned char* data() const { return Bytes; }
  size_t size() const { return Size; }
  bool empty() const { return Size == 0; }
  unsigned char operator[](size_t i) const { return Bytes[i]; }
  const unsigned char* begin() const { return Bytes; }
  const unsigned char* end() const { return Bytes + Size; }
  template <class Iterator>
  void assign(Iterator first, Iterator last) {
    clear();
    Copy.assign(first, last);
    Bytes = Copy.data();
    Size = Copy.size();
  }
  /// Takes over `size` bytes made in memory (a converted copy of the file's text) in place of
  /// what it held.
  void adopt(std::unique_ptr<unsigned char[]> bytes, size_t size) {
    clear();
    Made = std::move(bytes);
    Bytes = Made.get();
    Size = size;
  }
  /// Releases the bytes (unmaps the file).
  void clear();
  void shrink_to_fit() {}

  std::vector<unsigned char> Copy;        // the bytes when they are not mapped
  std::unique_ptr<unsigned char[]> Made;  // the bytes taken over by `adopt`
  void* Mapping = nullptr;
  size_t MappingSize = 0;
  const unsigned char* Bytes = nullptr;
  size_t Size = 0;
};

/// Maps the whole file, or reads it where it cannot be mapped (an empty file, a device); false
/// (with `error` set to the system's reason) when neither works.
/// With `stopAtNul`, the reading of a file that is not mapped ends at a byte 0 in its first 64 KiB
/// (such a file is no text, and a device may never end).
bool MapWholeFile(const std::string& name, FileBytes& bytes, std::string& error,
                  bool stopAtNul = false);
/// Gives the pages that lie wholly within bytes [from, to) of a mapped file back to the system,
/// once they have been read for the last time (a later read would bring them in again). Bytes
/// held in memory stay as they are.
void ReleaseFilePages(const FileBytes& bytes, size_t from, size_t to);
/// The number of processors the program may run on, at least 1.
unsigned ProcessorCount();
/// Runs `job(context, i)` for every i below `count` at the same time: the calling thread runs
/// job 0 and each other job gets a thread of its own; returns when all have ended. A job that
/// gets no thread from the system runs on the calling thread after job 0.
void RunInParallel(size_t count, void (*job)(void* context, size_t index), void* context);
/// RunInParallel for a callable: `job(i)` for every i below `count`.
template <class Job>
void RunInParallel(size_t count, Job& job) {
  RunInParallel(
      count, [](void* context, size_t i) { (*static_cast<Job*>(context))(i); }, &job);
}
/// Splits a text file's bytes into lines; CR LF, LF and CR all end a line.
std::vector<std::string> SplitTextLines(const std::vector<unsigned char>& data);

/// Leaves the elements it makes uninitialised. An output buffer is always written before it is
/// read, and filling each file's megabyte with zeros (touching every page of it) would cost a
/// short book more than its text does.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
};
/// The bytes of an output buffer.
using OutputBuffer = std::vector<char, UninitializedAllocator<char>>;

/// The thread that writes the full buffers of a file while the run fills the next one.
struct BackgroundWriter;
/// Waits for the thread's last write and ends it.
struct StopBackgroundWriter {
  void operator()(BackgroundWriter* writer) const;
};

/// A generated file, written strictly in sequence through one fixed buffer. The same writer can
/// point at a string (`Memory`), so tests read the bytes with no file at all. Once the buffer has
/// filled up, a background thread writes each full buffer while the run fills a second one.
struct OutputFile {
  std::string* Memory = nullptr;  // in-memory target, when set
  int Fd = -1;
  std::string Path;      // the target name
  std::string TempPath;  // the temporary file beside it
  OutputBuffer Buffer;
  size_t Used = 0;
  bool Open = false;
  bool Failed = false;     // a write failed; reported when the file is closed
  std::string FailReason;  // the system's reason for the failure
  std::unique_ptr<BackgroundWriter, StopBackgroundWriter> Writer;  // from the first full buffer
  bool WritesInPlace = false;  // no thread could be started: every buffer is written in place
  /// The temporary file has no name (Linux's O_TMPFILE): it is given its name only when it is
  /// put in place, and it vanishes with the process otherwise.
  bool Unnamed = false;
  bool Finished = false;  // written and complete; waits to be put in place
};

/// Creates the temporary file for `path`. False with `error` set when that is not possible.
bool OpenOutputFile(OutputFile& file, const std::string& path, std::string& error);
/// Points the writer at a string instead of a file.
void OpenMemoryOutput(OutputFile& file, std::string* target);
/// Writes the buffer out (called when it is full).
void FlushOutputBuffer(OutputFile& file);
/// Appends one byte.
inline void OutputByte(OutputFile& file, char c) {
  if (file.Memory) {
    file.Memory->push_back(c);
    return;
  }
  if (file.Used == file.Buffer.size()) FlushOutputBuffer(file);
  file.Buffer[file.Used++] = c;
}
/// Appends bytes that do not fit the buffer, or to a string.
void OutputBytesSlowly(OutputFile& file, std::string_view bytes);
/// Appends bytes. An empty view may have no bytes to point at (a default `std::string_view`, an
/// empty tag), and copying from a null pointer is undefined even for no length, so nothing is
/// copied for it.
inline void OutputBytes(OutputFile& file, std::string_view bytes) {
  if (bytes.empty()) return;
  if (!file.Memory && bytes.size() <= file.Buffer.size() - file.Used) {
    std::memcpy(file.Buffer.data() + file.Used, bytes.data(), bytes.size());
    file.Used += bytes.size();
    return;
  }
  OutputBytesSlowly(file, bytes);
}
/// The most that `ReserveOutput` gives room for at once.
constexpr size_t kLargestReserve = size_t{1} << 20;
/// Room for up to `n` bytes written straight into the buffer (flushed first when too full), or
/// nullptr for more than `kLargestReserve` or the buffer holds. For a string target the buffer
/// holds just these bytes, which go to the string. The bytes written count once `CommitOutput`
/// is given the end of what was written.
[[gnu::always_inline]] inline char* ReserveOutput(OutputFile& file, size_t n) {
  if (n > kLargestReserve) return nullptr;
  if (file.Memory) {
    if (file.Buffer.size() < n) file.Buffer.resize(std::max(n, size_t{4096}));
    return file.Buffer.data();
  }
  if (n > file.Buffer.size()) return nullptr;
  if (n > file.Buffer.size() - file.Used) FlushOutputBuffer(file);
  return file.Buffer.data() + file.Used;
}
[[gnu::always_inline]] inline void CommitOutput(OutputFile& file, const char* end) {
  auto used = static_cast<size_t>(end - file.Buffer.data());
  if (file.Memory)
    file.Memory->append(file.Buffer.data(), used);
  else
    file.Used = used;
}
/// Completes the file's bytes: the last buffer written and every write checked. False with `error`
/// set when a write failed (the temporary file is then removed). The file is not in place yet.
bool FinishOutputFile(OutputFile& file, std::string& error);
/// Puts a finished file in place of its target (replacing an older file of that name). False with
/// `error` set when that failed (the temporary file is then removed).
bool PlaceOutputFile(OutputFile& file, std::string& error);
/// FinishOutputFile and PlaceOutputFile in one.
bool CloseOutputFile(OutputFile& file, std::string& error);
/// From now on SIGINT, SIGTERM and SIGHUP remove the named temporary files before the process
/// ends (the command line's run; unnamed ones go with the process anyway).
void RemoveTemporaryFilesOnSignals();
/// Drops an unfinished file: the temporary file is removed and an older target stays untouched.
void DiscardOutputFile(OutputFile& file);
