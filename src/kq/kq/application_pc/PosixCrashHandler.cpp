#include "kq/application_pc/PosixCrashHandler.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

#include <cxxabi.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kq/Throwable.h"
#include "kq/application_pc/CrashReport.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/application_pc/LinkOpener.h"
#include "kq/application_pc/PosixProcessSpawner.h"
#include "kq/system_tools/Utf8.h"

extern char** environ;

namespace kq::application_pc {

namespace {

const int fatal_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Read by the signal handlers, so set up before they are installed and never
// freed (a crash during exit must still find them).
std::atomic_flag g_reported = ATOMIC_FLAG_INIT;
char* g_link_arguments[3] = {nullptr, nullptr, nullptr};
std::atomic<bool> g_link_ready{false};
// Besides the kernel, only this refers to the installed alternate stack;
// without it the stack would count as leaked.
void* g_alternate_stack = nullptr;

const char* signal_description(int signal_number)
{
    switch (signal_number) {
    case SIGSEGV:
        return "signal SIGSEGV (invalid memory access)";
    case SIGBUS:
        return "signal SIGBUS (bus error)";
    case SIGILL:
        return "signal SIGILL (illegal instruction)";
    case SIGFPE:
        return "signal SIGFPE (arithmetic error)";
    case SIGABRT:
        return "signal SIGABRT (abort)";
    default:
        return "fatal signal";
    }
}

// A program found on PATH by absolute path: the signal path can only use
// execve, which does not search. Relative PATH entries are skipped so that
// nothing in the working folder is run.
std::string find_program(const char* name)
{
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t begin = 0;
    while (begin <= folders.size()) {
        std::size_t end = folders.find(':', begin);
        if (end == std::string::npos) {
            end = folders.size();
        }
        const std::string folder = folders.substr(begin, end - begin);
        if (!folder.empty() && folder[0] == '/') {
            const std::string candidate = folder + "/" + name;
            struct stat info{};
            if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        begin = end + 1;
    }
    return std::string();
}

void prepare_link(const std::string& folder, bool enabled)
{
    g_link_ready = false;
    PosixProcessSpawner unused;
    const std::string url = LinkOpener(folder, unused, enabled).read_url();
    if (url.empty()) {
        return;
    }
    const std::string program = find_program("xdg-open");
    if (program.empty()) {
        return;
    }
    g_link_arguments[0] = strdup(program.c_str());
    g_link_arguments[1] = strdup(url.c_str());
    g_link_arguments[2] = nullptr;
    g_link_ready = g_link_arguments[0] != nullptr && g_link_arguments[1] != nullptr;
}

pid_t fork_in_handler()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Unlike fork, runs no atfork handlers and takes no library locks.
    return _Fork();
#else
    return fork();
#endif
}

// Async-signal-safe.
void start_link_opener()
{
    if (!g_link_ready) {
        return;
    }
    const pid_t child = fork_in_handler();
    if (child == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(g_link_arguments[0], g_link_arguments, environ);
        _exit(127);
    }
}

void restore_default(int signal_number)
{
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

void on_fatal_signal(int signal_number)
{
    if (!g_reported.test_and_set()) {
        write_minidump(signal_description(signal_number));
        write_crash_notice(signal_description(signal_number));
        start_link_opener();
    }
    // The handler was reset on entry and the signal stays blocked until we
    // return: a fault then recurs with the default action, a sent or raised
    // signal is delivered again and ends the process.
    raise(signal_number);
}

std::string type_name(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    return name;
}

// Inside a handler: the type that was thrown, not the one caught (the engine's
// exception types are not polymorphic).
std::string thrown_type()
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type != nullptr ? type_name(*type) : std::string("of unknown type");
}

std::string describe_current_exception()
{
    const std::exception_ptr current = std::current_exception();
    if (!current) {
        return "terminate called without an active exception";
    }
    try {
        std::rethrow_exception(current);
    } catch (const Throwable& failure) {
        return "unhandled exception " + thrown_type() + ": " + failure.message().format();
    } catch (const std::exception& failure) {
        return "unhandled exception " + thrown_type() + ": " + failure.what();
    } catch (...) {
        return "unhandled exception " + thrown_type();
    }
}

bool on_main_thread()
{
    return gettid() == getpid();
}

[[noreturn]] void on_terminate()
{
    // An escape from a worker thread ends the process without a report.
    if (on_main_thread() && !g_reported.test_and_set()) {
        std::string description;
        try {
            description = describe_current_exception();
        } catch (...) {
            description = "unhandled exception";
        }
        write_minidump(description.c_str());
        write_crash_notice(description.c_str());
        start_link_opener();
    }
    restore_default(SIGABRT);
    std::abort();
}

void install_alternate_stack()
{
    // Installed once: it stays in use for the rest of the process.
    if (g_alternate_stack != nullptr) {
        return;
    }
    // A stack overflow leaves no room for the handler on the thread's own stack.
    const std::size_t size = 64 * 1024 + SIGSTKSZ;
    stack_t stack{};
    stack.ss_sp = std::malloc(size);
    if (stack.ss_sp == nullptr) {
        return;
    }
    stack.ss_size = size;
    if (sigaltstack(&stack, nullptr) != 0) {
        std::free(stack.ss_sp);
        return;
    }
    g_alternate_stack = stack.ss_sp;
}

} // namespace

PosixCrashHandler::PosixCrashHandler()
    : PosixCrashHandler(system_tools::to_utf8(file_system_pc::executable_folder()), LinkOpener::link_enabled())
{
}

PosixCrashHandler::PosixCrashHandler(const std::string& link_folder, bool link_enabled)
    : m_link_folder(link_folder)
    , m_link_enabled(link_enabled)
{
}

void PosixCrashHandler::install()
{
    prime_backtrace();
    prepare_link(m_link_folder, m_link_enabled);
    install_alternate_stack();

    struct sigaction action{};
    action.sa_handler = on_fatal_signal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal_number : fatal_signals) {
        sigaddset(&action.sa_mask, signal_number);
    }
    for (int signal_number : fatal_signals) {
        sigaction(signal_number, &action, nullptr);
    }
    std::set_terminate(on_terminate);
}

} // namespace kq::application_pc
