/*
 * Checks the scanner's verdict and its element count on small hand-made texts. Many cases repeat
 * one snippet 100 times, so that a level miscounted once per snippet adds up past the limit of 64
 * and changes the verdict.
 */
#include <common/XmlScan.h>

#include <gtest/gtest.h>

#include <string>

namespace common {
namespace {

std::string repeated(std::string_view text, int count) {
    std::string all;
    while (count-- > 0) all += text;
    return all;
}

const std::string kDeclaration = R"(<?xml version="1.0"?>)";

TEST(XmlScan, AllowsSixtyFourLevelsAndNoMore) {
    // The 63 open elements put each b and c on level 64, and closing them must free that level for
    // the next sibling.
    EXPECT_TRUE(isSafeToParseXml(repeated("<a>", 63) + repeated("<b/><c></c>", 100) + repeated("</a>", 63)));
    // An empty-element tag takes a level too: 64 open plus b makes 65.
    EXPECT_FALSE(isSafeToParseXml(repeated("<a>", 64) + "<b/>" + repeated("</a>", 64)));
    // Surplus end tags earn no credit against the start tags that follow.
    EXPECT_FALSE(isSafeToParseXml(repeated("</a>", 100) + repeated("<a>", 100)));
}

TEST(XmlScan, CountsTheElementsThatTheParserWillFind) {
    const struct {
        const char* text;
        std::size_t elements;
    } kCases[] = {
        {"<a/>", 1},
        {"<a><b/><c></c></a>", 3},
        {"<a><!-- <b/> <c> --><![CDATA[<d/>]]><?p <e/>?></a>", 1},
        {"<a b='<c/>' d=\"<e>\"/>", 1},
        {"<!DOCTYPE a><a>&lt;b/&gt;</a>", 1},
    };
    for (const auto& c : kCases) {
        const XmlScanResult scan = scanXml(kDeclaration + c.text);
        EXPECT_TRUE(scan.isSafe) << c.text;
        EXPECT_EQ(scan.elements, c.elements) << c.text;
    }
}

TEST(XmlScan, CountsNothingThatIsNoElement) {
    for (const char* item : {"<!-- > <a> &# -->", "<![CDATA[ > <a> &# ]]>", "<b c='><a>' d=\"'><a>\"/>", "<?p q?>",
                             "<!DOCTYPE a>", "<b>&#60;&#xE9; & caf\xC3\xA9</b>"}) {
        EXPECT_TRUE(isSafeToParseXml(kDeclaration + "<a>" + repeated(item, 100) + "</a>")) << item;
    }
    EXPECT_TRUE(isSafeToParseXml("<a>caf\xE9</a>"));
    EXPECT_TRUE(isSafeToParseXml("<?xml version='1.0' encoding='ISO-8859-1'?><a b='\xE9'/>"));
}

TEST(XmlScan, SeesNestingThatIsDisguised) {
    // Each snippet leaves one element open, because what looks like its end is within a comment,
    // CDATA, a quoted value or a broken character; 100 of them nest 100 deep.
    for (const char* level : {"<a><!-- </a> -->", "<a><!--></a>-->", "<a><![CDATA[></a>]]>", "<a b='/>'>",
                              "<a b=\"></a>\">", "<a>&#x</a>x41;", "<a>\xE0</a>", "<a b='\xC2'/>'>", "<?p '><a>",
                              "<a><?xml version='></a>'?>", "<?xml other='><a>"}) {
        EXPECT_FALSE(isSafeToParseXml(kDeclaration + repeated(level, 100))) << level;
    }
}

TEST(XmlScan, RefusesACutCharacterAtTheEndAndAFloodOfAttributes) {
    EXPECT_FALSE(isSafeToParseXml(kDeclaration + "<a>\xF0"));
    // One element, so only the number of attributes can cause the refusal.
    EXPECT_FALSE(isSafeToParseXml("<a" + repeated(" b=c", 1001) + "/>"));
}

}  // namespace
}  // namespace common
