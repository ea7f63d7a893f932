/*
 * Keeps an export's files under a hidden temporary stem in the target's own folder until Commit
 * renames them or Discard removes them. Both find the files by listing the folder, so they handle
 * whatever the format really wrote, not just the expected sidecars. Protect has to be called
 * before Commit to have an effect.
 */
#include "export/output_parts.h"
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include "host/utf8.h"

namespace {
std::atomic<unsigned> exportCount{0};

// What a Shapefile may have beside its .shp; an old one's that the new one
// lacks would describe the wrong data (an old .prj, an old index).
const char* const shapefileParts[] = {".shx", ".dbf", ".prj", ".cpg", ".qix", ".sbn", ".sbx", ".qpj"};

// The files a format writes beside its main one (of the given extension),
// under the same name. A MapInfo table's data is a .dat, as a digitizing
// run's file often is.
std::vector<std::string> SidecarsOf(const TExportFormat& format, const std::string& extension) {
    if (format.Driver == "ESRI Shapefile") return {".shx", ".dbf", ".prj", ".cpg"};
    if (format.Driver == "MapInfo File")
        return UpperCase(extension) == ".MIF" ? std::vector<std::string>{".mid"}
                                              : std::vector<std::string>{".dat", ".map", ".id", ".ind"};
    return {};
}
}

// Compares device and inode, so links and different spellings of a path match. A path that cannot
// be examined matches nothing.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
        sa.st_ino == sb.st_ino;
}

TOutputParts::TOutputParts(const std::string& target, const TExportFormat& format)
    : target(target), shapefile(format.Driver == "ESRI Shapefile") {
    // For "out/roads.shp" dir is "out/", stem "roads" and extension ".shp"; process 123's first
    // export then writes to "out/.roads.part123-1.shp". Staying in the same folder lets a plain
    // rename put the files in place.
    size_t slash = target.rfind('/');
    dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = target.substr(dir.size());
    size_t dot = name.rfind('.');
    // A leading dot starts no extension: ".roads" is all stem.
    stem = dot != std::string::npos && dot > 0 ? name.substr(0, dot) : name;
    extension = name.substr(stem.size());
    // The process id keeps apart exports of different programs, the counter those within this one.
    tempStem = "." + stem + ".part" + std::to_string(::getpid()) + "-" + std::to_string(++exportCount);
    tempName = dir + tempStem + extension;
    sidecars = SidecarsOf(format, extension);
}

std::vector<std::string> TOutputParts::Targets() const {
    std::vector<std::string> names = {target};
    for (const std::string& s : sidecars) names.push_back(dir + stem + s);
    return names;
}

std::string TOutputParts::ExistingTarget() const {
    struct stat st;
    // lstat, so a symbolic link counts as existing even when what it points to is gone.
    for (const std::string& name : Targets())
        if (::lstat(name.c_str(), &st) == 0) return name;
    return {};
}

std::string TOutputParts::TargetThatIs(const std::string& file) const {
    for (const std::string& name : Targets())
        if (SameFile(name, file)) return name;
    return {};
}

void TOutputParts::Protect(const std::string& path) { kept = path; }

std::vector<std::string> TOutputParts::Parts() const {
    std::vector<std::string> parts;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return parts;
    // The closing dot keeps export 1 from taking the files of export 12, whose stem begins with
    // the same characters.
    std::string prefix = tempStem + ".";
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n.compare(0, prefix.size(), prefix) == 0) parts.push_back(n);
    }
    ::closedir(d);
    return parts;
}

bool TOutputParts::Commit(std::string& problem) {
    std::vector<std::string> parts = Parts();
    std::string mainPart = tempStem + extension;
    // Without a main file there is no output, so the sidecars are dropped too. A folder that
    // cannot be listed ends here as well.
    if (std::find(parts.begin(), parts.end(), mainPart) == parts.end()) {
        problem = "Cannot create " + target;
        Discard();
        return false;
    }
    // The main file goes last: until it is renamed the output is not there.
    std::stable_partition(parts.begin(), parts.end(), [&](const std::string& p) { return p != mainPart; });
    // Whatever parts the format wrote, none takes the data file's place.
    for (const std::string& p : parts) {
        // ".roads.part123-1.dbf" becomes "roads.dbf". Every name is checked before the first
        // rename, so a refusal leaves the files already there untouched.
        std::string to = dir + stem + p.substr(tempStem.size());
        if (!kept.empty() && SameFile(to, kept)) {
            problem = "The output would replace the data file itself: " + to;
            Discard();
            return false;
        }
    }
    for (const std::string& p : parts) {
        std::string suffix = p.substr(tempStem.size());
        // Reached when the new sidecars are already in place. Old ones with no new counterpart go
        // now, just before the main file appears: an export that wrote no .prj removes an old
        // roads.prj but keeps the fresh roads.dbf.
        if (p == mainPart && shapefile) {
            for (const char* old : shapefileParts) {
                bool renewed = std::any_of(parts.begin(), parts.end(), [&](const std::string& q) {
                    // Case is ignored, so a part written as ".DBF" counts as the new .dbf.
                    return UpperCase(q.substr(tempStem.size())) == UpperCase(old);
                });
                if (!renewed) ::unlink((dir + stem + old).c_str());
            }
        }
        if (::rename((dir + p).c_str(), (dir + stem + suffix).c_str()) != 0) {
            problem = "Cannot create " + dir + stem + suffix + ": " + std::strerror(errno);
            // Comes after the message is built, since its own calls can change errno. Parts
            // already renamed no longer carry the temporary stem and stay.
            Discard();
            return false;
        }
    }
    return true;
}

void TOutputParts::Discard() {
    for (const std::string& p : Parts()) ::unlink((dir + p).c_str());
}
