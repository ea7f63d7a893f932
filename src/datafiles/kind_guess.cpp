/*
 * Guesses which kind of run wrote a file by tallying its lines and weighing the tallies
 * afterwards. GuessDataKind sorts each line by shape into TEvidence, then settles the plain cases
 * first: a failed read, a NUL byte, no coordinates. Outcrop lines are set apart and Decide judges
 * the others, after which GuessSentence can put the result into words. Kind is the guess put
 * forward, and Candidates lists the kinds it was chosen among. The source is not rewound, so
 * whoever reads it again from the start must do that.
 */
#include "datafiles/kind_guess.h"
#include <algorithm>
#include "datafiles/line_file.h"

namespace {
// What the lines of a file were found to be.
struct TEvidence {
    uint64_t pairOnly = 0;     // a pair and nothing after it
    uint64_t blankText = 0;    // a pair and blanks: a text or an elevation left empty
    uint64_t text = 0;         // a pair and a text that is not an outcrop's columns
    uint64_t outcrops = 0;     // an outcrop run's line
    uint64_t endLines = 0;     // ENDLINE
    uint64_t longTexts = 0;    // texts longer than a contour elevation can be
    uint64_t numberTexts = 0;  // texts that are numbers
    uint64_t transitions = 0;  // one text line after another
    uint64_t sameText = 0;     // ... with the same text
};

void AddKind(std::vector<TDataKind>& kinds, TDataKind k) {
    // Kinds keep the order in which they were added, which is the order GuessSentence names them
    // in.
    if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
}

void AddWells(std::vector<TDataKind>& kinds) {
    // Both kinds are written alike, so nothing in the lines can tell them apart and they are
    // offered together.
    AddKind(kinds, TDataKind::Wells);
    AddKind(kinds, TDataKind::Positions);
}

// The kinds that the lines other than outcrop lines may be.
void Decide(const TEvidence& e, TKindGuess& g) {
    // A text left empty still points to a kind that writes texts, so it counts here.
    uint64_t texty = e.text + e.blankText;
    if (texty > 0 && e.pairOnly > 0) {
        g.Verdict = TGuessVerdict::Mixed;
        // An ENDLINE among the bare pairs speaks for a lines run instead of a points run.
        AddKind(g.Candidates, e.endLines ? TDataKind::Lines : TDataKind::Points);
        AddWells(g.Candidates);
        AddKind(g.Candidates, TDataKind::Contours);
        // Pairs without an elevation fit a contour file as contours of no
        // elevation; without ENDLINE the larger share decides.
        g.Kind = e.endLines ? TDataKind::Contours : e.pairOnly > texty ? TDataKind::Points : TDataKind::Wells;
    } else if (texty > 0) {
        if (e.endLines) {
            // Of the kinds that write something after the pair, contours alone use ENDLINE.
            g.Verdict = TGuessVerdict::Sure;
            g.Kind = TDataKind::Contours;
            AddKind(g.Candidates, TDataKind::Contours);
        } else if (e.longTexts > 0) {
            // A text of more than 10 characters cannot be a contour elevation. Sure here means
            // wells or outcrop positions, with Wells standing for both.
            g.Verdict = TGuessVerdict::Sure;
            g.Kind = TDataKind::Wells;
            AddWells(g.Candidates);
        } else {
            g.Verdict = TGuessVerdict::Ambiguous;
            AddWells(g.Candidates);
            AddKind(g.Candidates, TDataKind::Contours);
            // A contour run repeats its elevation on every line; wells
            // seldom share a text.
            bool contourLike =
                e.text > 0 && e.numberTexts == e.text && e.transitions > 0 && e.sameText * 2 >= e.transitions;
            // Texts 100, 100, 100, 200, 200 give 4 transitions, 3 of them with the same text; 3 *
            // 2 >= 4, so contours. Wells numbered 1, 2, 3 give 2 transitions and none the same, so
            // wells.
            g.Kind = contourLike ? TDataKind::Contours : TDataKind::Wells;
        }
    } else if (e.pairOnly > 0) {
        g.Kind = e.endLines ? TDataKind::Lines : TDataKind::Points;
        // Without ENDLINE, bare pairs may still be a lines file, since the reader also accepts a
        // last segment that lacks one.
        g.Verdict = e.endLines ? TGuessVerdict::Sure : TGuessVerdict::Ambiguous;
        if (!e.endLines) AddKind(g.Candidates, TDataKind::Points);
        AddKind(g.Candidates, TDataKind::Lines);
    }
}

std::string FileNoun(TDataKind k) {
    switch (k) {
    case TDataKind::Points:
        return "a points file";
    case TDataKind::Wells:
        return "a wells file";
    case TDataKind::Positions:
        return "an outcrop-positions file";
    case TDataKind::Lines:
        return "a lines file";
    case TDataKind::Contours:
        return "a contours file";
    case TDataKind::Outcrops:
        return "an outcrops file";
    }
    return {};
}

// The noun function lets both sentences share the joining: FileNoun gives "a points file or a
// lines file", DataKindWords gives "points or lines".
std::string KindList(const std::vector<TDataKind>& kinds, std::string (*noun)(TDataKind)) {
    std::string t;
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (i > 0) t += i + 1 == kinds.size() ? " or " : ", ";
        t += noun(kinds[i]);
    }
    return t;
}
}

