#pragma once

// Cells a character takes on a terminal, as terminals count them: 0 for a
// combining mark (it joins the character before it), 2 for East Asian wide
// and full-width characters, 1 for everything else. The program's own
// table, so that layout does not hang on the locale it runs under.
int CharWidth(char32_t c);
