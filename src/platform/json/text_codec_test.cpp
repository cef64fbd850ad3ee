// The text forms of the codec: JSON read on demand and text written straight out, held against
// the document layer's own parser and dump.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/json/json.h"
#include "platform/json/record.h"
#include "platform/json/text_reader.h"
#include "platform/json/text_writer.h"

namespace Platform::Json {
namespace {

using ::testing::HasSubstr;

// The compact text of what the reader reads, or "reader error". A string with spare capacity
// is read in place, other text from a copy, and large texts by the scanner that indexes nothing
// ahead; all must read alike.
std::string ReadBack(std::string_view text) {
  // Reserving 64 bytes past the text's end gives this copy the spare capacity that in-place
  // reading asks for; text itself is a view and can promise nothing about the bytes behind it.
  std::string padded(text);
  padded.reserve(text.size() + 64);
  // Only JsonReaderException turns into a result. Any other exception leaves ReadBack and fails
  // the test, so a wrong exception type cannot pass for a refusal.
  auto read = [](auto parse) -> std::string {
    try {
      return Dump(parse());
    } catch (const JsonReaderException&) {
      return "reader error";
    }
  };
  std::string copy = read([&] { return ParseDocument(text); });
  std::string in_place = read([&] { return ParseDocument(padded); });
  std::string streamed = read([&] {
    // The mode is named outright because the cases are short, and Parse would choose this scanner
    // only for texts above kStreamFrom.
    TextReader reader(text, 0, TextReader::Mode::Streamed);
    Document document = reader.TakeDocument();
    // TakeDocument takes one value. Finish then accounts for the rest of the text, so that "[1] 2"
    // is refused here as it is by ParseDocument.
    reader.Finish();
    return document;
  });
  // When the three routes disagree, the result names all three outcomes. It then equals no
  // expected text, and the failure shows which route differs.
  if (copy == in_place && copy == streamed) return copy;
  return "copy: " + copy + ", in place: " + in_place + ", streamed: " + streamed;
}

// Depth counts arrays, the innermost being empty: Nested(2) is "[[]]".
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(TextReader, ReadsWhatTheDocumentLayerReadsAndRefusesTheRest) {
  struct Case {
    // A std::string and not a C string, since some cases hold a NUL byte and are built with an
    // explicit length.
    std::string text;
    std::string read;
  };
  // The number cases sit on the edges of the 64-bit integers: 18446744073709551615 is the largest
  // uint64 and stays an integer, one more becomes a double. Beyond a double's range the two ends
  // differ: 1e-400 becomes zero and keeps its sign, while 1e400 is refused. For nesting, an object
  // around Nested(256) makes 257 levels and so fails.
  const Case cases[] = {
      {" [1 , 2]\n", "[1,2]"},
      {"\xEF\xBB\xBF{\"a\":1}", R"({"a":1})"},
      {"\xEF\xBB[1]", "reader error"},
      {R"("\u00e9\ud83d\ude00\n\/\"\\\b\f\r\t")", "\"é😀\\n/\\\"\\\\\\b\\f\\r\\t\""},
      {R"({"\u0061b":"\u0000"})", R"({"ab":"\u0000"})"},
      {R"("\ud800")", "reader error"},
      {R"("\udc00")", "reader error"},
      {R"("\ud800\u0041")", "reader error"},
      {R"("\x")", "reader error"},
      {R"("\u12g4")", "reader error"},
      {"\"a\x01\"", "reader error"},
      {R"(["abc"x])", "reader error"},
      {R"({"a":"x":],"b":1})", "reader error"},
      {R"(["x":1])", "reader error"},
      {"\"\xff\"", "reader error"},
      // Text that ends inside a value.
      {R"("abc)", "reader error"},
      {R"(["a)", "reader error"},
      {R"("\)", "reader error"},
      {R"("\u12)", "reader error"},
      {R"("\ud83d\u)", "reader error"},
      {"[1", "reader error"},
      {R"({"a":)", "reader error"},
      {R"({"a")", "reader error"},
      {"{\"a\x01\":1}", "reader error"},
      // Numbers as the document layer holds them.
      {"18446744073709551615", "18446744073709551615"},
      {"18446744073709551616", "1.8446744073709552e+19"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"-9223372036854775809", "-9.223372036854776e+18"},
      {"-0", "0"},
      {"-0.0", "-0.0"},
      {"1.5e+3", "1500.0"},
      {"1E2", "100.0"},
      {"1e-400", "0.0"},
      {"-1e-400", "-0.0"},
      {"0.00001e-330", "0.0"},
      {"1e400", "reader error"},
      {"1.7976931348623159e308", "reader error"},
      {"01", "reader error"},
      {"1.", "reader error"},
      {".5", "reader error"},
      {"-", "reader error"},
      {"1e", "reader error"},
      {"+1", "reader error"},
      {"0x1", "reader error"},
      {"NaN", "reader error"},
      {"[1x]", "reader error"},
      // Literals and structure.
      {"[true,false,null]", "[true,false,null]"},
      {"tru", "reader error"},
      {"[nul]", "reader error"},
      {"[truefalse]", "reader error"},
      {"[true false]", "reader error"},
      {"[1,]", "reader error"},
      {R"({"a":1,})", "reader error"},
      {R"({"a" 1})", "reader error"},
      {"{1:2}", "reader error"},
      {"{'a':1}", "reader error"},
      {"[1]]", "reader error"},
      {"[[1]", "reader error"},
      {R"({"a":1}})", "reader error"},
      {"", "reader error"},
      {"  ", "reader error"},
      {"[1] 2", "reader error"},
      {R"("a" "b")", "reader error"},
      {std::string("[1]\0", 4), "reader error"},
      {std::string("[1]\0[2]", 7), "reader error"},
      // A repeated key keeps its first place and takes the later value.
      {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
      // Nesting up to 256 levels.
      {Nested(256), Nested(256)},
      {Nested(257), "reader error"},
      {R"({"a":)" + Nested(256) + "}", "reader error"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadBack(c.text), c.read) << c.text;

  // Many members, a repeat of the first among them.
  std::string many = "{";
  // Every member leaves a comma behind it, so the text is only well formed once the repeated k0
  // closes the object.
  for (int i = 0; i < 40; ++i) many += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  many += "\"k0\":\"last\"}";
  Document document = ParseDocument(many);
  // There are 41 members in the text but 40 keys, k0 to k39. The later "last" lands in the first
  // place, where k0 first stood.
  EXPECT_EQ(document.size(), 40u);
  EXPECT_EQ(document.begin().value(), "last");
}

struct Item {
  std::optional<std::string> Name{};
  // Num is not nullable, so a null for it is well-formed JSON that does not fit. The tests below
  // use this to provoke a JsonSerializationException.
  int32_t Num = 0;
};
// The JSON names are "name" and "num", as the texts below spell them.
GAME_RECORD(Item, Name, Num);

// A value that does not fit must not end the reading early: the rest of the text is still checked,
// and a syntax fault found later decides the exception type.
TEST(TextReader, MalformedTextIsReportedAsSuchEvenAfterAValueFailedToFit) {
  // The null for num comes first and the missing comma in [1 2] after it, so the fitting failure
  // is met before the syntax fault. The reserved string and the literal cover both the in-place
  // and the copied route.
  std::string padded = R"({"num":null,"rest":[1 2]})";
  padded.reserve(padded.size() + 64);
  EXPECT_THROW(Parse<Item>(padded), JsonReaderException);
  EXPECT_THROW(Parse<Item>(R"({"num":null,"rest":[1 2]})"), JsonReaderException);
  EXPECT_THROW(Parse<Item>(R"({"num":"x","rest":"\q"})"), JsonReaderException);
  EXPECT_THROW(Parse<Item>(R"({"num":null} trailing)"), JsonReaderException);
  // Exceeding the nesting limit counts as malformed text, even inside a member the record does not
  // have.
  EXPECT_THROW(Parse<Item>(R"({"num":null,"rest":)" + Nested(300) + "}"), JsonReaderException);
  // The counterpart of the cases above: with sound text after the null, the fitting failure is
  // what surfaces.
  EXPECT_THROW(Parse<Item>(R"({"num":null,"rest":[1]})"), JsonSerializationException);
  // What the codec skips is checked too.
  EXPECT_THROW(Parse<Item>(R"({"other":[1.],"num":1})"), JsonReaderException);
  EXPECT_THROW(Parse<Item>(R"({"other":{"a":tru},"num":1})"), JsonReaderException);
  EXPECT_EQ(Parse<Item>(R"({"other":{"a":[true,{"b":"\u00e9"}]},"num":1})").Num, 1);
}

// Texts above the streaming size are read without an index: the same records, faults at the
// same bytes, and lists of large records keep no more room than their elements.
TEST(TextReader, LargeTextsReadAsSmallOnesDo) {
  // The size of the text before each append goes into the name, which makes names unique. The
  // first is "item é 1", because the text is then just "[".
  std::string text = "[";
  while (text.size() <= TextReader::kStreamFrom)
    text += R"({"name":"item \u00e9 )" + std::to_string(text.size()) + R"(","num":7,"other":[1,{"a":null}]},)";
  // The last element goes without a comma, and its 8 occurs as "8}" at the very end, where the
  // search below finds it.
  text += R"({"name":"last","num":8}])";
  auto items = Parse<std::vector<Item>>(text);
  ASSERT_GT(items.size(), 1000u);
  EXPECT_EQ(items.front().Name, "item \u00e9 1");
  EXPECT_EQ(items.back().Name, "last");
  EXPECT_EQ(items.back().Num, 8);
  // A vector grown element by element usually ends with spare capacity, so this equality fails if
  // the reader leaves the growth as it is.
  EXPECT_EQ(items.capacity(), items.size());

  std::string broken = text;
  size_t at = broken.rfind("8}");
  // The insertion turns the final 8 into 8x. The error must name the byte where the number starts,
  // which is at, and not that of the x.
  broken.insert(at + 1, "x");
  try {
    Parse<std::vector<Item>>(broken);
    ADD_FAILURE() << "a broken number was read";
  } catch (const JsonReaderException& e) {
    EXPECT_THAT(e.what(), HasSubstr("invalid number at byte " + std::to_string(at)));
  }
  // Without the closing bracket the array never ends; with an x after it, text is left over. Both
  // must be noticed at the far end of a large text.
  EXPECT_THROW(Parse<std::vector<Item>>(text.substr(0, text.size() - 1)), JsonReaderException);
  EXPECT_THROW(Parse<std::vector<Item>>(text + "x"), JsonReaderException);
}

// Only the first value counts: what follows it is not read, whatever it is, and the value's
// own faults still count. In place and from a copy alike.
TEST(TextReader, FirstValueReadsTheValueAndIgnoresWhatFollows) {
  struct Case {
    std::string text;
    std::string read;
  };
  // Results are written as name/num, so "/1" is an item without a name. The case with }, a quote
  // and ] inside a name checks that characters in a string do not end the value. A null for num
  // still fails to fit even though a good object follows.
  const Case cases[] = {
      {R"({"name":"a","num":1} {"num":2})", "a/1"},
      {R"({"num":1}xyz)", "/1"},
      {R"({"num":1}}])", "/1"},
      {R"({"num":1} "never closed)", "/1"},
      {"{\"num\":1}\xff\xfe", "/1"},
      {R"({"name":"}\"]","num":3} ]})", "}\"]/3"},
      {"\xEF\xBB\xBF {\"num\":4}\n{", "/4"},
      {"null trailing", "null"},
      {R"({"num":1)", "reader error"},
      {R"({"num" 1} {"num":2})", "reader error"},
      {R"({"num":null} {"num":2})", "serialization error"},
      {"", "reader error"},
      {"  ", "reader error"},
  };
  for (const auto& c : cases) {
    std::string padded = c.text;
    padded.reserve(padded.size() + 64);
    for (bool in_place : {false, true}) {
      std::string read;
      try {
        // The argument's type chooses the route: the padded std::string can be read in place, the
        // string_view is copied. Reading an optional lets a leading null come back as "null"
        // instead of as an error.
        auto item = in_place ? ParseFirst<std::optional<Item>>(padded) : ParseFirst<std::optional<Item>>(std::string_view(c.text));
        read = item ? item->Name.value_or("") + "/" + std::to_string(item->Num) : "null";
      } catch (const JsonReaderException&) {
        read = "reader error";
      } catch (const JsonSerializationException&) {
        read = "serialization error";
      }
      EXPECT_EQ(read, c.read) << c.text << (in_place ? " (in place)" : " (copy)");
    }
  }
  // Values without a closing bracket must find their own end: a literal or number at the space, a
  // string at its quote.
  EXPECT_EQ(ParseFirst<bool>(std::string_view("true false")), true);
  EXPECT_EQ(ParseFirst<int32_t>(std::string_view("12 34")), 12);
  EXPECT_EQ(ParseFirst<std::string>(std::string_view(R"("s"x)")), "s");
  EXPECT_THROW(Parse<Item>(R"({"num":1} {})"), JsonReaderException) << "Parse still takes one value only";
}