TKindGuess GuessDataKind(TByteSource& source, uint64_t maxBytes) {
    TKindGuess g;
    TEvidence e;
    TLineSplitter lines(source);
    TRawLine raw;
    bool nul = false, lastWasText = false;
    std::string lastText;
    // The limit leaves out bytes the splitter still holds buffered. It is tested before each line,
    // so the last one may run past it.
    while (lines.BytesRead() - lines.Buffered() < maxBytes && lines.Next(raw)) {
        // Reading goes on after a NUL, so a later read failure is still noticed and takes
        // precedence.
        nul = nul || raw.HasNul;
        // The order of the coordinates does not affect a line's shape, so either value of yFirst
        // serves here.
        TDataLine line = ReadDataLine(raw, false);
        bool isText = false;
        switch (line.Shape) {
        case TLineShape::Blank:
            continue;
        case TLineShape::EndLine:
            ++e.endLines;
            break;
        case TLineShape::Unreadable:
            g.Unreadable.Add(raw.Number);
            break;
        case TLineShape::Pair:
            ++g.DataLines;
            if (line.TrailingBlanks) {
                ++e.blankText;
                isText = true;
            } else {
                ++e.pairOnly;
            }
            break;
        case TLineShape::PairText:
            ++g.DataLines;
            // Tested before the line counts as a text, because outcrop columns would otherwise
            // pass for a long well text. With isText left false, the line also breaks a row of
            // text lines.
            if (IsOutcropLine(line)) {
                ++e.outcrops;
                break;
            }
            ++e.text;
            isText = true;
            break;
        }
        // Blank, ENDLINE and unreadable lines leave lastWasText as it is, so the texts on either
        // side of an ENDLINE are still compared.
        if (line.Shape == TLineShape::PairText || line.Shape == TLineShape::Pair) {
            // An empty text is compared as an empty view, so two in a row count as the same text.
            std::string_view t = line.Shape == TLineShape::PairText ? ContourElevationText(line) : std::string_view{};
            if (line.Shape == TLineShape::PairText && isText) {
                if (t.size() > contourElevationMax) ++e.longTexts;
                if (ReadNumber(t)) ++e.numberTexts;
            }
            if (isText && lastWasText) {
                ++e.transitions;
                if (t == lastText) ++e.sameText;
            }
            lastWasText = isText;
            if (isText) lastText = std::string(t);
        }
    }
    // Checked first, because the tallies cover only part of the file after a failed read.
    if (lines.Failed()) {
        g.Verdict = TGuessVerdict::ReadFailed;
        return g;
    }
    if (nul) {
        g.Verdict = TGuessVerdict::Binary;
        return g;
    }
    if (g.DataLines == 0) {
        // A file of nothing but blank lines and ENDLINEs counts as empty.
        g.Verdict = g.Unreadable.Count > 0 ? TGuessVerdict::NotData : TGuessVerdict::Empty;
        return g;
    }
    // Cannot wrap, since each outcrop line was counted in DataLines as well.
    uint64_t others = g.DataLines - e.outcrops;
    if (e.outcrops == 0) {
        Decide(e, g);
    } else if (others == 0 && e.endLines == 0) {
        g.Verdict = TGuessVerdict::Sure;
        g.Kind = TDataKind::Outcrops;
        g.Candidates = {TDataKind::Outcrops};
    } else {
        // Outcrop lines among others: an outcrop run and another wrote here.
        TKindGuess rest;
        TEvidence withoutOutcrops = e;
        withoutOutcrops.outcrops = 0;
        // Only the candidates and the kind of this second guess are used; its verdict gives way to
        // Mixed.
        Decide(withoutOutcrops, rest);
        g.Verdict = TGuessVerdict::Mixed;
        g.Candidates = {TDataKind::Outcrops};
        for (TDataKind k : rest.Candidates) AddKind(g.Candidates, k);
        // A tie goes to outcrops. With 3 outcrop lines and 5 bare pairs without ENDLINE the guess
        // is points. rest.Candidates is empty when the only other lines with meaning were
        // ENDLINEs.
        g.Kind = e.outcrops >= others || rest.Candidates.empty() ? TDataKind::Outcrops : rest.Kind;
    }
    return g;
}

std::string GuessSentence(const TKindGuess& g, const std::string& name) {
    switch (g.Verdict) {
    case TGuessVerdict::Sure:
        if (g.Kind == TDataKind::Wells || g.Kind == TDataKind::Positions)
            return name + " is a wells or outcrop-positions file.";
        return name + " is " + FileNoun(g.Kind) + ".";
    case TGuessVerdict::Ambiguous:
        return name + " may be " + KindList(g.Candidates, FileNoun) + ".";
    case TGuessVerdict::Mixed:
        return name + " mixes the lines of different runs: " + KindList(g.Candidates, DataKindWords) + ".";
    case TGuessVerdict::Empty:
        return name + " holds no coordinates.";
    case TGuessVerdict::NotData:
        return name + " is not a data file: no line holds a coordinate pair.";
    case TGuessVerdict::Binary:
        return name + " is not a text file.";
    case TGuessVerdict::ReadFailed:
        return "Cannot read file " + name;
    }
    return {};
}
