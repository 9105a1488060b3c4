#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace script {

// A file a run writes as it goes (the transcript, the recording), never waiting on its reader:
// what a pipe or FIFO does not take at once is queued and written when it can be. A file that
// cannot be written, a reader that went away or one that stopped reading is a failure, said at
// once on standard error; nothing more is written then, and failed() tells the exit status.
class OutputFile {
 public:
  // `what` names the file in the report ("transcript", "recording").
  explicit OutputFile(std::string what) : what_(std::move(what)) {}
  OutputFile(const OutputFile&) = delete;
  ~OutputFile();

  // A file (appended to, or emptied first), or "-" for standard output. A FIFO nobody reads is
  // refused instead of waited for. False (with the reason in error()) when it cannot be opened.
  bool open(const std::string& path, bool append);
  bool is_open() const { return fd_ >= 0; }
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  // Where the failure is reported (standard error unless a test says otherwise).
  void report_to(std::FILE* err) { err_ = err; }
  // Called when bytes stay queued, so the owner can try again later (flush()).
  std::function<void()> on_backlog;

  void write(std::string_view bytes);
  // Writes what the reader takes now, without waiting.
  void flush();
  bool pending() const { return !queue_.empty(); }
  // Writes everything queued, waiting while the reader takes it; a reader that takes nothing
  // for `stall_ms` has stopped, and that is a failure.
  void drain(int stall_ms = 2000);

  // More than this waiting for a reader is a reader that has stopped.
  static constexpr std::size_t kMaxQueued = std::size_t{8} << 20;

 private:
  void fail(const std::string& why);
  std::string what_, path_;
  int fd_ = -1;
  bool owned_ = false;
  bool regular_ = true;
  bool failed_ = false;
  std::string error_;
  std::string queue_;
  std::FILE* err_ = stderr;
};

}  // namespace script
