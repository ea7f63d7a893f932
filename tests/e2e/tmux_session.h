#pragma once
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

// A detached tmux server of the test's own, with one pane of the given
// size running a command; the test types at it and reads the pane.
class TTmuxSession {
public:
    static bool Available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

    TTmuxSession(const std::string& command, int width = 80, int height = 25)
        : socket("vornel-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)) {
        Run("new-session -d -s t -x " + std::to_string(width) + " -y " + std::to_string(height) + " " + Quote(command));
        Run("set-option -t t remain-on-exit on");
        pid = std::atoi(PaneValue("#{pane_pid}").c_str());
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
    // Closes the pane as closing a terminal window does: the program's
    // terminal is hung up.
    void CloseTerminal() { Run("kill-pane -t t"); }
    bool Dead() { return Output("display-message -p -t t '#{pane_dead}'").find('1') == 0; }
    // The exit status of the pane's program, or -1 when it did not exit
    // (it is still running, or a signal ended it). Tmux calls the pane dead
    // once its terminal closes, and learns the status only when it reaps
    // the process - which tmux 3.3 sometimes fails to do, leaving it a
    // zombie: the kernel then still holds its status.
    int ExitStatus(int ms = 5000) {
        for (int waited = 0;; waited += 50) {
            std::string s = Output("display-message -p -t t '#{pane_dead_status}'");
            while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
            if (!s.empty()) return std::atoi(s.c_str());
            int status = 0;
            if (ZombieStatus(status)) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            if (waited >= ms) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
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
    // Setup > Advanced Setup > Comm Settings, COM2 chosen and confirmed:
    // false when a step's screen does not come.
    bool ChooseCom2() {
        Keys("M-s");
        if (!WaitFor("Advanced Setup")) return false;
        Keys("a");
        if (!WaitFor("Comm Settings...")) return false;
        Keys("c");
        if (!WaitFor("Set parameters to match those of your digitizer.")) return false;
        Keys("Down");
        Pause();
        Keys("M-p");
        Pause();
        Keys("Down");
        if (!WaitFor("(•) COM2")) return false;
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
    // The wait status of the pane's process while it is an unreaped zombie
    // (the 52nd field of its stat line, counted from the state, the 3rd).
    bool ZombieStatus(int& status) const {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (pid <= 0 || !std::getline(in, line)) return false;
        size_t name = line.rfind(')');
        if (name == std::string::npos) return false;
        std::istringstream fields(line.substr(name + 1));
        std::string field;
        for (int k = 3; k <= 52 && fields >> field; ++k) {
            if (k == 3 && field != "Z") return false;
            if (k == 52) {
                status = std::atoi(field.c_str());
                return true;
            }
        }
        return false;
    }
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
    int pid = -1;  // the pane's first process
    static inline int counter = 0;
};