TEST(TextReader, ObjectsWithManyMembersKeepTheirOrderAndAreFoundByKey) {
  // Large enough that lookups must not scan the earlier keys: comparing each new key with all
  // before it would take about 20 billion comparisons.
  constexpr int kMembers = 200'000;
  std::string text = "{";
  // Keys run from row199999 down to row0, so neither sorting nor counting upwards would reproduce
  // the order.
  for (int i = kMembers - 1; i >= 0; --i) text += "\"row" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  // Repeating row7 at the end changes its value only. The size stays at 200000 and row0 remains
  // the last member.
  text += "\"row7\":-7}";
  auto table = Parse<OrderedMap<std::string, int32_t>>(text);
  ASSERT_EQ(table.size(), static_cast<size_t>(kMembers));
  EXPECT_EQ(table.begin()->first, "row" + std::to_string(kMembers - 1));
  EXPECT_EQ(table.find(std::string_view("row123456"))->second, 123456);
  EXPECT_EQ(table.at("row7"), -7);
  EXPECT_EQ(std::prev(table.end())->first, "row0");
  Document document = ParseDocument(text);
  EXPECT_EQ(document.size(), static_cast<size_t>(kMembers));
  EXPECT_EQ(document["row7"], -7);
}

// The wire forms of the document layer, for text written straight from values.
TEST(TextWriter, WritesWhatTheDocumentLayerDumps) {
  Document document = ParseDocument(R"({"a":[],"b":{},"c":[1,-2,18446744073709551615,0.1,1e+16,5e-324,-0.0,true,null],)"
                                    R"("d":{"e":[{"f":"g"},[]],"h":"\u0001\u001f\u007f\"\\é"}})");
  for (const char* bytes : {"\xC3\x28", "\xE0\x80\x80", "\xED\xA0\x80x", "\xF4\x90\x80\x80", "a\xE2\x82", "\xF0\x9F\x98",
                            "\xC0\xAF", "\x80", "\xFF\xFE", "ok\xE6\x97\xA5\xE6\x9C\xAC\xE8"}) {
    // The strings are put into the document directly, since the parser refuses such bytes. On the
    // first pass, "bytes" is created as null and push_back makes it an array.
    document["bytes"].push_back(std::string(bytes));
  }
  // The explicit length keeps the leading NUL, which would otherwise end the string at once.
  document["bytes"].push_back(std::string("\0a", 2));
  for (bool indent : {false, true}) {
    EXPECT_EQ(Write(document, {.indent = indent}), Dump(document, indent)) << indent;
    // An empty array at the top level is checked apart from the nested ones, as indentation must
    // not open a line for elements that are not there.
    EXPECT_EQ(Write(Document::array(), {.indent = indent}), Dump(Document::array(), indent));
  }
}

