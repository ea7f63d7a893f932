#pragma once
// Configuration files on the disk, loaded and saved with the program's
// message boxes on a headless desktop.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "config_fixtures.h"
#include "support/support.h"
#include "settings/config_file.h"
#include "settings/settings.h"
#include "support/ordinary_user.h"
#include "ui/ui_fixture.h"

namespace fs = std::filesystem;

// The words inside a box's frame as one line, so that a message is found
// wherever the box wrapped it: its folder's name, and so its length,
// changes from run to run.
inline std::string BoxWords(const std::string& screen) {
    const std::string frame = "\u2551";
    std::string words, line;
    std::istringstream rows(screen);
    while (std::getline(rows, line)) {
        size_t first = line.find(frame), last = line.rfind(frame);
        if (first == std::string::npos || first == last) continue;
        std::istringstream inside(line.substr(first + frame.size(), last - first - frame.size()));
        for (std::string word; inside >> word;) words += (words.empty() ? "" : " ") + word;
    }
    return words;
}

class ConfigFilesTest : public UiTest {
protected:
    ConfigFilesTest() {
        ResetSettingsState();
        fs::remove_all(dir);
        fs::create_directories(dir / "prog");
        cwd = fs::current_path();
        fs::current_path(dir);
        ConfigFileName = "VORNEL.DEF";
        ProgramDirConfigName = (dir / "prog" / "VORNEL.DEF").string();
    }
    ~ConfigFilesTest() override {
        fs::current_path(cwd);
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
        ConfigFileName.clear();
        ProgramDirConfigName.clear();
        ResetSettingsState();
    }

    static void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    static std::string Read(const fs::path& p) { return ReadWholeFile(p); }
    // The names in the test's folder, sorted.
    std::vector<std::string> Names() const { return FilesIn(dir); }
    // Queues a look at the next box and Enter to close it; the box's rows
    // come back in the string given.
    void ExpectBox(std::string& shown) {
        driver.Then([&] { shown = Rows(0, 24); }).Key(kbEnter);
    }

    // Runs fn as a user whom the file permissions bind (support/ordinary_user.h).
    static std::string AsOrdinaryUser(const std::function<std::string()>& fn) {
        return ordinary_user::AsOrdinaryUser(fn);
    }
    // Gives the test's folder and a file in it to the user AsOrdinaryUser runs as.
    void HandToOrdinaryUser(const fs::path& file) {
        if (!ordinary_user::HandToOrdinaryUser({dir, file})) ADD_FAILURE() << "cannot give the files to nobody";
    }

    fs::path cwd;
    fs::path dir = fs::temp_directory_path() / ("vornel-config-" + std::to_string(::getpid()));
};

// Lets writes to files grow only to the given size, as a full disk would.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }

private:
    rlimit saved{};
    void (*previous)(int) = SIG_DFL;
};
