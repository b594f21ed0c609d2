// Safe relative file names, whole-file reads, and where the program's assets folder is.
#include "platform/data/asset_paths.h"

#include <unistd.h>

#include <array>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/data/data.h"

namespace iron::data {

// Looks at the text alone and never at the disk, so a name can pass and still have no file behind
// it. The tests run in order and the first broken rule gives the message; an empty result means
// the name passed.
std::string checkRelativePath(std::string_view path) {
    if (path.empty()) return "the file name is empty";
    if (path.find('\0') != std::string_view::npos) return "the file name holds a NUL character";
    if (path.find('\\') != std::string_view::npos) return "file names use \"/\" between folders, not \"\\\"";
    // The colon test catches drive prefixes such as "C:/x.png"; it also turns down any other name
    // whose second character is a colon.
    if (path.front() == '/' || (path.size() > 1 && path[1] == ':'))
        return "the file name must be relative to the assets folder, not absolute";
    // Compares whole parts between slashes, not substrings: "a/../b" is split into "a" and "..",
    // and refused there, while "a..b.png" is a single part and passes.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == "..") return "the file name may not leave the assets folder with \"..\"";
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {};
}

// Leaves `out` alone until the type, size and open checks have passed; after a short read it holds
// partial data, so callers must use it only when the result is true.
bool readWholeFile(const std::filesystem::path& path, std::string& out, std::string& error) {
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "not a file";
        return false;
    }
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read it: " + ec.message();
        return false;
    }
    // Tested before the buffer is sized, so an oversized file costs no memory. A file of exactly
    // the limit is still read.
    if (size > kMaxDataFileBytes) {
        error = "the file is too large (" + std::to_string(size) + " bytes; at most " +
                std::to_string(kMaxDataFileBytes) + ")";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open it";
        return false;
    }
    out.assign(size_t(size), '\0');
    in.read(out.data(), std::streamsize(size));
    // Catches a file that shrank after its size was taken. An empty file passes, since 0 bytes
    // were wanted and 0 came.
    if (in.gcount() != std::streamsize(size)) {
        error = "cannot read it whole";
        return false;
    }
    return true;
}

}  // namespace iron::data

namespace iron {
namespace {

bool looksLikeAssets(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_directory(dir / "scenes", ec) ||
           std::filesystem::is_directory(dir / "templates", ec);
}

// An argv0 with a slash is a path that can be resolved; a bare name was found through PATH and
// says nothing about the folder, so /proc/self/exe is asked instead.
std::filesystem::path programDir(const std::string& argv0) {
    std::error_code ec;
    if (argv0.find('/') != std::string::npos) {
        auto p = std::filesystem::weakly_canonical(argv0, ec);
        if (!ec) return p.parent_path();
    }
    std::array<char, 4096> buf{};
    // readlink adds no terminating NUL, which is why the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n > 0) return std::filesystem::path(std::string(buf.data(), size_t(n))).parent_path();
    return {};
}

}  // namespace

std::string findAssetsDir(const std::string& argv0, const std::string& overrideDir) {
    if (!overrideDir.empty()) return overrideDir;
    std::vector<std::filesystem::path> candidates;
    if (auto dir = programDir(argv0); !dir.empty()) {
        candidates.push_back(dir / "assets");
        candidates.push_back(dir / ".." / "assets");
        candidates.push_back(dir / ".." / ".." / "assets");
        candidates.push_back(dir / ".." / "share" / "ironshift" / "assets");
    }
#ifdef IRON_SOURCE_DIR
    // Comes last, so an assets folder near the program wins over the source tree.
    candidates.push_back(std::filesystem::path(IRON_SOURCE_DIR) / "assets");
#endif
    for (const auto& c : candidates)
        if (looksLikeAssets(c)) return c.lexically_normal().string();
    return {};
}

}  // namespace iron