// Each member brings a different kind of value: nullable list elements, integer map keys, an
// insertion-ordered map, free-form JSON, a float and an int64.
struct Shelf {
  std::optional<std::vector<std::optional<Item>>> Items{};
  std::map<int32_t, double> Weights{};
  std::optional<OrderedMap<std::string, std::vector<bool>>> Flags{};
  Document Extra{};
  float Ratio = 0;
  int64_t Big = 0;
};
GAME_RECORD(Shelf, Items, Weights, Flags, Extra, Ratio, Big);

// U+0085, U+2028 and U+2029 go escaped, by the writer and the dump alike; other non-ASCII as
// it is.
TEST(TextWriter, LineSeparatorsAreEscaped) {
  // U+2027 and U+202A are the direct neighbours of the two escaped separators and stay as they
  // are, which catches a range that is one too wide.
  const std::string text = "a\u0085b\u2028c\u2029d\u00e9\u2027\u202a";
  const std::string escaped = "\"a\\u0085b\\u2028c\\u2029d\u00e9\u2027\u202a\"";
  EXPECT_EQ(Write(text), escaped);
  EXPECT_EQ(Dump(ToDocument(text)), escaped);
  // Map keys go through the same escaping as values.
  EXPECT_EQ(Write(std::map<std::string, int32_t>{{"k\u2028", 1}}), "{\"k\\u2028\":1}");
  EXPECT_EQ(Parse<std::string>(escaped), text);
}

