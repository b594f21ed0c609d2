// `ironshift balance` on a tiny matrix: the report, the table, the pictures, the same files twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/program_runs.h"
#include "platform/ui/picture.h"

namespace iron::e2e {
namespace {

// Runs the balance command in a temporary directory and judges it from outside, by its exit
// status, its output and the files it writes. One test reads the report, the table and the
// pictures of a small matrix, then runs the matrix again with another number of jobs and compares
// the files byte for byte. The other gives arguments that must be refused before anything is
// played. Reading in binary keeps the bytes as they are, and a file that cannot be opened reads as
// empty text.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The newline at the end of a file adds no empty line, so the number of lines is the number of
// rows with the header.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One mode, two levels, one vehicle and two seeds make four battles for the bot, and one idle
// battle for each level brings the total to six. The job count stands last in the matrix because
// the second run replaces it by position.
TEST(Balance, ATinyMatrixGivesTheReportTheTableAndPicturesThatDecodeAndTheSameFilesAgain) {
    TempDir dir;
    const std::vector<std::string> matrix = {"balance", "--modes",    "1", "--levels",
                                             "1-2",     "--vehicles", "0", "--seeds",
                                             "1-2",     "--jobs",     "3"};
    auto args = matrix;
    args.insert(args.end(), {"--out", (dir / "first").string()});
    ProgramRun r = ironshift(dir, args);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("balance: 6 runs"), std::string::npos) << r.out;

    const std::string report = readFile(dir / "first" / "report.md");
    // A row holds the level, the vehicle and the wins out of the seeds played, so 2/2 means that
    // both seeds were won.
    for (const char* row : {"| 1 | 0 | 2/2 |", "| 2 | 0 | 2/2 |"})
        EXPECT_NE(report.find(row), std::string::npos) << row << "\n" << report;
    EXPECT_NE(report.find("## Desert"), std::string::npos);
    EXPECT_NE(report.find("| level | idle player |"), std::string::npos);
    EXPECT_NE(report.find("## Flagged"), std::string::npos);

    const auto csv = linesOf(readFile(dir / "first" / "results.csv"));
    ASSERT_EQ(csv.size(), 1u + 6u) << "a header, four battles of the bot, two idle";
    // Searching backward from position 0 can match only at the start, so this tests the prefix and
    // leaves later columns free.
    EXPECT_EQ(csv[0].rfind("environment,mode,level,player,vehicle,seed,form,outcome", 0), 0u);
    EXPECT_EQ(csv[1].rfind("desert,1,1,bot,0,1,tank,win,", 0), 0u) << csv[1];

    for (const char* name : {"map-desert-1.png", "map-desert-2.png", "margins-desert.png"}) {
        std::string error;
        auto picture = loadPicture((dir / "first" / name).string(), &error);
        ASSERT_TRUE(picture) << name << ": " << error;
        EXPECT_GT(picture->width, 300) << name;
        EXPECT_GT(picture->height, 300) << name;
    }

    // The same matrix gives the same files, however many runs go at once.
    args = matrix;
    // Done on a fresh copy and before the output option is appended; afterwards the last element
    // would be the directory and not the job count.
    args[args.size() - 1] = "1";
    args.insert(args.end(), {"--out", (dir / "second").string()});
    ASSERT_EQ(ironshift(dir, args).status, 0);
    for (const auto& entry : std::filesystem::directory_iterator(dir / "first")) {
        const auto name = entry.path().filename();
        // A name absent from the second directory reads as empty text and so differs from a file
        // that has content.
        EXPECT_EQ(readFile(entry.path()), readFile(dir / "second" / name)) << name;
    }
}

// Each case breaks one option and expects status 2 with a message naming it. The range 3-1 is
// refused because it runs backward.
TEST(Balance, AMatrixOutsideWhatTheGameShipsIsRefused) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {{"balance", "--levels", "1-99"}, "--levels: the level screen has"},
             {{"balance", "--vehicles", "0-99"}, "--vehicles: the garage has"},
             {{"balance", "--modes", "0-2"}, "--modes 0-2: from 1 to 3"},
             {{"balance", "--seeds", "3-1"}, "--seeds takes numbers or ranges"},
             {{"balance", "--jobs", "0"}, "--jobs takes a whole number"},
             {{"balance", "--prefs", (dir / "p.sqlite3").string()}, "leave out --prefs"}}) {
        ProgramRun r = ironshift(dir, c.args);
        EXPECT_EQ(r.status, 2) << c.args[1] << ": " << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The store named in the last case must not even be created, so the refusal has to come before
    // it is opened.
    EXPECT_FALSE(std::filesystem::exists(dir / "p.sqlite3"));
}

}  // namespace
}  // namespace iron::e2e
