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
}

TOutputParts::TOutputParts(const std::string& target, const TExportFormat& format)
    : target(target), shapefile(format.Driver == "ESRI Shapefile") {
    size_t slash = target.rfind('/');
    dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = target.substr(dir.size());
    size_t dot = name.rfind('.');
    stem = dot != std::string::npos && dot > 0 ? name.substr(0, dot) : name;
    extension = name.substr(stem.size());
    tempStem = "." + stem + ".part" + std::to_string(::getpid()) + "-" + std::to_string(++exportCount);
    tempName = dir + tempStem + extension;
}

bool TOutputParts::TargetExists() const {
    struct stat st;
    return ::lstat(target.c_str(), &st) == 0;
}

std::vector<std::string> TOutputParts::Parts() const {
    std::vector<std::string> parts;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return parts;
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
    if (std::find(parts.begin(), parts.end(), mainPart) == parts.end()) {
        problem = "Cannot create " + target;
        Discard();
        return false;
    }
    // The main file goes last: until it is renamed the output is not there.
    std::stable_partition(parts.begin(), parts.end(), [&](const std::string& p) { return p != mainPart; });
    for (const std::string& p : parts) {
        std::string suffix = p.substr(tempStem.size());
        if (p == mainPart && shapefile) {
            for (const char* old : shapefileParts) {
                bool renewed = std::any_of(parts.begin(), parts.end(), [&](const std::string& q) {
                    return UpperCase(q.substr(tempStem.size())) == UpperCase(old);
                });
                if (!renewed) ::unlink((dir + stem + old).c_str());
            }
        }
        if (::rename((dir + p).c_str(), (dir + stem + suffix).c_str()) != 0) {
            problem = "Cannot create " + dir + stem + suffix + ": " + std::strerror(errno);
            Discard();
            return false;
        }
    }
    return true;
}

void TOutputParts::Discard() {
    for (const std::string& p : Parts()) ::unlink((dir + p).c_str());
}