TEST(TextWriter, RecordsWriteWhatTheirDocumentsDump) {
  Shelf shelf;
  shelf.Items = std::vector<std::optional<Item>>{Item{.Name = "é\n", .Num = 1}, std::nullopt, Item{}};
  // Negative map keys and a NaN are included because JSON has neither integer keys nor a NaN: they
  // appear as "-1" and as the text "NaN".
  shelf.Weights = {{-1, 0.5}, {7, std::nan("")}};
  shelf.Flags = OrderedMap<std::string, std::vector<bool>>{{"x", {true, false}}, {"", {}}};
  shelf.Extra = ParseDocument(R"({"z":[1,{"y":null}],"a":"b"})");
  shelf.Ratio = 0.1f;
  shelf.Big = -5;
  for (bool indent : {false, true}) {
    std::string text = Write(shelf, {.indent = indent});
    EXPECT_EQ(text, Dump(ToDocument(shelf), indent));
    // Texts are compared instead of records, since a NaN is unequal to itself and Shelf has no
    // comparison.
    EXPECT_EQ(Write(Parse<Shelf>(text), {.indent = indent}), text);
  }
  EXPECT_THAT(Write(shelf), HasSubstr(R"("weights":{"-1":0.5,"7":"NaN"})"));
}

template <typename T>
bool SameBits(T a, T b) {
  // Comparing bytes tells -0.0 from 0.0, which == treats as equal. T must be a type without
  // padding, such as float or double.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(RecordCodec, EveryFloatAndDoubleWrittenReadsBackToTheSameValue) {
  using FloatLimits = std::numeric_limits<float>;
  using DoubleLimits = std::numeric_limits<double>;
  // The largest, smallest and denormal values need the most care in rounding. 16777217 is one
  // above 2^24 and has no float of its own, so the literal is already 16777216.
  for (float value : {FloatLimits::max(), FloatLimits::lowest(), FloatLimits::min(), FloatLimits::denorm_min(),
                      -FloatLimits::denorm_min(), 0.1f, -0.0f, 3.4028233e38f, 16777217.0f}) {
    std::string text = Write(value);
    EXPECT_TRUE(SameBits(Parse<float>(text), value)) << text;
    // The same value also goes through a Document, so both ways of holding it must give back the
    // same bits.
    EXPECT_TRUE(SameBits(FromDocument<float>(ToDocument(value)), value)) << text;
  }
  for (double value : {DoubleLimits::max(), DoubleLimits::lowest(), DoubleLimits::min(), DoubleLimits::denorm_min(),
                       0.1, -0.0, 1e300}) {
    std::string text = Write(value);
    EXPECT_TRUE(SameBits(Parse<double>(text), value)) << text;
    EXPECT_TRUE(SameBits(FromDocument<double>(ToDocument(value)), value)) << text;
  }
  // Beyond what rounds to a finite float.
  EXPECT_THROW(Parse<float>("3.4028236e38"), JsonSerializationException);
  // This value fits a double but exceeds float's range on the negative side, so it must fail
  // instead of becoming an infinity.
  EXPECT_THROW(Parse<float>("-1e39"), JsonSerializationException);
}

