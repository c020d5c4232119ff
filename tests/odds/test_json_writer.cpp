/*
 * Checks the exact bytes the JSON writer produces and that a reader gets the intended values back.
 * Numbers are tried in both digit forms and compared as text and as doubles, strings are compared
 * with their escaped form and then parsed again, and one larger document fixes indentation, commas
 * and line breaks. Each test writes into a string stream and looks at it only after the outermost
 * array or object is closed, since that closing also ends the text with a newline.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

#include "json_reader.h"
#include "odds/cli/json_writer.h"

namespace zolvena::odds {
namespace {

using Doubles = JsonWriter::Doubles;
using zolvena::testing::Json;
using zolvena::testing::JsonReader;

// Wraps the number in a one-line array, then strips the opening bracket and the closing bracket
// with its newline. For 0.1 the stream holds "[0.1]" and a newline, six characters, so three are
// kept from position 1.
std::string Written(double value, Doubles doubles) {
    std::ostringstream out;
    JsonWriter(out, doubles).BeginArray(JsonWriter::Layout::kLine).Number(value).EndArray();
    std::string text = out.str();
    EXPECT_EQ(text.substr(0, 1), "[");
    EXPECT_EQ(text.substr(text.size() - 2), "]\n");
    return text.substr(1, text.size() - 3);
}

struct DoubleCase {
    double value;
    // The fewest digits that still read back to the same double.
    const char* shortest;
    // Seventeen significant digits, which are enough to restore any double; trailing zeros are
    // dropped, so -0.5 looks alike in both forms.
    const char* seventeen;
};

void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.shortest; }

class JsonDoubles : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(JsonDoubles, EachFormWritesItsDigitsAndReadsBackToTheSameValue) {
    const DoubleCase& c = GetParam();
    const std::string shortest = Written(c.value, Doubles::kShortest);
    const std::string seventeen = Written(c.value, Doubles::kSeventeenDigits);
    EXPECT_EQ(shortest, c.shortest);
    EXPECT_EQ(seventeen, c.seventeen);
    // Compared for exact equality, with no tolerance: a form that loses even the last bit of -1.0
    // / 3 fails.
    EXPECT_EQ(std::strtod(shortest.c_str(), nullptr), c.value);
    EXPECT_EQ(std::strtod(seventeen.c_str(), nullptr), c.value);
}

INSTANTIATE_TEST_SUITE_P(Values, JsonDoubles,
                         ::testing::Values(DoubleCase{0.0, "0", "0"},
                                           DoubleCase{-0.5, "-0.5", "-0.5"},
                                           DoubleCase{0.1, "0.1", "0.10000000000000001"},
                                           DoubleCase{-1.0 / 3, "-0.3333333333333333", "-0.33333333333333331"},
                                           DoubleCase{1e-5, "1e-05", "1.0000000000000001e-05"},
                                           DoubleCase{2.0 / 257, "0.007782101167315175", "0.0077821011673151752"},
                                           DoubleCase{12345678.0, "12345678", "12345678"}));

TEST(JsonDoubles, ThatAreNotFiniteAreWrittenAsNullInEitherForm) {
    // JSON has no literal for infinity or NaN, so null keeps the document parseable.
    EXPECT_EQ(Written(std::numeric_limits<double>::infinity(), Doubles::kShortest), "null");
    EXPECT_EQ(Written(std::numeric_limits<double>::quiet_NaN(), Doubles::kSeventeenDigits), "null");
}

// The layout both commands rely on: an indented object, one-line arrays and
// objects inside it, and the commas and spaces between their members.
TEST(JsonLayout, IndentsByLevelAndKeepsOneLinePartsOnTheirLine) {
    std::ostringstream out;
    constexpr auto kLine = JsonWriter::Layout::kLine;
    JsonWriter json(out, Doubles::kSeventeenDigits);
    // The inner quotes check escaping inside a field, while the number and the boolean must come
    // out without quotes.
    json.BeginObject().Field("name", "a \"b\"").Field("count", 3).Field("soft", false);
    json.Key("list").BeginArray(kLine).String("T").String("6").EndArray();
    json.Key("rows").BeginArray();
    // A one-line object still takes its indent and comma from the array around it; only its own
    // members stay together.
    json.BeginObject(kLine).Field("ev", 0.1).Field("ok", true).EndObject();
    json.BeginObject(kLine).EndObject();
    json.EndArray();
    // An empty one-line object as the only member of an indented one: the braces close up as {}
    // and no comma follows.
    json.Key("inner").BeginObject().Key("empty").BeginObject(kLine).EndObject().EndObject();
    json.EndObject();
    EXPECT_EQ(out.str(),
              "{\n"
              "  \"name\": \"a \\\"b\\\"\",\n"
              "  \"count\": 3,\n"
              "  \"soft\": false,\n"
              "  \"list\": [\"T\", \"6\"],\n"
              "  \"rows\": [\n"
              "    {\"ev\": 0.10000000000000001, \"ok\": true},\n"
              "    {}\n"
              "  ],\n"
              "  \"inner\": {\n"
              "    \"empty\": {}\n"
              "  }\n"
              "}\n");
}

// The written and read forms are separate because escaping changes the first, and replaced bytes
// change the second as well.
struct StringCase {
    const char* what;
    std::string value;
    std::string written;  // between the quotes
    std::string read;     // what a reader takes from it
};

void PrintTo(const StringCase& c, std::ostream* os) { *os << c.what; }

class JsonStrings : public ::testing::TestWithParam<StringCase> {};

TEST_P(JsonStrings, AreEscapedValidJson) {
    const StringCase& c = GetParam();
    std::ostringstream out;
    JsonWriter(out).BeginArray(JsonWriter::Layout::kLine).String(c.value).EndArray();
    EXPECT_EQ(out.str(), "[\"" + c.written + "\"]\n");
    const Json read = JsonReader::Parse(out.str());
    // Must hold before element 0 is read below.
    ASSERT_EQ(read.AsArray().size(), 1u);
    EXPECT_EQ(read.AsArray()[0].AsString(), c.read);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonStrings,
    ::testing::Values(StringCase{"plain", "Ts", "Ts", "Ts"},
                      StringCase{"quote_and_backslash", "a\"b\\c", "a\\\"b\\\\c", "a\"b\\c"},
                      StringCase{"newline_and_controls", "a\n\t\x1b", "a\\n\\u0009\\u001b", "a\n\t\x1b"},
                      StringCase{"cyrillic_and_a_spade", "Вася♠", "Вася♠", "Вася♠"},
                      // A stray byte has no JSON form: it becomes U+FFFD.
                      StringCase{"bytes_that_are_not_utf8", "a\xff\xc3z\xed\xa0\x80",
                                 "a\\ufffd\\ufffdz\\ufffd\\ufffd\\ufffd", "a\uFFFD\uFFFDz\uFFFD\uFFFD\uFFFD"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace zolvena::odds
