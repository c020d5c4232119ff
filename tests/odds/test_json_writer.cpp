#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

#include "odds/cli/json_writer.h"

namespace zolvena::odds {
namespace {

using Doubles = JsonWriter::Doubles;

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
    const char* shortest;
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
    EXPECT_EQ(Written(std::numeric_limits<double>::infinity(), Doubles::kShortest), "null");
    EXPECT_EQ(Written(std::numeric_limits<double>::quiet_NaN(), Doubles::kSeventeenDigits), "null");
}

// The layout both commands rely on: an indented object, one-line arrays and
// objects inside it, and the commas and spaces between their members.
TEST(JsonLayout, IndentsByLevelAndKeepsOneLinePartsOnTheirLine) {
    std::ostringstream out;
    constexpr auto kLine = JsonWriter::Layout::kLine;
    JsonWriter json(out, Doubles::kSeventeenDigits);
    json.BeginObject().Field("name", "a \"b\"").Field("count", 3).Field("soft", false);
    json.Key("list").BeginArray(kLine).String("T").String("6").EndArray();
    json.Key("rows").BeginArray();
    json.BeginObject(kLine).Field("ev", 0.1).Field("ok", true).EndObject();
    json.BeginObject(kLine).EndObject();
    json.EndArray();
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

}  // namespace
}  // namespace zolvena::odds