// Text counts as valid when ValidUtf8 leaves it unchanged.
bool IsValidUtf8(const std::string& text) { return ValidUtf8(text) == text; }

enum class Tint : int32_t { Red = 1 };
JSON_ENUM(Tint, Red);

TEST(RecordCodec, ErrorTextsAreValidUtf8WhateverTheInput) {
  auto message_of = [](auto&& decode) -> std::string {
    try {
      decode();
    } catch (const JsonException& e) {
      std::string text = e.Message();
      // The message of an inner ArgumentException is appended so that the checks below cover it
      // too, as it can also quote the input.
      if (auto* inner = FindInChain<ArgumentException>(e.InnerException())) text += " / " + inner->Message();
      return text;
    }
    return "decoded";
  };
  Document keys = Document::object();
  keys["\xff\xfe"] = 1;
  std::string integer_key = message_of([&] { FromDocument<std::map<int32_t, int32_t>>(keys); });
  // Each of the two bad bytes becomes one replacement character, U+FFFD, whose UTF-8 form is EF BF
  // BD.
  EXPECT_EQ(integer_key, "failed to parse json property \xEF\xBF\xBD\xEF\xBF\xBD into int32");
  std::string enum_key = message_of([&] { FromDocument<std::map<Tint, int32_t>>(keys); });
  EXPECT_TRUE(IsValidUtf8(enum_key)) << enum_key;
  Document nested = Document::object();
  // The "x" cannot be read as Num, which forces an error whose path has to quote the bad key.
  nested["\xc3"]["Num"] = "x";
  std::string path = message_of([&] { FromDocument<std::map<std::string, Item>>(nested); });
  EXPECT_THAT(path, HasSubstr("Path '\xEF\xBF\xBD.Num'."));
  for (std::string text : {"\"\xff\"", "[\xc3]", "{\"\xe2\x82\":1}", "nul\xff"}) {
    std::string reader = message_of([&] { ParseDocument(text); });
    EXPECT_NE(reader, "decoded");
    EXPECT_TRUE(IsValidUtf8(reader)) << reader;
  }
}

