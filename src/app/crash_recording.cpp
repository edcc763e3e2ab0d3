/*
 * Saves a text to a file when a fatal signal arrives, then lets that signal end the process. The
 * constructor publishes the object through a file-wide pointer and installs one handler, keeping
 * the earlier actions; the handler reaches Write through that pointer, and the destructor restores
 * those actions.
 */
#include "app/crash_recording.hpp"

#include <array>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace app {

namespace {

constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
const CrashRecording* active = nullptr;
std::array<struct sigaction, kCrashSignals.size()> previous{};

void Say(const char* text) {
    ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

extern "C" void OnCrash(int signal) {
    // A handler that hangs (the allocator's lock held by the crashed code) is ended by the
    // alarm's default action.
    ::alarm(5);
    if (const CrashRecording* recording = active) {
        // Cleared before writing, so a different crash signal raised inside Write skips the
        // recording and goes on to the default action.
        active = nullptr;
        recording->Write(signal);
    }
    // The handler's own signal is blocked while it runs, so the raise takes effect on return, now
    // with the default action.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

CrashRecording::CrashRecording(std::filesystem::path file, std::function<std::string()> text)
    : file_(file.string()), text_(std::move(text)) {
    active = this;
    struct sigaction action {};
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
        sigaction(kCrashSignals[i], &action, &previous[i]);
}

CrashRecording::~CrashRecording() {
    if (active == this) active = nullptr;
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
        sigaction(kCrashSignals[i], &previous[i], nullptr);
}

void CrashRecording::Write(int signal) const {
    const std::string text = text_ ? text_() : std::string();
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        Say("match3: crashed; the recording that reproduces it could not be written to ");
        Say(file_.c_str());
        Say("\n");
        return;
    }
    std::size_t done = 0;
    // One write may take only part of the text, so the loop continues from `done`.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    Say(signal == SIGABRT ? "match3: aborted" : "match3: crashed");
    Say("; the recording that reproduces it: ");
    Say(file_.c_str());
    Say("\n");
}

}  // namespace app
