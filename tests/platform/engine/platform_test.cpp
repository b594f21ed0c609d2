// Only http and https addresses are ever handed to the browser.
#include <gtest/gtest.h>

#include "testkit/harness.h"

namespace iron {
namespace {

TEST(WebAddress, OnlyHttpAndHttpsPass) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n--arg", false},
        {"-https://example.org", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSafeWebAddress(c.url), c.ok) << c.url;
}

TEST(WebAddress, HeadlessOpenerLogsAndRefusesUnsafeOnes) {
    test::Harness h;
    EXPECT_TRUE(h.engine().platform().openUrl("https://example.org/more"));
    EXPECT_FALSE(h.engine().platform().openUrl("ftp://example.org"));
    EXPECT_TRUE(h.log().contains("open web page: https://example.org/more"));
    EXPECT_TRUE(h.log().contains("only http and https addresses are opened"));
}

}  // namespace
}  // namespace iron
