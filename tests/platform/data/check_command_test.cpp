// `ironshift check`: passes on the game's assets, fails with every problem of a broken file, runs game checks.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/data/data_test_support.h"

namespace iron {
namespace {

// Runs the check command inside the test process, with string streams for its two outputs, and
// judges it by exit status and text. Each test goes through check(), which registers the sample
// types first so that the fixtures' component types are known. In these tests status 0 means
// valid, 1 means problems or a path that does not exist, and 2 a malformed command line.
struct CheckRun {
    int status;
    std::string out, err;
};

CheckRun check(std::vector<std::string> args) {
    test::registerSamples();
    std::ostringstream out, err;
    int status = runCheckCommand(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(CheckCommand, TheTestAssetsPass) {
    // The game's own assets need every game module registered; the program's tests check
    // them (`ironshift check` in tests/app). Here the data module's own fixture folder.
    CheckRun r = check({"--assets", test::fixtureAssets(), test::fixtureAssets() + "/scenes",
                        test::fixtureAssets() + "/templates/Crate.json"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(": all valid"), std::string::npos) << r.out;
}

TEST(CheckCommand, ABrokenFileFailsWithItsProblemLines) {
    std::string file = test::brokenFixture("unknown_type.json");
    CheckRun r = check({"--assets", test::fixtureAssets(), file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, file + ": /objects/0/components/0/type: unknown component type \"Nope\"\n"
                            "checked 1 file: 1 problem\n");
}

TEST(CheckCommand, BadCommandLines) {
    EXPECT_EQ(check({"--colour"}).status, 2);
    EXPECT_EQ(check({"--assets"}).status, 2);
    CheckRun missingAssets = check({"--assets", "/no/such/assets"});
    EXPECT_EQ(missingAssets.status, 1);
    EXPECT_NE(missingAssets.err.find("does not exist"), std::string::npos);
    CheckRun missingFile = check({"--assets", test::fixtureAssets(), "/no/such/file.json"});
    EXPECT_EQ(missingFile.status, 1);
    // A missing scene file is listed as a problem on the normal output, at the root pointer "/",
    // while a missing assets folder goes to the error stream.
    EXPECT_NE(missingFile.out.find("/no/such/file.json: /: no such file\n"), std::string::npos) << missingFile.out;
}

TEST(CheckCommand, GameChecksReportAtTheFieldOrTheInstance) {
    registerGameCheck("probes count up", [](GameCheckContext& c) {
        for (Component* comp : c.componentsOf("Probe")) {
            auto* p = static_cast<sample::Probe*>(comp);
            if (p->count < 0) c.report(*p, "count", "must not be negative");
            if (p->other && comp->object().name() == "Box") c.report(*p, "other", "is only for the test");
        }
    });
    std::string kinds = test::fixtureAssets() + "/scenes/Kinds.json";
    CheckRun r = check({"--assets", test::fixtureAssets(), kinds});
    // The registration outlives the run that used it, so it is taken out by the same name; left
    // in, it would fail later checks of Kinds.json, whose count is -7.
    removeGameCheck("probes count up");
    EXPECT_EQ(r.status, 1);
    // The count is written in the scene file, so its line points at the field. The Box gets its
    // Probe from a template, so the line points at the instance and names field and object in
    // words.
    EXPECT_EQ(r.out, kinds + ": /objects/0/components/0/count: must not be negative\n" + kinds +
                         ": /objects/4: Probe.other on \"/Box\": is only for the test\n"
                         "checked 1 file: 2 problems\n");
    EXPECT_EQ(check({"--assets", test::fixtureAssets(), kinds}).status, 0) << "the check is gone again";
}

}  // namespace
}  // namespace iron
