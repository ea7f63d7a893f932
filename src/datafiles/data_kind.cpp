/*
 * Maps each kind to its fixed wording and a command-line name back to its kind. The switches cover
 * the whole enumeration, so the return after each serves only a value outside it.
 */
#include "datafiles/data_kind.h"
#include <cctype>

std::string_view DataKindName(TDataKind kind) {
    switch (kind) {
    case TDataKind::Points:
        return "points";
    case TDataKind::Wells:
        return "wells";
    case TDataKind::Positions:
        return "positions";
    case TDataKind::Lines:
        return "lines";
    case TDataKind::Contours:
        return "contours";
    case TDataKind::Outcrops:
        return "outcrops";
    }
    return "points";
}

std::optional<TDataKind> DataKindFromName(std::string_view name) {
    // Searching through DataKindName keeps both directions in step; case counts, so "Wells" finds
    // nothing.
    for (TDataKind k : AllDataKinds)
        if (DataKindName(k) == name) return k;
    return std::nullopt;
}

std::string_view DataKindTitle(TDataKind kind) {
    switch (kind) {
    case TDataKind::Points:
        return "Points";
    case TDataKind::Wells:
        return "Well locations";
    case TDataKind::Positions:
        return "Outcrop positions";
    case TDataKind::Lines:
        return "Lines";
    case TDataKind::Contours:
        return "Contours";
    case TDataKind::Outcrops:
        return "Outcrops";
    }
    return "Points";
}

std::string DataKindWords(TDataKind kind) {
    std::string t(DataKindTitle(kind));
    // std::tolower is undefined for negative values other than EOF, hence the cast.
    for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
    return t;
}
