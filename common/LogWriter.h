// The log: time-stamped lines appended to one text file.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

class TCriticalSectionITV;
class DString;

// The four option bytes of a writer.
struct TLogWriterOptions {
  bool noRunMarker = false;    // no "*****" marker before a line
  bool keepPath = false;       // a relative log path stays as given
  bool rotate = false;         // move the log to ".OLD" past the size limit
  bool numberedNames = false;  // try "name-01.ext" ... when the log cannot be opened
};

// Appends lines to one log file. The file is opened, appended, flushed and
// closed for every line, so it is complete whatever happens to the program.
// Any thread may write: whole lines, rotation included, are serialised.
class TLogWriter {
 public:
  // The path is taken as given; a relative one is placed on the first write.
  TLogWriter(const char* logPath, const TLogWriterOptions& options);
  virtual ~TLogWriter();
  TLogWriter(const TLogWriter&) = delete;
  TLogWriter& operator=(const TLogWriter&) = delete;

  // Appends one line. The flag is accepted for callers and not used.
  // Open failures drop the line; a failed rotation throws a const char*.
  void Write(const char* text, int flag = 0);

  void SetEnabled(bool enabled) { m_enabled = enabled; }
  bool IsEnabled() const { return m_enabled; }
  void SetIndent(int32_t level) { m_indent = level; }
  int32_t Indent() const { return m_indent; }

  // The process-wide writer that LogLine writes through (null: none). The
  // process shares ownership with every line being written, so replacing or
  // removing the writer never pulls it from under another thread.
  static void Install(std::shared_ptr<TLogWriter> writer);
  static std::shared_ptr<TLogWriter> Installed();

 private:
  struct Files;

  bool Prepare();
  bool OpenLog();
  bool OpenNumbered();
  void WriteLine(const DString& text);
  void Rotate();

  std::unique_ptr<TCriticalSectionITV> m_section;
  std::atomic<bool> m_enabled{true};
  std::atomic<int32_t> m_indent{0};
  std::unique_ptr<Files> m_files;  // the log file and its two paths
  bool m_prepared = false;
  TLogWriterOptions m_options;
};

// Writes the text through the process-wide writer; nothing happens while none
// is installed. Never throws: a logging failure must not hide the caller's
// own error (container errors are logged just before they are thrown).
void LogLine(const char* text, int flag = 0);

// The current local date and time, "2024-03-05 09:07:31".
DString LogTimestamp();
