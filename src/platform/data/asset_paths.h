// File names written in data files, reading files whole, and finding the assets folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace iron::data {

/// Largest data file read (a scene of many thousand objects is a few megabytes).
inline constexpr std::uintmax_t kMaxDataFileBytes = 64u << 20;

/// Checks a file name written in a data file, relative to a folder under assets/: it must
/// not be empty, absolute, or climb out with "..". Returns why not, or empty when fine.
std::string checkRelativePath(std::string_view path);

/// Reads the whole file; false with `error` set ("no such file", ...) when it cannot.
bool readWholeFile(const std::filesystem::path& path, std::string& out, std::string& error);

}  // namespace iron::data
