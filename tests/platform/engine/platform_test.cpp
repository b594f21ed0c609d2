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
        {"https://example.org:8443/a@b?c=d@e#f@g", true},  // "@" past the host is fine
        {"https://a@b/", false},
        {"https://user:secret@example.org/", false},
        {"https://example.org@evil.test/", false},
        {"https://example.org\\@evil.test/", false},
        {"https://example.org/\"onload=x", false},
        {"https://example.org/'x'", false},
        {"https://example.org/`x`", false},
        {"https://example.org/\t", false},
        {"https://example.org/\x7f", false},
        {"https://example.org/\xc2\x85", false},  // a C1 control, as UTF-8
        {"https://example.org/caf\xc3\xa9", true},
    };
    for (const auto& c : cases) EXPECT_EQ(isSafeWebAddress(c.url), c.ok) << c.url;
}

TEST(WebAddress, HeadlessOpenerLogsAndRefusesUnsafeOnes) {
    test::Harness h;
    EXPECT_TRUE(h.engine().platform().openUrl("https://example.org/more"));
    EXPECT_FALSE(h.engine().platform().openUrl("ftp://example.org"));
    EXPECT_TRUE(h.log().contains("open web page: https://example.org/more"));
    EXPECT_TRUE(h.log().contains("only http and https addresses"));
}

TEST(WebAddress, ARefusedAddressIsLoggedEscapedNeverRaw) {
    test::Harness h;
    const std::string url = "https://a@b/\x1b[2J\"\nfake line\xc2\x85" + std::string(300, 'x');
    EXPECT_FALSE(h.engine().platform().openUrl(url));
    const auto warnings = h.log().texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    const std::string& line = warnings[0];
    EXPECT_NE(line.find(R"(refused to open "https://a@b/\x1b[2J\"\x0afake line\xc2\x85xxx)"),
              std::string::npos)
        << line;
    for (char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << int(c);
    EXPECT_LT(line.size(), 400u) << "cut short";
    auto* headless = dynamic_cast<HeadlessPlatform*>(&h.engine().platform());
    ASSERT_TRUE(headless);
    EXPECT_TRUE(headless->openedUrls().empty());
}

}  // namespace
}  // namespace iron
