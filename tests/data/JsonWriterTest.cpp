/*
 * Pins down the text JsonWriter produces, by comparing complete outputs rather than parsing them.
 * Number formatting is tested through the static FormatFloat, first against fixed texts and then
 * by reading the text back and comparing bits. The other tests drive a writer through its Begin,
 * Key, value and End calls and look at Text(). A value JSON has no form for shows up through Ok()
 * and Error() while the text stays well formed.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <random>

#include "data/JsonWriter.h"
#include "data/UserDataJson.h"

using namespace Stonemere;

TEST(JsonWriter, FloatsAreShortestAndAlwaysCarryAFraction) {
  const struct {
    float Value;
    const char* Text;
  } cases[] = {
      {300.0f, "300.0"},  {0.1f, "0.1"},         {12.5f, "12.5"},     {-3.0f, "-3.0"},
      {0.0f, "0.0"},      {-0.0f, "-0.0"},       {1e20f, "1.0e+20"},  {1.5e-10f, "1.5e-10"},
      {16777216.0f, "16777216.0"},               {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1.0e-45"}, {123456.79f, "123456.79"},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonWriter::FormatFloat(c.Value), c.Text) << c.Value;
}

// Every float text must read back (through the save reader's double path) to the same bits.
TEST(JsonWriter, FloatTextReadsBackToTheSameValue) {
  // The shortest text of these, 7.038531e-26, turns into the neighbouring float through a double.
  for (const std::uint32_t bits : {0x15ae43fdu, 0x95ae43fdu}) {
    const float value = std::bit_cast<float>(bits);
    const std::string text = JsonWriter::FormatFloat(value);
    // Comparing bits instead of values tells -0.0 from 0.0. The text is rounded twice, to a double
    // and then to a float, which is where a neighbouring value can slip in.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(float(std::strtod(text.c_str(), nullptr))), bits) << text;
  }
  // The fixed seed gives the same 200000 bit patterns on each run, so a failure can be repeated.
  // Infinities and NaNs are skipped because they have no number text.
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) {
    const float value = std::bit_cast<float>(std::uint32_t(random()));
    if (!std::isfinite(value)) continue;
    const std::string text = JsonWriter::FormatFloat(value);
    const double wide = std::strtod(text.c_str(), nullptr);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(float(wide)), std::bit_cast<std::uint32_t>(value)) << text;
  }
}

TEST(JsonWriter, CompactAndIndentedForms) {
  for (const bool indented : {false, true}) {
    JsonWriter out(indented);
    out.BeginObject();
    out.Key("a");
    out.BeginArray();
    out.Int(1);
    out.Int(-2);
    out.EndArray();
    out.Key("b");
    out.BeginObject();
    out.EndObject();
    out.Key("c");
    out.Null();
    out.EndObject();
    EXPECT_EQ(out.Text(), indented ? "{\n    \"a\": [\n        1,\n        -2\n    ],\n    \"b\": {},\n    \"c\": null\n}"
                                   : "{\"a\":[1,-2],\"b\":{},\"c\":null}");
  }
}

TEST(JsonWriter, StringsAreEscapedAndAlwaysValidUtf8) {
  // The "nul" case passes its length, 5, because a plain literal would end at the zero byte.
  // Malformed input gets one U+FFFD per bad byte: the two bytes of the cut sequence give two, the
  // three of the surrogate give three.
  const struct {
    std::string In;
    std::string Out;
  } cases[] = {
      {"Name", "\"Name\""},
      {"quote\" back\\ nl\n tab\t", "\"quote\\\" back\\\\ nl\\n tab\\t\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"\x1f", "\"\\u001f\""},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
      {"bad\xFF byte", "\"bad\xEF\xBF\xBD byte\""},
      {"cut \xE2\x82", "\"cut \xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"overlong \xC0\xAF", "\"overlong \xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"surrogate \xED\xA0\x80", "\"surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    JsonWriter out;
    out.String(c.In);
    EXPECT_EQ(out.Text(), c.Out);
  }
}

TEST(JsonWriter, NonFiniteNumbersAreReportedNotWritten) {
  JsonWriter out;
  out.BeginObject();
  out.Key("Gold");
  // The writer puts null in place of the value, and the error names the key it was written under.
  out.Float(std::numeric_limits<float>::infinity());
  out.EndObject();
  EXPECT_FALSE(out.Ok());
  EXPECT_NE(out.Error().find("Gold"), std::string::npos);
  EXPECT_EQ(out.Text(), "{\"Gold\":null}");
}
