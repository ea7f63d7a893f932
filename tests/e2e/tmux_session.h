#pragma once
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

// A detached tmux server of the test's own, with one pane of the given
// size running a command; the test types at it and reads the pane.
class TTmuxSession {
public:
    static bool Available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

    TTmuxSession(const std::string& command, int width = 80, int height = 25)
        : socket("vornel-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)) {
        Run("new-session -d -s t -x " + std::to_string(width) + " -y " + std::to_string(height) + " " +
            Quote(command));
        Run("set-option -t t remain-on-exit on");
    }
    ~TTmuxSession() { Run("kill-server"); }

    void Keys(const std::string& keys) { Run("send-keys -t t " + keys); }
    // Lets the program take what was typed before the next keys, as a
    // person's pause would: an Esc followed at once by another key's
    // sequence reads as one Alt key.
    static void Pause(int ms = 150) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    std::string Capture() { return Output("capture-pane -p -t t"); }
    // A value tmux keeps of the pane, such as "#{pane_pid}".
    std::string PaneValue(const std::string& format) { return Output("display-message -p -t t " + Quote(format)); }
    bool Dead() { return Output("display-message -p -t t '#{pane_dead}'").find('1') == 0; }
    int ExitStatus() {
        std::string s = Output("display-message -p -t t '#{pane_dead_status}'");
        return s.empty() ? -1 : std::atoi(s.c_str());
    }
    // Waits up to the given time for the pane to show text.
    bool WaitFor(const std::string& text, int ms = 5000) {
        for (int waited = 0; waited < ms; waited += 50) {
            if (Capture().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Closes the About box, then the note that there is no configuration
    // file yet; true once the status line shows.
    bool PastTheStart() {
        if (!WaitFor("A quick and easy digitizing program")) return false;
        Keys("Space");
        if (!WaitFor("The program has not been configured for your")) return false;
        Keys("Enter");
        return WaitFor("F9 Coords on/off");
    }
    bool WaitDead(int ms = 5000) {
        for (int waited = 0; waited < ms; waited += 50) {
            if (Dead()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    static std::string Quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }

private:
    void Run(const std::string& args) {
        std::string cmd = "LANG=C.UTF-8 tmux -u -L " + socket + " " + args + " >/dev/null 2>&1";
        int ignored = std::system(cmd.c_str());
        (void)ignored;
    }
    std::string Output(const std::string& args) {
        std::string cmd = "LANG=C.UTF-8 tmux -u -L " + socket + " " + args + " 2>/dev/null";
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
            pclose(p);
        }
        return out;
    }
    std::string socket;
    static inline int counter = 0;
};
