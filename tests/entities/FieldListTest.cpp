/*
 * Checks how a FieldList maps struct members to XML attributes and back, and what each field
 * option does with missing, malformed or out-of-range text. Written turns a Sample into compact
 * XML under an element "e". Read parses such text into a Sample filled beforehand with marker
 * values, so a test can tell a field that was read, one set to its default and one left alone.
 */
#include "entities/FieldList.h"
#include "core/Globals.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sstream>
#include <string>

namespace
{
struct Sample
{
    // Most of these defaults differ from zero, so falling back to the default and falling back to
    // 0 give different results.
    bool flag = true;
    float speed = 2.5f;
    int32_t count = 4;
    uint32_t layer = 3;
    Vec3 at{1.0f, 2.0f, 3.0f};
    Colour tint{10, 20, 30, 40};
    std::string name = "n";
    float shownOnly = 7.0f;
    int32_t special = 0;
};

std::string Text(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

std::string Written(const FieldList<Sample>& list, const Sample& sample)
{
    pugi::xml_document document;
    WriteFields(list, sample, document.append_child("e"));
    return Text(document.first_child());
}

Sample Read(const FieldList<Sample>& list, const char* xml)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml));
    Sample sample;
    // These markers differ from the defaults above. Seeing one after ReadFields, such as 99 in
    // layer or 9 in an axis, means the list did not touch that member.
    sample = Sample{false, -1.0f, -1, 99, {9, 9, 9}, {1, 1, 1, 1}, "x", -1.0f, -1};
    ReadFields(list, sample, document.first_child());
    return sample;
}

// Speed and count both name "move", with other fields between them, to show that the element is
// shared. The Special pair halves on writing and doubles on reading, so a special of 8 is stored
// as 4.
const FieldList<Sample> kList{
    Saved("speed", &Sample::speed).In("move"),
    Saved("at", &Sample::at),
    Saved("flag", &Sample::flag),
    Saved("count", &Sample::count).In("move").Wraps(),
    NotSaved(&Sample::shownOnly).FloatRow("Shown", "##shown"),
    Special<Sample>([](Sample& s, pugi::xml_node e) { s.special = e.attribute("sp").as_int() * 2; },
                    [](const Sample& s, pugi::xml_node e) { e.append_attribute("sp") = s.special / 2; }),
    Saved("layer", &Sample::layer),
    Saved("tint", &Sample::tint),
    Saved("name", &Sample::name),
};

TEST(FieldList, WritesInListOrderWithSharedElementsOnceAndReadsItBack)
{
    Sample sample;
    // Count is written as an unsigned 32-bit number, so -1 becomes 4294967295, and Wraps turns
    // that back into -1 on reading.
    sample.count = -1;
    sample.special = 8;
    const std::string xml = Written(kList, sample);
    // Attributes stay in list order, as do child elements; a field that names an element
    // already written goes into it.
    EXPECT_EQ(xml,
              "<e flag=\"true\" sp=\"4\" layer=\"3\" name=\"n\"><move speed=\"2.5\" count=\"4294967295\"/>"
              "<at x=\"1\" y=\"2\" z=\"3\"/><tint red=\"10\" green=\"20\" blue=\"30\" alpha=\"40\"/></e>");
    const Sample back = Read(kList, xml.c_str());
    EXPECT_TRUE(back.flag);
    EXPECT_EQ(back.speed, 2.5f);
    EXPECT_EQ(back.count, -1);
    EXPECT_EQ(back.layer, 3u);
    EXPECT_EQ(back.at, (Vec3{1, 2, 3}));
    EXPECT_EQ(back.tint, (Colour{10, 20, 30, 40}));
    EXPECT_EQ(back.name, "n");
    EXPECT_EQ(back.special, 8);
    EXPECT_EQ(back.shownOnly, -1.0f) << "a value the file does not hold is left alone";
}

