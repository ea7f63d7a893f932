#pragma once
#include <string>

// What the driver needs to know of a terminal type, read once from its
// terminfo entry: the strings that move the cursor, set the video
// attributes and colours, erase and repeat, switch the line-drawing set,
// show and hide the cursor, and enter and leave the program's screen; and
// the flags that say how the terminal behaves at its right margin. A
// capability the entry lacks is an empty string.
struct TTerminalCaps {
    // Parameterised strings, filled in with Param.
    std::string cup, hpa, cuf, ech, rep, csr, setaf, setab, setf, setb, cursorStyle;
    // Plain strings.
    std::string cuf1, cub1, cud1, cr, clear, el, sgr0, op, bold, blink, rev, smul, dim;
    std::string smacs, rmacs, enacs, acsc, civis, cnorm, cvvis;
    std::string smcup, rmcup, smkx, rmkx, bel, flash, rmam, smam, cursorStyleReset;
    bool am = false, xenl = false, msgr = false, bce = false;
    int colours = -1;

    // The entry of the terminal type, through the terminfo database; false
    // when the type is unknown. Nothing is sent to any terminal.
    [[nodiscard]] static bool Load(const std::string& type, TTerminalCaps& caps);
};

// A parameterised string with its numbers put in.
std::string Param(const std::string& cap, int p1);
std::string Param(const std::string& cap, int p1, int p2);
