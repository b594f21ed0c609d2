// Files for preferences tests: a temporary directory removed afterwards, byte-level reading
// and writing, and opening a store there, so no test ever touches the player's own store.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/prefs/prefs.h"

namespace iron::testfiles {

/// A fresh directory under the system's temporary directory, removed with all it holds.
class PrefsTempDir {
  public:
    PrefsTempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ironshift-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~PrefsTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    PrefsTempDir(const PrefsTempDir&) = delete;
    PrefsTempDir& operator=(const PrefsTempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

inline std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

/// The store at `path`; a failed open fails the test with the reason.
inline std::unique_ptr<PrefsStore> openStore(const std::filesystem::path& path) {
    std::string error;
    auto store = PrefsStore::open(path, error);
    EXPECT_TRUE(store) << error;
    return store;
}

/// The permission bits of `p` (0600 for owner-only read and write).
inline unsigned modeOf(const std::filesystem::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

}  // namespace iron::testfiles
