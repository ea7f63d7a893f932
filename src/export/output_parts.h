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
    // A file of the output's name is there already.
    bool TargetExists() const;
    // Puts every part written under the temporary name in place. False,
    // with the reason, when one cannot be: what was not yet renamed is
    // removed.
    bool Commit(std::string& problem);
    // Removes every part written under the temporary name.
    void Discard();

private:
    std::vector<std::string> Parts() const;  // names in dir that start with the temporary stem
    std::string target, dir, stem, extension, tempStem, tempName;
    bool shapefile;
};