template <typename A, typename B>
struct Pair {
  A first{};
  B second{};
};
// The parentheses around Pair<A, B> keep its comma from splitting the macro argument.
JSON_TEMPLATE_RECORD((typename A, typename B), (Pair<A, B>), first, second);

template <typename T>
struct Boxed {
  T value{};
};
// With the game rules handed in, an int64 value is written as text: 9 becomes "9".
JSON_TEMPLATE_RECORD_WITH((typename T), Boxed<T>, kGameRecordRules, value);

// long long is tested by name because it can be a different type from int64_t of the same size.
static_assert(IntegerType<int8_t> && IntegerType<uint64_t> && IntegerType<long long>);
static_assert(!IntegerType<bool> && !IntegerType<char> && !IntegerType<char8_t> && !IntegerType<double>);

TEST(RecordCodec, TemplatedRecordsAreDescribedOnce) {
  auto pair = Parse<Pair<int32_t, std::string>>(R"({"first":3,"second":"x"})");
  EXPECT_EQ(pair.first, 3);
  EXPECT_EQ(pair.second, "x");
  EXPECT_EQ(Write(Pair<bool, std::optional<int32_t>>{}), R"({"first":false,"second":null})");
  EXPECT_EQ(Write(Boxed<int64_t>{.value = 9}), R"({"value":"9"})");
}

