#pragma once

namespace kq::application_pc {

// "minidump.dmp" in the working folder.
extern const char* const crash_report_name;

// Writes the crash report: a text naming what happened (what was thrown, or
// the signal) and a backtrace of the calling thread; no memory contents. An
// old report, read-only or not, is replaced by a new file; a symlink in its
// place is never followed. True when the report was written.
// Async-signal-safe once backtraces have been primed (see prime_backtrace).
bool write_minidump(const char* description);

// Tells standard error what happened, in one line. Async-signal-safe.
void write_crash_notice(const char* description);

// Loads what taking a backtrace needs, so that a crash never has to.
void prime_backtrace();

} // namespace kq::application_pc
