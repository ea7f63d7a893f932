#pragma once
#include <string>
#include <vector>
#include "export/export_formats.h"

// An export writes under a temporary name beside its output, with the
// format's extension (GDAL chooses by it), and puts the files in place only
// once they are whole: a failed or cancelled export never leaves half a file
// under the real name. A format of several files (a Shapefile's .shp, .shx,
// .dbf, .prj, .cpg) has each renamed in turn, the main file last, so the
// output is there only when all of it is.
class TOutputParts {
public:
    TOutputParts(const std::string& target, const TExportFormat& format);
    // Where GDAL is to write the main file.
    const std::string& TempName() const { return tempName; }
    const std::string& Target() const { return target; }
    // The names the output takes: the main file's, then those of the parts
    // the format writes beside it (a Shapefile's .dbf, MapInfo's .dat).
    std::vector<std::string> Targets() const;
    // The first of them that is there already, or empty.
    std::string ExistingTarget() const;
    bool TargetExists() const { return !ExistingTarget().empty(); }
    // The first of them that names the given file itself, or empty.
    std::string TargetThatIs(const std::string& file) const;
    // No part is ever put in place of this file (the data file read).
    void Protect(const std::string& path);
    // Puts every part written under the temporary name in place. False,
    // with the reason, when one cannot be: what was not yet renamed is
    // removed.
    [[nodiscard]] bool Commit(std::string& problem);
    // Removes every part written under the temporary name.
    void Discard();

private:
    std::vector<std::string> Parts() const;  // names in dir that start with the temporary stem
    std::string target, dir, stem, extension, tempStem, tempName, kept;
    std::vector<std::string> sidecars;
    bool shapefile;
};

// Whether two paths name the same file.
bool SameFile(const std::string& a, const std::string& b);