// Converter operations may go by either name; a converter may decode text of its own.
struct Inner {
  int32_t Num = 0;
};
JSON_RECORD(Inner, Num);

struct EmbeddedJson {
  // Assigning the written text makes out a JSON string, so {"Num":7} appears quoted and escaped
  // inside the envelope.
  static void WriteJson(const Inner& value, Document& out, const Rules&) { out = Write(value); }
  static void ReadJson(const Document& in, Inner& out, const Rules&) {
    // FailKind has to throw here: for a value that is no string, get_ptr below returns null, which
    // must not be dereferenced.
    if (!in.is_string()) FailKind("a JSON text", in, "Inner");
    out = Parse<Inner>(*in.get_ptr<const Document::string_t*>());
  }
};

struct Envelope {
  Inner Payload{};
  std::vector<Inner> More{};
};
// The converter belongs to the member Payload, not to the type Inner, so the elements of More are
// still plain objects.
JSON_RECORD(Envelope, (Payload, With<EmbeddedJson>), More);

TEST(RecordCodec, ConvertersGetTheDocumentOfTheirValueOnly) {
  // Payload comes last in the text although it is declared first; the converter must receive its
  // string alone, whatever precedes it.
  auto envelope = Parse<Envelope>(R"({"More":[{"Num":2}],"Payload":"{\"Num\":7}"})");
  EXPECT_EQ(envelope.Payload.Num, 7);
  EXPECT_EQ(envelope.More.at(0).Num, 2);
  EXPECT_EQ(Write(envelope), R"({"Payload":"{\"Num\":7}","More":[{"Num":2}]})");
  EXPECT_THAT([] { Parse<Envelope>(R"({"Payload":5})"); },
              ::testing::ThrowsMessage<JsonSerializationException>(
                  HasSubstr("Expected a JSON text for Inner, got a number. Path 'Payload'.")));
}

TEST(OrderedMapTest, KeepsInsertionOrderThroughErasesAndGrowth) {
  OrderedMap<std::string, int> map;
  for (int i = 0; i < 1000; ++i) map.try_emplace("k" + std::to_string(i), i);
  // Erasing every second key leaves gaps throughout the map; the odd keys must still be found,
  // with their values, and k1 must now come first.
  for (int i = 0; i < 1000; i += 2) EXPECT_EQ(map.erase("k" + std::to_string(i)), 1u);
  EXPECT_EQ(map.erase("k0"), 0u);
  ASSERT_EQ(map.size(), 500u);
  EXPECT_EQ(map.begin()->first, "k1");
  for (int i = 1; i < 1000; i += 2) ASSERT_EQ(map.at("k" + std::to_string(i)), i);
  EXPECT_FALSE(map.contains(std::string_view("k2")));
  map.insert_or_assign("k1", -1);
  // k0 was erased, so it is a new key and goes to the end, while k1 keeps its first place when its
  // value is replaced.
  map["k0"] = 0;
  EXPECT_EQ(map.begin()->second, -1);
  EXPECT_EQ(std::prev(map.end())->first, "k0");
  // The key 5 occurs twice: its first place stays and the later value 3 wins, leaving two entries.
  OrderedMap<int32_t, int32_t> numbers{{5, 1}, {-1, 2}, {5, 3}};
  EXPECT_EQ(numbers, (OrderedMap<int32_t, int32_t>{{5, 3}, {-1, 2}}));
}

}  // namespace
}  // namespace Platform::Json