TEST(FieldList, MissingAndUnreadableValuesFollowTheFieldsRule)
{
    // A plain field gives 0 for missing or unreadable text. OrDefault gives the struct's 2.5
    // instead and rejects trailing letters, though not trailing blanks. Checked gives 0 when the
    // attribute is missing but 2.5 when its text is not a finite number. None of them leaves the
    // marker -1.
    const struct
    {
        const char* what;
        Field<Sample> field;
        const char* xml;
        float expected;
    } cases[] = {
        {"missing, zero", Saved("speed", &Sample::speed), "<e/>", 0.0f},
        {"text, zero", Saved("speed", &Sample::speed), "<e speed='abc'/>", 0.0f},
        {"missing, default", Saved("speed", &Sample::speed).OrDefault(), "<e/>", 2.5f},
        {"trailing text, default", Saved("speed", &Sample::speed).OrDefault(), "<e speed='1x'/>", 2.5f},
        {"trailing blanks, default", Saved("speed", &Sample::speed).OrDefault(), "<e speed='1.5 '/>", 1.5f},
        {"missing, checked", Saved("speed", &Sample::speed).Checked(), "<e/>", 0.0f},
        {"nan, checked", Saved("speed", &Sample::speed).Checked(), "<e speed='nan'/>", 2.5f},
        {"number, checked", Saved("speed", &Sample::speed).Checked(), "<e speed='-4'/>", -4.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(FieldList<Sample>{{c.field}, "Sample::Read"}, c.xml).speed, c.expected);
    }

    const bool verbose = g_verbose;
    // The report is checked with g_verbose on; the old value is put back so later tests are
    // unaffected. The message joins the list's name and the field's key into
    // "Sample::Read::speed".
    g_verbose = true;
    testing::internal::CaptureStdout();
    Read(FieldList<Sample>{{Saved("speed", &Sample::speed).Checked()}, "Sample::Read"}, "<e speed='inf'/>");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Sample::Read::speed \"inf\" is not a number"),
              std::string::npos);
    g_verbose = verbose;

    const FieldList<Sample> flags{{Saved("flag", &Sample::flag).OrDefault()}};
    // Empty text counts as unreadable and gives the default true, while "no" is a readable false.
    EXPECT_TRUE(Read(flags, "<e flag=''/>").flag);
    EXPECT_FALSE(Read(flags, "<e flag='no'/>").flag);

    // A vector whose element is missing reads as its default; a missing attribute of a
    // present element reads as 0.
    const FieldList<Sample> at{{Saved("at", &Sample::at).OrDefaultElement()}};
    EXPECT_EQ(Read(at, "<e/>").at, (Vec3{1, 2, 3}));
    EXPECT_EQ(Read(at, "<e><at x='5'/></e>").at, (Vec3{5, 0, 0}));
    const FieldList<Sample> each{{Saved("at", &Sample::at).OrDefault()}};
    // OrDefault works for each axis: the missing y and z become 2 and 3, where OrDefaultElement
    // above gave 0.
    EXPECT_EQ(Read(each, "<e><at x='5'/></e>").at, (Vec3{5, 2, 3}));
}

TEST(FieldList, NumbersOutOfRangeAreClampedOrWrappedAsTheFieldSays)
{
    const FieldList<Sample> clamped{{Saved("tint", &Sample::tint), Saved("layer", &Sample::layer)}};
    // Without Wraps, values stop at the ends of the range: 300 and 256 become 255, and negative
    // ones become 0.
    const Sample a = Read(clamped, "<e layer='-3'><tint red='300' green='-1' blue='7' alpha='256'/></e>");
    EXPECT_EQ(a.tint, (Colour{255, 0, 7, 255}));
    EXPECT_EQ(a.layer, 0u);
    // With no element name the channels sit on "e" itself. Wraps keeps the low eight bits, so 300
    // gives 44 and 256 gives 0.
    const FieldList<Sample> wrapped{{Saved(nullptr, &Sample::tint).Keys("r", "g", "b", "a").Wraps()}};
    EXPECT_EQ(Read(wrapped, "<e r='300' g='256' b='7' a='255'/>").tint, (Colour{44, 0, 7, 255}));
}

TEST(FieldList, AVectorWithoutAThirdKeyKeepsItsThirdAxisOutOfTheFile)
{
    const FieldList<Sample> list{{Saved("at", &Sample::at).Keys("x", "y", nullptr)}};
    EXPECT_EQ(Written(list, Sample{}), "<e><at x=\"1\" y=\"2\"/></e>");
    // The file does hold a z, but an axis with a null key is not looked up, so the marker 9 stays.
    EXPECT_EQ(Read(list, "<e><at x='4' y='5' z='6'/></e>").at, (Vec3{4, 5, 9}));
}

TEST(FieldList, AFieldReadApartIsWrittenButNotRead)
{
    const FieldList<Sample> list{{Saved("layer", &Sample::layer).ReadApart()}};
    EXPECT_EQ(Written(list, Sample{}), "<e layer=\"3\"/>");
    // The 5 in the text is ignored and the marker 99 remains; such a value has to be read by other
    // code.
    EXPECT_EQ(Read(list, "<e layer='5'/>").layer, 99u);
}
} // namespace
