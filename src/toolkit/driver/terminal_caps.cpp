/*
 * Copies a terminal type's terminfo entry into strings, flags and a colour count, then frees the
 * entry. Param later fills numbers into one of the copied strings. Text from either path goes
 * through WithoutPadding, and a missing string capability becomes an empty string.
 */
#include "toolkit/driver/terminal_caps.h"
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace {
// "$<5>" asks for a delay that only the terminals of long ago needed; the
// driver does not pad, so the marks go (they would show as text).
std::string WithoutPadding(const char* s) {
    std::string out;
    for (const char* p = s; *p; ++p) {
        // Only a complete mark is dropped: "a$<5/>b" gives "ab", but in "$<x>" the scan stops at x
        // and the text is kept.
        if (p[0] == '$' && p[1] == '<') {
            const char* end = p + 2;
            while (*end && ((*end >= '0' && *end <= '9') || *end == '.' || *end == '*' || *end == '/')) ++end;
            if (*end == '>') {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

std::string String(const char* name) {
    char* s = tigetstr(name);
    // tigetstr's own answer for a name that is no string capability.
    if (!s || s == reinterpret_cast<char*>(-1)) return {};  // NOLINT(performance-no-int-to-ptr)
    return WithoutPadding(s);
}

// tigetflag answers -1 for a name that is no flag, so a plain test for non-zero would take it as
// set.
bool Flag(const char* name) { return tigetflag(name) > 0; }
}

bool TTerminalCaps::Load(const std::string& type, TTerminalCaps& caps) {
    int error = 0;
    // Given a place for the error, setupterm returns on failure instead of ending the program.
    // caps then keeps its former contents.
    if (type.empty() || setupterm(type.c_str(), -1, &error) != OK) return false;
    caps = TTerminalCaps{};
    caps.cup = String("cup");
    caps.hpa = String("hpa");
    caps.cuf = String("cuf");
    caps.ech = String("ech");
    caps.rep = String("rep");
    caps.csr = String("csr");
    caps.setaf = String("setaf");
    caps.setab = String("setab");
    caps.setf = String("setf");
    caps.setb = String("setb");
    caps.cursorStyle = String("Ss");
    caps.cursorStyleReset = String("Se");
    caps.cuf1 = String("cuf1");
    caps.cub1 = String("cub1");
    caps.cud1 = String("cud1");
    caps.cr = String("cr");
    caps.clear = String("clear");
    caps.el = String("el");
    caps.sgr0 = String("sgr0");
    caps.op = String("op");
    caps.bold = String("bold");
    caps.blink = String("blink");
    caps.rev = String("rev");
    caps.smul = String("smul");
    caps.dim = String("dim");
    caps.smacs = String("smacs");
    caps.rmacs = String("rmacs");
    caps.enacs = String("enacs");
    caps.acsc = String("acsc");
    caps.civis = String("civis");
    caps.cnorm = String("cnorm");
    caps.cvvis = String("cvvis");
    caps.smcup = String("smcup");
    caps.rmcup = String("rmcup");
    caps.smkx = String("smkx");
    caps.rmkx = String("rmkx");
    caps.bel = String("bel");
    caps.flash = String("flash");
    caps.rmam = String("rmam");
    caps.smam = String("smam");
    caps.am = Flag("am");
    caps.xenl = Flag("xenl");
    caps.msgr = Flag("msgr");
    caps.bce = Flag("bce");
    // An entry without this number gives -1, not 0.
    caps.colours = tigetnum("colors");
    // Every string is ours now; the database's copy goes.
    TERMINAL* loaded = cur_term;
    set_curterm(nullptr);
    del_curterm(loaded);
    return true;
}

std::string Param(const std::string& cap, int p1) {
    if (cap.empty()) return {};
    const char* s = tiparm(cap.c_str(), p1);
    // Filling in the number can complete a mark: "$<%p1%d>" is kept at loading, as '%' does not
    // fit the scan, and turns into "$<5>" when p1 is 5.
    return s ? WithoutPadding(s) : "";
}

// The numbers go in the capability's own order: cup takes the row before the column.
std::string Param(const std::string& cap, int p1, int p2) {
    if (cap.empty()) return {};
    const char* s = tiparm(cap.c_str(), p1, p2);
    return s ? WithoutPadding(s) : "";
}
