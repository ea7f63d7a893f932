// Reading a data file as features and guessing its kind: whatever the bytes,
// no crash; every point is finite; features come in the file's order with
// their line numbers; a segment has a point; the features are the same
// however the bytes arrive; and when the guess is sure, reading the file as
// that kind takes every data line and finds the very lines the guess could
// not read.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#include "datafiles/data_file.h"
#include "datafiles/kind_guess.h"
#include "pieces_source.h"

namespace {
struct TRead {
    std::vector<TDataFeature> features;
    TLineNumbers unreadable;
    uint64_t points = 0;
};

TRead ReadAll(TByteSource& source, TDataKind kind, bool yFirst) {
    TRead r;
    TDataFileReader reader(source, kind, yFirst);
    TDataFeature f;
    while (reader.Next(f)) {
        r.points += f.Points.size();
        r.features.push_back(f);
    }
    Check(!reader.Failed());
    r.unreadable = reader.Unreadable();
    return r;
}

bool SameFeature(const TDataFeature& a, const TDataFeature& b) {
    return a.FirstLine == b.FirstLine && a.LastLine == b.LastLine && a.Points == b.Points && a.Text == b.Text &&
        a.Elevation == b.Elevation && a.DipDirection == b.DipDirection && a.Dip == b.Dip && a.Strike == b.Strike;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    TDataKind kind = AllDataKinds[data[0] % AllDataKinds.size()];
    bool yFirst = (data[0] >> 4) & 1;
    std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);

    TMemoryByteSource whole(file);
    TRead r = ReadAll(whole, kind, yFirst);
    uint64_t lastLine = 0;
    for (const TDataFeature& f : r.features) {
        Check(!f.Points.empty());
        Check(KindHasSegments(kind) || f.Points.size() == 1);
        Check(f.FirstLine > lastLine && f.LastLine >= f.FirstLine);
        lastLine = f.LastLine;
        for (const TDataPoint& p : f.Points) Check(std::isfinite(p.X) && std::isfinite(p.Y));
        Check(!f.Strike || (*f.Strike >= 0 && *f.Strike < 360));
        Check(f.Strike.has_value() == (kind == TDataKind::Outcrops && f.DipDirection.Value.has_value()));
    }
    for (uint64_t n : r.unreadable.First) Check(n >= 1);

    TPiecesSource pieces(file, 5, 13);
    TRead again = ReadAll(pieces, kind, yFirst);
    Check(again.features.size() == r.features.size() && again.unreadable.Count == r.unreadable.Count);
    for (size_t i = 0; i < r.features.size(); ++i) Check(SameFeature(r.features[i], again.features[i]));

    TMemoryByteSource forGuess(file);
    TKindGuess g = GuessDataKind(forGuess);
    bool hasKinds =
        g.Verdict == TGuessVerdict::Sure || g.Verdict == TGuessVerdict::Ambiguous || g.Verdict == TGuessVerdict::Mixed;
    Check(hasKinds == !g.Candidates.empty());
    if (hasKinds) Check(std::find(g.Candidates.begin(), g.Candidates.end(), g.Kind) != g.Candidates.end());
    if (g.Verdict == TGuessVerdict::Sure) {
        TMemoryByteSource asGuessed(file);
        TRead sure = ReadAll(asGuessed, g.Kind, false);
        Check(sure.points == g.DataLines);
        Check(sure.unreadable.Count == g.Unreadable.Count && sure.unreadable.First == g.Unreadable.First);
    }
    return 0;
}
