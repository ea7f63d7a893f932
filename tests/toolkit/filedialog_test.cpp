/*
 * Checks the file dialog against a real temporary directory: its layout, the sorted and filtered
 * list, the name line, the info pane and the ways it ends. Most cases build a dialog with Open(),
 * queue keys or clicks on the driver, and then call Run(), which plays them and returns the ending
 * command. Steps in between look at the dialog while it is still running. ReadFileEntries,
 * EntryRow, PathRow and ValidFileName are also called directly with tables of cases.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include "support/support.h"
#include "toolkit/button.h"
#include "toolkit/desktop.h"
#include "toolkit/filedialog.h"
#include "toolkit/modal.h"
#include "toolkit/program.h"
#include "toolkit/scrollbar.h"

namespace {
// 2024-01-02 15:04:00 UTC.
constexpr int64_t fileTime = 1704207840;

// A temporary directory with a few files and directories, the time zone
// held at UTC so dates read the same everywhere, and an application.
class FileDialogTest : public HeadlessTest {
protected:
    FileDialogTest() {
        // mkdtemp writes the final name over the X letters, so this has to be a writable array and
        // not a pointer to a literal.
        char name[] = "/tmp/fdlgtestXXXXXX";
        char* made = mkdtemp(name);
        EXPECT_NE(made, nullptr);
        // The path is resolved because the dialog's directory is compared with it as text, and a
        // symbolic link in it would make the two differ. The slash at the end lets names be
        // appended directly.
        root = std::filesystem::canonical(made).string() + "/";
        const char* tz = getenv("TZ");
        // The value is copied before setenv, which may change the memory that getenv pointed to.
        // hadTz tells a variable that was not set from one that was set but empty.
        if (tz) savedTz = tz;
        hadTz = tz != nullptr;
        setenv("TZ", "UTC0", 1);
        tzset();
        for (const char* f : {"b.txt", "a.txt", "c.txt", "d.dat", "notes.DOC", "README", "site.def", ".hidden"})
            File(f, std::string(std::string(f) == "a.txt" ? 5 : 3, 'x'));
        for (const char* d : {"sub", "Alpha", ".config"}) std::filesystem::create_directory(root + d);
        File("sub/inner.txt", "");
        app.InitApplication();
    }
    ~FileDialogTest() override {
        // With an error code remove_all reports a failure there instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        if (hadTz) setenv("TZ", savedTz.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    void File(const std::string& name, const std::string& bytes) {
        // The stream is a temporary and is closed at the end of this statement. The write is
        // therefore finished before the time is set below and cannot change it again.
        std::ofstream(root + name) << bytes;
        timespec times[2] = {{fileTime, 0}, {fileTime, 0}};
        utimensat(AT_FDCWD, (root + name).c_str(), times, 0);
    }
    std::unique_ptr<TFileDialog> Open(const std::string& wild = "*.*", uint16_t options = fdOkButton) {
        return std::make_unique<TFileDialog>(root + wild, "Open a file", "~N~ame", options, 3);
    }
    // Directories come back without the slash that the drawn list adds to them.
    std::vector<std::string> ListNames(const TFileDialog& d) const {
        std::vector<std::string> names;
        for (const TSearchRec& r : d.fileList->Entries()) names.push_back(r.name);
        return names;
    }
    std::string Picture(const TView* v) const {
        // Reads the screen at the view's place, so the view must be on the desktop and flushed
        // before the call.
        TPoint g = v->MakeGlobal({0, 0});
        return Region(g.x, g.y, v->size.x, v->size.y);
    }
    // A step that clicks (or double-clicks) a cell of the file list.
    void ClickItem(const TFileDialog& d, int column, int row, bool doubleClick) {
        // The place is worked out when the step runs, since the dialog is not yet on the desktop
        // when the step is queued. The numbers are captured by value because they are gone by
        // then; the dialog is captured by reference and must outlive the script.
        driver.Then([&d, this, column, row, doubleClick] {
            // The list is 31 cells wide, so a column takes 31 / 2 + 1 = 16 cells with its divider.
            // Column 0 is clicked at x = 2 and column 1 at x = 18.
            TPoint at = d.fileList->MakeGlobal({column * (d.fileList->size.x / 2 + 1) + 2, row});
            driver.QueueMouse(evMouseDown, at, mbLeftButton, doubleClick);
            driver.QueueMouse(evMouseUp, at, 0);
        });
    }
    // The dialog stays alive after it ends, so callers can still ask it for the chosen name.
    uint16_t Run(TFileDialog& d) { return app.deskTop->ExecView(&d); }

    std::string root;
    std::string savedTz;
    bool hadTz = false;
    TProgram app{driver};
};

using Names = std::vector<std::string>;
}

TEST_F(FileDialogTest, LayoutFollowsTheOptions) {
    auto d = Open();
    EXPECT_EQ(d->size, (TPoint{49, 19}));
    EXPECT_TRUE(d->options & ofCentered);
    EXPECT_EQ(d->fileName->GetBounds(), TRect(3, 3, 31, 4));
    EXPECT_EQ(d->fileName->maxLen, size_t(PATH_MAX - 1)) << "the longest path the system takes";
    EXPECT_EQ(d->history->GetBounds(), TRect(31, 3, 34, 4));
    EXPECT_EQ(d->history->link, d->fileName);
    EXPECT_EQ(d->history->historyId, 3);
    EXPECT_EQ(d->fileList->GetBounds(), TRect(3, 6, 34, 14));
    ASSERT_NE(d->fileList->vScrollBar, nullptr);
    EXPECT_EQ(d->fileList->vScrollBar->GetBounds(), TRect(3, 14, 34, 15));
    EXPECT_EQ(d->fileList->numCols, 2);
    EXPECT_EQ(d->infoPane->GetBounds(), TRect(1, 16, 48, 18));
    EXPECT_EQ(d->Current(), d->fileName) << "the name line has the focus";
    EXPECT_EQ(d->fileName->Text(), root + "*.*") << "the line starts with the wildcard given";
    EXPECT_EQ(d->directory, root);
    EXPECT_EQ(d->wildCard, "*.*");

    struct Case {
        uint16_t options;
        std::vector<std::tuple<std::string, uint16_t, bool>> buttons;  // title, command, default
    } cases[] = {
        {fdOkButton, {{"~O~K", cmFileOpen, true}, {"Cancel", cmCancel, false}}},
        {fdOpenButton | fdReplaceButton | fdHelpButton,
         {{"O~p~en", cmFileOpen, true},
          {"~R~eplace", cmFileReplace, false},
          {"Cancel", cmCancel, false},
          {"Help", cmHelpKey, false}}},
        {fdClearButton, {{"~C~lear", cmFileClear, true}, {"Cancel", cmCancel, false}}},
    };
    // The wildcard dialog is rebuilt for each set of options, without loading the directory, as
    // just the buttons matter here.
    for (const Case& c : cases) {
        auto dialog = Open("*.*", c.options | fdNoLoadDir);
        std::vector<TButton*> buttons;
        // Buttons are picked out by type in child order, which has to match their order from top
        // to bottom.
        for (TView* v : dialog->Children())
            if (auto* b = dynamic_cast<TButton*>(v)) buttons.push_back(b);
        ASSERT_EQ(buttons.size(), c.buttons.size()) << c.options;
        for (size_t i = 0; i < buttons.size(); ++i) {
            // A button is 2 rows high with a free row below it, so the tops are at 3, 6, 9 and 12.
            // The first one is the default in each case.
            int y = 3 + 3 * int(i);
            EXPECT_EQ(buttons[i]->GetBounds(), TRect(35, y, 46, y + 2));
            EXPECT_EQ(buttons[i]->title, std::get<0>(c.buttons[i]));
            EXPECT_EQ(buttons[i]->command, std::get<1>(c.buttons[i]));
            EXPECT_EQ(buttons[i]->IsDefault(), std::get<2>(c.buttons[i])) << buttons[i]->title;
        }
        EXPECT_TRUE(dialog->fileList->Entries().empty()) << "fdNoLoadDir reads nothing";
    }
}

TEST_F(FileDialogTest, ListShowsSortedFilesThenParentAndDirectories) {
    auto d = Open();
    app.deskTop->Insert(d.get());
    app.Flush();
    // The list has 8 rows and fills its first column before the second. Seven files and the parent
    // take the first, which leaves Alpha and sub for the second.
    EXPECT_EQ(Picture(d->fileList),
              " a.txt         │ Alpha/        \n"
              " b.txt         │ sub/          \n"
              " c.txt         │               \n"
              " d.dat         │               \n"
              " notes.DOC     │               \n"
              " README        │               \n"
              " site.def      │               \n"
              " ../           │               ");
    // The unique_ptr deletes the dialog, so it is taken off the desktop first.
    app.deskTop->Remove(d.get());
}

TEST_F(FileDialogTest, EntriesMatchTheWildcardIgnoringCase) {
    struct Case {
        const char* wild;
        Names expected;
    } cases[] = {
        {"*.*", {"a.txt", "b.txt", "c.txt", "d.dat", "notes.DOC", "README", "site.def", "..", "Alpha", "sub"}},
        {"*.DEF", {"site.def", "..", "Alpha", "sub"}},
        {"*.doc", {"notes.DOC", "..", "Alpha", "sub"}},
        {"?.txt", {"a.txt", "b.txt", "c.txt", "..", "Alpha", "sub"}},
        {"readme", {"README", "..", "Alpha", "sub"}},
        {"*.", {"README", "..", "Alpha", "sub"}},
        {".*", {".hidden", "..", ".config", "Alpha", "sub"}},
        {"none.*", {"..", "Alpha", "sub"}},
    };
    // The wildcard filters files, while the parent and plain directories are listed whatever it
    // says. "*.*" also takes README, which has no dot, and "*." takes names without a dot. Names
    // that start with a dot appear when the wildcard starts with one too, directories included.
    // Sorting ignores case as well: notes.DOC comes before README.
    for (const Case& c : cases) {
        std::vector<TSearchRec> entries;
        EXPECT_TRUE(ReadFileEntries(root, c.wild, maxCollectionSize, entries));
        Names names;
        for (const TSearchRec& r : entries) names.push_back(r.name);
        EXPECT_EQ(names, c.expected) << c.wild;
    }
    std::vector<TSearchRec> entries;
    EXPECT_TRUE(ReadFileEntries(root, "*.*", maxCollectionSize, entries));
    EXPECT_EQ(entries[0].size, 5u);
    EXPECT_EQ(entries[0].time, fileTime);
    EXPECT_FALSE(entries[0].directory);
    // Seven files come first, so index 7 is the parent entry.
    EXPECT_TRUE(entries[7].directory);
}

TEST_F(FileDialogTest, RootHasNoParentAndAMissingDirectoryOnlyTheParent) {
    std::vector<TSearchRec> entries;
    EXPECT_TRUE(ReadFileEntries("/", "*.*", maxCollectionSize, entries));
    for (const TSearchRec& r : entries) EXPECT_NE(r.name, "..");
    // The same vector is passed again on purpose: the counts below hold only if a call replaces
    // what was in it.
    EXPECT_TRUE(ReadFileEntries(root + "sub", "*.*", maxCollectionSize, entries));
    ASSERT_EQ(entries.size(), 2u) << "the directory's '/' may be left out";
    EXPECT_EQ(entries[0].name, "inner.txt");
    // A directory that cannot be read still counts as a complete list and leaves a way back up.
    EXPECT_TRUE(ReadFileEntries(root + "gone/", "*.*", maxCollectionSize, entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "..");
}

TEST_F(FileDialogTest, TypedWildcardChangesTheList) {
    auto d = Open();
    // The line starts out with the whole path, and typing replaces it. Enter on a wildcard without
    // a directory then filters the current directory and does not end the dialog.
    driver.Type("*.txt").Key(kbEnter).Then([&] {
        EXPECT_EQ(ModalTop(), d.get()) << "the dialog stays";
        EXPECT_EQ(d->wildCard, "*.txt");
        EXPECT_EQ(d->directory, root);
        EXPECT_EQ(ListNames(*d), (Names{"a.txt", "b.txt", "c.txt", "..", "Alpha", "sub"}));
        EXPECT_EQ(d->Current(), d->fileList);
        EXPECT_EQ(d->fileName->Text(), "a.txt") << "the line follows the list again";
        app.Flush();
        EXPECT_NE(Find(root + "*.txt").y, -1) << "the pane shows the new wildcard";
    });
    driver.Key(kbEsc);
    EXPECT_EQ(Run(*d), cmCancel);
}

TEST_F(FileDialogTest, TypedDirectoryChangesDirectory) {
    struct Case {
        const char* typed;
        const char* directory;
        Names names;
    } cases[] = {
        {"sub", "sub/", {"inner.txt", ".."}},
        {"sub/", "sub/", {"inner.txt", ".."}},
        {"sub/../Alpha", "Alpha/", {".."}},
        {"Alpha/*.txt", "Alpha/", {".."}},
    };
    for (const Case& c : cases) {
        auto d = Open();
        driver.Type(c.typed).Key(kbEnter).Then([&] {
            EXPECT_EQ(ModalTop(), d.get());
            EXPECT_EQ(d->directory, root + c.directory) << c.typed;
            EXPECT_EQ(ListNames(*d), c.names) << c.typed;
        });
        driver.Key(kbEsc);
        EXPECT_EQ(Run(*d), cmCancel);
    }
}

TEST_F(FileDialogTest, MissingDirectoryOrBadNameIsRefusedWithAMessage) {
    struct Case {
        std::string typed;
        const char* message;
    } cases[] = {
        {"nosuchdir/x", "Invalid drive or directory."},
        {"nosuchdir/*.txt", "Invalid drive or directory."},
        {"a.txt/x", "Invalid drive or directory."},
        {std::string("bad\0name", 8), "Invalid file name."},
    };
    for (const Case& c : cases) {
        auto d = Open();
        // Set directly rather than typed, so that the zero byte reaches the line too.
        d->fileName->SetText(c.typed);
        driver.Key(kbEnter).Then([&] {
            app.Flush();
            EXPECT_NE(Find(c.message).y, -1) << c.message;
            EXPECT_NE(Find("Error").y, -1);
            EXPECT_NE(ModalTop(), d.get()) << "the message box runs";
        });
        // This Enter goes to the message box and closes it. Neither the directory nor the wildcard
        // may have changed by then, so the user can correct the name and try again.
        driver.Key(kbEnter).Then([&] {
            EXPECT_EQ(ModalTop(), d.get()) << "the dialog stays";
            EXPECT_EQ(d->Current(), d->fileName);
            EXPECT_EQ(d->directory, root);
            EXPECT_EQ(d->wildCard, "*.*");
        });
        driver.Key(kbEsc);
        EXPECT_EQ(Run(*d), cmCancel);
    }
}

TEST_F(FileDialogTest, InfoPaneShowsThePathAndTheFocusedEntry) {
    auto d = Open();
    app.deskTop->Insert(d.get());
    app.Flush();
    std::string pane = Picture(d->infoPane);
    // The pane spans columns 1 to 48, which makes its rows 47 cells wide.
    EXPECT_EQ(pane.substr(0, pane.find('\n')), PathRow(root + "*.*", 47));
    EXPECT_NE(Find(" a.txt ").y, -1);
    EXPECT_NE(Find("5  Jan 02, 2024  03:04pm").y, -1);
    // The dialog was on the desktop just to be drawn; Run() puts it there again.
    app.deskTop->Remove(d.get());

    driver.Key(kbTab).Key(kbDown).Then([&] {
        app.Flush();
        EXPECT_EQ(d->fileName->Text(), "b.txt");
        EXPECT_NE(Find("3  Jan 02, 2024  03:04pm").y, -1);
    });
    // Goes to the last entry, the directory sub. Its line holds a wildcard as well, so that Enter
    // there would list the directory.
    driver.Key(kbCtrlPgDn).Then([&] {
        app.Flush();
        EXPECT_EQ(d->fileName->Text(), "sub/*.*") << "a directory brings the wildcard";
        EXPECT_NE(Find(" sub/ ").y, -1);
    });
    driver.Key(kbEsc);
    Run(*d);
}

TEST(FileDialogRows, PaneRowsFitTheirWidth) {
    // There is no fixture here to hold the time zone, and the expected hours are for UTC.
    setenv("TZ", "UTC0", 1);
    tzset();
    TSearchRec file{"data.txt", false, 1234, fileTime};
    // Nine hours after 15:04 is 00:04 on the next day, which covers both the change of date and
    // midnight written as 12.
    TSearchRec dir{"sub", true, 0, fileTime + int64_t(3600) * 9};
    TSearchRec longName{std::string(40, 'n') + ".txt", false, 7, fileTime};
    struct Case {
        std::string row, expected;
    } cases[] = {
        {EntryRow(file, 40), " data.txt   1234  Jan 02, 2024  03:04pm "},
        {EntryRow(dir, 40), " sub/             Jan 03, 2024  12:04am "},
        {EntryRow(longName, 40), " nnnnnnnnnnnn… 7  Jan 02, 2024  03:04pm "},
        {EntryRow(TSearchRec{}, 10), "          "},
        {PathRow("/tmp/*.*", 12), " /tmp/*.*   "},
        {PathRow("/home/user/data/*.*", 12), " …/data/*.* "},
    };
    for (const Case& c : cases) EXPECT_EQ(c.row, c.expected);
    unsetenv("TZ");
    tzset();
}

TEST_F(FileDialogTest, DoubleClickOnAFileEndsWithOpen) {
    auto d = Open();
    // Row 1 of the first column is the second entry, b.txt.
    ClickItem(*d, 0, 1, true);
    EXPECT_EQ(Run(*d), cmFileOpen);
    std::string name;
    d->GetFileName(name);
    EXPECT_EQ(name, root + "b.txt");
}

TEST_F(FileDialogTest, DoubleClickOnADirectoryChangesIntoIt) {
    auto d = Open();
    // Row 1 of the second column is entry 8 + 1 = 9, the directory sub.
    ClickItem(*d, 1, 1, true);
    driver.Then([&] {
        EXPECT_EQ(ModalTop(), d.get());
        EXPECT_EQ(d->directory, root + "sub/");
        EXPECT_EQ(ListNames(*d), (Names{"inner.txt", ".."}));
    });
    ClickItem(*d, 0, 1, true);  // ".." in the new list
    driver.Then([&] { EXPECT_EQ(d->directory, root); });
    driver.Key(kbEsc);
    EXPECT_EQ(Run(*d), cmCancel);
}

TEST_F(FileDialogTest, EnterOnAFocusedFileEndsWithOpen) {
    auto d = Open();
    // Tab moves from the name line to the list, where a.txt is focused; two steps down reach
    // c.txt.
    driver.Key(kbTab).Key(kbDown).Key(kbDown).Key(kbEnter);
    EXPECT_EQ(Run(*d), cmFileOpen);
    std::string name;
    d->GetFileName(name);
    EXPECT_EQ(name, root + "c.txt");
}

TEST_F(FileDialogTest, TypedFileNameEndsTheDialog) {
    auto d = Open();
    // The blanks around the name are dropped and the one inside is kept.
    driver.Type("  new file.txt ").Key(kbEnter);
    EXPECT_EQ(Run(*d), cmFileOpen);
    std::string name;
    d->GetFileName(name);
    EXPECT_EQ(name, root + "new file.txt") << "a new name in an existing directory is fine";
}

TEST_F(FileDialogTest, DirectoryOverTheLimitSaysTooManyFiles) {
    std::string many = root + "many/";
    std::filesystem::create_directory(many);
    // The loop includes the limit itself, so there is one file more than the list can hold, even
    // before the parent is counted.
    for (int i = 0; i <= maxCollectionSize; ++i) {
        int fd = open((many + "f" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        // Closed at once, or the loop would run out of file descriptors.
        close(fd);
    }
    // The directory is read while the dialog is being built, and the warning runs there. The steps
    // that look at it and close it must therefore be queued before Open() is called.
    driver.Then([&] {
        app.Flush();
        EXPECT_NE(Find("Too many files.").y, -1);
        EXPECT_NE(Find("Warning").y, -1);
    });
    driver.Key(kbEnter);
    auto d = Open("many/*.*");
    EXPECT_TRUE(driver.ScriptDone());
    EXPECT_EQ(d->fileList->range, maxCollectionSize) << "the list keeps what it could hold";
    // The parent is kept even in a list that was cut short, at the cost of one more file.
    EXPECT_EQ(d->fileList->Entries().back().name, "..");
}

TEST_F(FileDialogTest, ListLimitCountsEveryEntry) {
    struct Case {
        int limit;
        bool complete;
        size_t kept;
    } cases[] = {{11, true, 10}, {10, true, 10}, {9, false, 9}, {1, false, 1}};
    // With this wildcard the directory gives 7 files, the parent and 2 directories, 10 in all. A
    // limit of 10 is still complete; at 9 the result is false and the entries are cut to the
    // limit.
    for (const Case& c : cases) {
        std::vector<TSearchRec> entries;
        EXPECT_EQ(ReadFileEntries(root, "*.*", c.limit, entries), c.complete) << c.limit;
        EXPECT_EQ(entries.size(), c.kept) << c.limit;
    }
}

TEST_F(FileDialogTest, WildcardWithoutDirectoryUsesTheCurrentDirectory) {
    char saved[PATH_MAX];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir((root + "sub").c_str()), 0);
    auto d = std::make_unique<TFileDialog>("*.txt", "Open", "~N~ame", fdOkButton, 1);
    // The current directory belongs to the whole process, so it is put back as soon as the dialog
    // is built. The dialog has already stored the full path by then and does not depend on it.
    EXPECT_EQ(chdir(saved), 0);
    EXPECT_EQ(d->directory, root + "sub/");
    EXPECT_EQ(d->fileName->Text(), "*.txt");
    EXPECT_EQ(ListNames(*d), (Names{"inner.txt", ".."}));
}

TEST(FileDialogNames, ValidFileNameRules) {
    struct Case {
        std::string path;
        bool valid;
    } cases[] = {
        {"/tmp/data.txt", true},
        {"/tmp/a b", true},
        {"/tmp/", false},
        {"", false},
        {std::string("/tmp/a\0b", 8), false},
        {"/tmp/" + std::string(255, 'n'), true},
        {"/tmp/" + std::string(256, 'n'), false},
        {"/" + std::string(256, 'd') + "/x", false},
    };
    // A path needs a name after its last slash and may not hold a zero byte. Each part may have up
    // to 255 bytes, directories as well as the name. The size is printed on failure because some
    // of these paths are very long or hold a zero byte.
    for (const Case& c : cases) EXPECT_EQ(ValidFileName(c.path), c.valid) << c.path.size();
}

TEST_F(FileDialogTest, ANameThatIsNotUtf8IsChosenFromTheListByteForByte) {
    const std::string badName = "bad\xff\xfename.txt";
    File(badName, "x");
    auto d = Open();
    // The dot sorts before the letter 'a', so the order is a.txt, b.txt and then this name, two
    // steps down.
    driver.Key(kbTab).Key(kbDown).Key(kbDown).Then([&] {
        app.Flush();
        // In code page 437 the byte FF is a no-break space and FE a black square. The glyphs are
        // for display; the file can be opened only with the original bytes.
        EXPECT_NE(Find(" bad\u00a0■name.txt ").y, -1) << "the list shows the bytes' glyphs";
        EXPECT_EQ(d->fileName->Text(), badName) << "the name line holds the bytes";
    });
    driver.Key(kbEnter);
    EXPECT_EQ(Run(*d), cmFileOpen);
    std::string name;
    d->GetFileName(name);
    EXPECT_EQ(name, root + badName);
}

TEST_F(FileDialogTest, ANameLongerThanADosNameIsTakenWhole) {
    // The name has 200 bytes, which is within the 255 that a single name may have.
    const std::string longName = std::string(196, 'n') + ".txt";
    auto d = Open();
    driver.Type(longName).Key(kbEnter);
    EXPECT_EQ(Run(*d), cmFileOpen);
    std::string name;
    d->GetFileName(name);
    EXPECT_EQ(name, root + longName);
}

TEST_F(FileDialogTest, AWildNameThatNamesAFileIsThatFile) {
    for (const char* wild : {"what?.txt", "a*b"}) {
        // A file with exactly this name exists, and that is looked up before the '?' or '*' is
        // taken as a wildcard. Otherwise such a file could not be opened by typing its name.
        File(wild, "x");
        auto d = Open();
        driver.Type(wild).Key(kbEnter);
        EXPECT_EQ(Run(*d), cmFileOpen) << wild;
        std::string name;
        d->GetFileName(name);
        EXPECT_EQ(name, root + wild);
        EXPECT_EQ(d->wildCard, "*.*") << "the list keeps its wildcard";
    }
}
