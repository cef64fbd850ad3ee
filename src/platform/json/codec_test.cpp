/*
 * Checks the record codec from its callers' side: C++ values go out through Write and come back
 * through Parse or FromDocument, and the exact text, value or exception is compared. The sample
 * types come first, each record followed by the macro that lists its members and settles its
 * rules, because the codec finds that description through the type at compile time. The tests
 * share these types but no state, so they can run in any order. Several compare error texts word
 * for word, so rewording a message in the codec means changing the expectation here too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "platform/json/json.h"
#include "platform/json/record.h"

namespace Korvane::Services::Emberwake {

// The underlying type is signed, so None goes out through the signed branch of WriteTo as -1.
enum class DungeonEventsType : int32_t { Start = 0, End = 1, BossFight = 2, None = -1 };
JSON_ENUM(DungeonEventsType, Start, End, BossFight, None);

struct ChestItem {
  // Empty optional and empty list are two states: the first is left out of the text, the second is
  // written as [].
  std::optional<std::vector<int32_t>> IDs{};
  int32_t Num = 0;
  bool operator==(const ChestItem&) const = default;
};
GAME_RECORD(ChestItem, IDs, Num);

struct DungeonEvents {
  DungeonEventsType Type = DungeonEventsType::Start;
  std::optional<std::string> Name{};
  float Weight = 0;
  // The inner optional lets a null element keep its place in the list: it is read as nullopt,
  // apart from the empty text "".
  std::optional<std::vector<std::optional<std::string>>> Tags{};
  std::optional<std::vector<ChestItem>> Chests{};
  // Written in insertion order, where a std::map would sort the keys.
  std::optional<Platform::OrderedMap<int32_t, int32_t>> SpecialBlockExtraWeight{};
  std::optional<ChestItem> Main{};
  bool operator==(const DungeonEvents&) const = default;
};
GAME_RECORD(DungeonEvents, Type, Name, Weight, Tags, Chests, SpecialBlockExtraWeight, Main);

struct AreaRow {
  int32_t Id = 0;
  std::optional<std::string> Area_Spot{};
  int32_t HpMax = 0;
};
// A parenthesised entry gives one member an option of its own; here the name hpMax replaces the
// spelling HpMax, which this family would otherwise keep, as it does for Id and Area_Spot.
GAME_CONFIG_RECORD(AreaRow, Id, Area_Spot, (HpMax, Name("hpMax")));

}  // namespace Korvane::Services::Emberwake

namespace Platform::Json {
namespace {

using namespace Korvane::Services::Emberwake;
using ::testing::HasSubstr;

// The values have gaps, so numbers such as 42 and 99 can stand for a value without a name.
enum class Channel : int32_t { Unknown = 0, TapTap = 3, GooglePlay = 7 };
JSON_ENUM(Channel, Unknown, TapTap, GooglePlay);

struct Account {
  int64_t Uid = 0;
  std::optional<int64_t> Parent{};
  std::vector<int64_t> Friends{};
  std::optional<std::string> Nick{};
  Channel Home = Channel::Unknown;
  std::map<Channel, int32_t> Scores{};
  std::string Token{};
  bool operator==(const Account&) const = default;
};
// ByName concerns the value of Home only. The keys of Scores are names in any case, since WriteKey
// takes no rules and uses a name wherever the enumeration has one. Token is required, so a text
// that is to decode as an Account must carry it.
JSON_RECORD(Account, Uid, Parent, Friends, Nick, (Home, ByName), Scores, (Token, Required));

struct SignedOrder {
  int64_t Amount = 0;
  int64_t Plain = 0;
};
GAME_RECORD(SignedOrder, Amount, (Plain, AsNumber));

// Goes through a Document and no C++ type, so the result shows parsing and dumping without any
// record rules.
std::string Compact(std::string_view text) { return Dump(ParseDocument(text)); }

TEST(RecordCodec, NamesFollowTheFamilyAndTheOverride) {
  // Only the first letter is lowered: IDs becomes iDs, not ids.
  EXPECT_EQ(Write(ChestItem{.IDs = std::vector<int32_t>{1, 2}, .Num = 3}), R"({"iDs":[1,2],"num":3})");
  EXPECT_EQ(Write(AreaRow{.Id = 1, .Area_Spot = "a", .HpMax = 9}), R"({"Id":1,"Area_Spot":"a","hpMax":9})");
  // A fresh record writes its value members only (game family) or everything, absent as
  // null (the writer's defaults).
  EXPECT_EQ(Write(DungeonEvents{}), R"({"type":0,"weight":0.0})");
  EXPECT_EQ(Write(Account{}),
            R"({"Uid":0,"Parent":null,"Friends":[],"Nick":null,"Home":"Unknown","Scores":{},"Token":""})");
  // Present but empty is not absent.
  EXPECT_EQ(Write(ChestItem{.IDs = std::vector<int32_t>{}}), R"({"iDs":[],"num":0})");
}

TEST(RecordCodec, ReadingMatchesExactlyThenIgnoringCaseAndSkipsUnknownMembers) {
  // None of the three known names matches exactly, so each is found by the search that ignores
  // case. The value of "Other" is nested and has to be skipped as a whole, or the reader would go
  // on inside it.
  auto row = Parse<AreaRow>(R"({"area_spot":"x","ID":4,"HPMAX":7,"Other":[1,{"a":2}]})");
  EXPECT_EQ(row.Area_Spot, "x");
  EXPECT_EQ(row.Id, 4);
  EXPECT_EQ(row.HpMax, 7);
  // Both spellings present: each fills the same member, the later one wins.
  EXPECT_EQ(Parse<ChestItem>(R"({"num":1,"NUM":2})").Num, 2);
  // A member the object does not carry keeps its start value.
  EXPECT_EQ(Parse<ChestItem>("{}"), ChestItem{});
}

TEST(RecordCodec, RoundTripKeepsEveryKindAndTheMapOrder) {
  DungeonEvents e;
  e.Type = DungeonEventsType::None;
  e.Name = "洞窟";
  // As a double this is 0.10000000149011612; the text is 0.1 only because WriteTo tells
  // WriteFloating that the value is a float.
  e.Weight = 0.1f;
  e.Tags = std::vector<std::optional<std::string>>{"a", std::nullopt, ""};
  e.Chests = std::vector<ChestItem>{{.IDs = std::vector<int32_t>{5}, .Num = 1}, {}};
  // The optional has to hold a map before it is dereferenced below; using an empty one is
  // undefined behaviour.
  e.SpecialBlockExtraWeight.emplace();
  (*e.SpecialBlockExtraWeight)[5] = 10;
  (*e.SpecialBlockExtraWeight)[-1] = 2;
  e.Main = ChestItem{.Num = 4};
  std::string text = Write(e);
  EXPECT_EQ(text,
            R"({"type":-1,"name":"洞窟","weight":0.1,"tags":["a",null,""],"chests":[{"iDs":[5],"num":1},)"
            R"({"num":0}],"specialBlockExtraWeight":{"5":10,"-1":2},"main":{"num":4}})");
  EXPECT_EQ(Parse<DungeonEvents>(text), e);
}

TEST(RecordCodec, NullRules) {
  // Null for a reference member reads as absent; for a value member the whole body fails.
  EXPECT_EQ(Parse<ChestItem>(R"({"iDs":null,"num":3})"), ChestItem{.Num = 3});
  EXPECT_THROW(Parse<ChestItem>(R"({"num":null})"), JsonSerializationException);
  // Elements: null is an absent element for texts, records, lists, maps; an error for values.
  auto e = Parse<DungeonEvents>(R"({"tags":[null,"b"]})");
  // The outer parentheses keep the comma between the braces from being taken as a separator of
  // macro arguments.
  EXPECT_EQ(e.Tags, (std::vector<std::optional<std::string>>{std::nullopt, "b"}));
  EXPECT_THROW(Parse<ChestItem>(R"({"iDs":[1,null]})"), JsonSerializationException);
  // A record held by value cannot be absent: null gives it its start state.
  EXPECT_EQ(Parse<DungeonEvents>(R"({"chests":[null]})").Chests, std::vector<ChestItem>{ChestItem{}});
}

struct Notice {
  int32_t Num = 0;
  bool operator==(const Notice&) const = default;
};
// Each value has an enumeration type of its own, so a change in their order fails to compile
// instead of silently changing a rule.
constexpr Rules kDroppingRules{NameStyle::LowerFirst, AbsentMembers::Omit, Int64Form::Number, EnumForm::Number,
                               RecordRules::Family, EnumText::Accepted, NullElements::Drop};
JSON_RECORD_WITH(Notice, kDroppingRules, Num);
struct NoticeBoard {
  std::vector<Notice> Notices{};
  // The element type is the optional, which is not itself a described record, so DropsNullElements
  // gives false and a null stays as nullopt.
  std::vector<std::optional<Notice>> Maybe{};
};
JSON_RECORD(NoticeBoard, Notices, Maybe);

// ReadList asks the element type's family, not the rules of the record that holds the list.
// NoticeBoard is declared without the dropping rules, and its Notices still lose their nulls.
TEST(RecordCodec, AFamilyThatDropsNullElementsLeavesThemOutOfItsListsWhoeverHoldsThem) {
  for (bool from_document : {false, true}) {
    SCOPED_TRACE(from_document ? "document" : "text");
    // T appears only in the return type and cannot be deduced, which is why the calls below name
    // operator() with its template argument. Both branches must give the same result, as one set
    // of rules serves both readers.
    auto read = [&]<typename T>(std::string_view text) {
      return from_document ? FromDocument<T>(ParseDocument(text)) : Parse<T>(text);
    };
    EXPECT_EQ(read.operator()<std::vector<Notice>>(R"([null,{"num":1},null,{"num":2}])"),
              (std::vector<Notice>{{1}, {2}}));
    auto board = read.operator()<NoticeBoard>(R"({"Notices":[{"num":1},null],"Maybe":[null,{"num":3}]})");
    EXPECT_EQ(board.Notices, std::vector<Notice>{{1}});
    EXPECT_EQ(board.Maybe, (std::vector<std::optional<Notice>>{std::nullopt, Notice{3}}))
        << "an element that may be absent keeps its place";
  }
}

TEST(RecordCodec, WrongKindsAndRangesAreSerializationErrorsWithTheirPath) {
  struct Case {
    std::string json;
    std::string message_part;
  };
  // In the iDs[2] case the text "2" at index 1 converts to a number, so the first failure is the
  // object at index 2. ReadList adds "[2]" to the error, the record level adds "iDs", and the path
  // is put together from the outside in.
  const Case cases[] = {
      {R"({"iDs":"1,2"})", "Expected an array for a list, got a string. Path 'iDs'."},
      {R"({"num":3000000000})", "Value 3000000000 is out of range for int32. Path 'num'."},
      {R"({"num":-2147483649})", "out of range"},
      {R"({"num":1.5})", "not a valid integer"},
      {R"({"num":true})", "Expected a number for int32, got a boolean."},
      {R"({"num":"x"})", "Could not convert the string to int32: not a decimal integer in range."},
      {R"({"iDs":[1,"2",{}]})", "Path 'iDs[2]'."},
      {R"([1])", "Expected an object for Korvane.Services.Emberwake.ChestItem, got an array."},
  };
  // A case that decodes is recorded and the loop goes on, so one run reports all the cases that
  // fail.
  for (const auto& c : cases) {
    try {
      Parse<ChestItem>(c.json);
      ADD_FAILURE() << c.json << " decoded";
    } catch (const JsonSerializationException& e) {
      EXPECT_THAT(e.Message(), HasSubstr(c.message_part)) << c.json;
    }
  }
  // A decimal string, a whole float and the range ends are accepted for integers.
  EXPECT_EQ(Parse<ChestItem>(R"({"num":" -7 "})").Num, -7);
  EXPECT_EQ(Parse<ChestItem>(R"({"num":2.0})").Num, 2);
  EXPECT_EQ(Parse<ChestItem>(R"({"num":-2147483648})").Num, std::numeric_limits<int32_t>::min());
  // Deep paths name the list index and nested members.
  try {
    // The first element reads without error and only moves the index on, so the null is reported
    // at 1.
    Parse<DungeonEvents>(R"({"chests":[{},{"num":null}]})");
    ADD_FAILURE();
  } catch (const JsonSerializationException& e) {
    EXPECT_THAT(e.Message(), HasSubstr("Path 'chests[1].num'."));
  }
  // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the range is checked for
  // the member's own type.
  EXPECT_THROW(Parse<DungeonEvents>(R"({"weight":1e39})"), JsonSerializationException);
}

TEST(RecordCodec, MalformedTextIsAReaderErrorAndNoRecordIsHandedOut) {
  // "[1] 2" would also be the wrong kind for a ChestItem, yet the reader error is expected:
  // malformed text takes precedence over a value that does not fit.
  for (const char* text : {"", "{", R"({"num":1,})", "{'num':1}", "\xff", "[1] 2", "nul"}) {
    EXPECT_THROW(Parse<ChestItem>(text), JsonReaderException) << text;
  }
  // The brackets balance, so it is the depth that is refused.
  EXPECT_THROW(Parse<ChestItem>(std::string(300, '[') + std::string(300, ']')), JsonReaderException);
  // Strings with brackets do not count as nesting.
  EXPECT_EQ(Parse<std::string>('"' + std::string(1000, '[') + '"').size(), 1000u);
}

TEST(RecordCodec, Int64AsDecimalTextByFamilyAndOverride) {
  EXPECT_EQ(Write(SignedOrder{.Amount = 5, .Plain = 6}), R"({"amount":"5","plain":6})");
  EXPECT_EQ(Parse<SignedOrder>(R"({"amount":"5"})").Amount, 5);
  EXPECT_EQ(Parse<SignedOrder>(R"({"amount":5})").Amount, 5);
  // The magnitude 9223372036854775808 is one more than the largest int64, so the sign has to be
  // taken into account while converting, not applied afterwards.
  EXPECT_EQ(Parse<SignedOrder>(R"({"amount":"-9223372036854775808"})").Amount, std::numeric_limits<int64_t>::min());
  EXPECT_THROW(Parse<SignedOrder>(R"({"amount":"9223372036854775808"})"), JsonSerializationException);
  EXPECT_THROW(Parse<SignedOrder>(R"({"amount":9223372036854775808})"), JsonSerializationException);
  EXPECT_THROW(Parse<SignedOrder>(R"({"amount":"5x"})"), JsonSerializationException);
  // The writer's defaults keep numbers; a nullable int64 is never text; list elements follow
  // the member's rule.
  Account a{.Uid = 1, .Parent = 2, .Friends = {3}};
  EXPECT_THAT(Write(a), HasSubstr(R"("Uid":1,"Parent":2,"Friends":[3])"));
  WriteOptions text_rules;
  text_rules.rules.int64 = Int64Form::String;
  // No record stands between the options and the elements; WriteList passes the caller's rules on
  // to each of them.
  EXPECT_EQ(Write(std::vector<int64_t>{1, 2}, text_rules), R"(["1","2"])");
  EXPECT_EQ(Write(std::vector<std::optional<int64_t>>{1, std::nullopt}, text_rules), R"([1,null])");
}

TEST(RecordCodec, NumberKeyedMaps) {
  using IntMap = std::map<int32_t, int32_t>;
  EXPECT_EQ(Write(IntMap{{7, 1}, {-1, 2}}), R"({"-1":2,"7":1})");
  // Blanks around a key and a plus sign are accepted, so " +8 " is read as 8.
  EXPECT_EQ(Parse<IntMap>(R"({"7":1," +8 ":2})"), (IntMap{{7, 1}, {8, 2}}));
  struct Case {
    std::string json;
    std::string message;  // the whole text
  };
  // In the last case "1" and "01" give the same key. KeyTexts remembers "1", the texts differ, and
  // the document fails; a second "1" would have replaced the value instead. The empty key leaves
  // two blanks in its message.
  const Case cases[] = {
      {R"({"x":1})", "failed to parse json property x into int32"},
      {R"({"3000000000":1})", "failed to parse json property 3000000000 into int32"},
      {R"({"":1})", "failed to parse json property  into int32"},
      {R"({"1":1,"01":2})", "failed to parse json property 01"},
  };
  for (const auto& c : cases) {
    try {
      Parse<IntMap>(c.json);
      ADD_FAILURE() << c.json;
    } catch (const JsonSerializationException& e) {
      // Equality, not a substring, also proves that no path is appended to these messages.
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // 8-bit keys parse like the other integer kinds.
  EXPECT_EQ((Parse<std::map<int8_t, int32_t>>(R"({"-128":1})")), (std::map<int8_t, int32_t>{{-128, 1}}));
  EXPECT_THROW((Parse<std::map<uint8_t, int32_t>>(R"({"256":1})")), JsonSerializationException);
  // Null leaves an optional map absent.
  EXPECT_FALSE(Parse<DungeonEvents>(R"({"specialBlockExtraWeight":null})").SpecialBlockExtraWeight);
  EXPECT_THROW(Parse<DungeonEvents>(R"({"specialBlockExtraWeight":{"5":null}})"), JsonSerializationException);
}

TEST(RecordCodec, EnumerationKeysAndValues) {
  using ByChannel = std::map<Channel, int32_t>;
  EXPECT_EQ(Write(ByChannel{{Channel::TapTap, 1}, {static_cast<Channel>(42), 2}}), R"({"TapTap":1,"42":2})");
  EXPECT_EQ(Parse<ByChannel>(R"({"taptap":1,"7":2})"), (ByChannel{{Channel::TapTap, 1}, {Channel::GooglePlay, 2}}));
  try {
    // Both names are read as the value 3, but their texts differ, so they count as two spellings
    // of one key and not as a repeat.
    Parse<ByChannel>(R"({"TapTap":1,"TAPTAP":2})");
    ADD_FAILURE();
  } catch (const JsonSerializationException& e) {
    EXPECT_EQ(e.Message(), "failed to parse json property TAPTAP");
  }
  try {
    Parse<ByChannel>(R"({"Steam":1})");
    ADD_FAILURE();
  } catch (const JsonSerializationException& e) {
    EXPECT_EQ(e.Message(), "failed to parse json property Steam");
    // The whole chain of inner exceptions is searched, so the cause may lie at any depth.
    EXPECT_NE(FindInChain<ArgumentException>(e.InnerException()), nullptr);
  }
  // Game records: any integer is kept, and a value is only ever its number.
  EXPECT_EQ(Parse<DungeonEvents>(R"({"type":-1})").Type, DungeonEventsType::None);
  // The fixed underlying type makes any int32 a valid value of the enumeration, named or not.
  EXPECT_EQ(Parse<DungeonEvents>(R"({"type":12})").Type, static_cast<DungeonEventsType>(12));
  // Even "2" is refused, although an integer member takes decimal text: ReadEnum rejects a string
  // before ReadInteger is reached unless the rules accept enumeration text.
  for (const char* text : {R"({"type":"BossFight"})", R"({"type":"bossfight"})", R"({"type":"2"})"}) {
    EXPECT_THAT([&] { Parse<DungeonEvents>(text); },
                ::testing::ThrowsMessage<JsonSerializationException>(HasSubstr("Expected a number"))) << text;
  }
  // Elsewhere names read in any case, and the by-name option writes names.
  Account a{.Home = Channel::GooglePlay, .Token = "t"};
  EXPECT_THAT(Write(a), HasSubstr(R"("Home":"GooglePlay")"));
  a.Home = static_cast<Channel>(99);
  // 99 has no name, so WriteTo falls through to the number in spite of ByName.
  EXPECT_THAT(Write(a), HasSubstr(R"("Home":99)"));
  EXPECT_EQ(Parse<Account>(R"({"Home":"taptap","Token":""})").Home, Channel::TapTap);
}

TEST(RecordCodec, RequiredMembersAndFloats) {
  EXPECT_THAT([] { Parse<Account>("{}"); },
              ::testing::ThrowsMessage<JsonSerializationException>(HasSubstr("Required property 'Token'")));
  EXPECT_EQ(Parse<Account>(R"({"Token":"t"})").Token, "t");
  // Shortest text that reads back to the same float; non-finite values as their texts.
  EXPECT_EQ(Write(std::vector<float>{0.1f, 1.0f, 3.4028235e38f, 1e-45f}), "[0.1,1.0,3.4028235e+38,1e-45]");
  std::vector<float> special = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  EXPECT_EQ(Write(special), R"(["Infinity","NaN"])");
  auto back = Parse<std::vector<float>>(R"(["Infinity","NaN",-0.5])");
  // NaN is unequal to itself, so the elements are tested one by one and not by comparing lists.
  EXPECT_TRUE(std::isinf(back[0]) && std::isnan(back[1]) && back[2] == -0.5f);
}

TEST(RecordCodec, TextIsWrittenAsUtf8AndBrokenBytesAreReplaced) {
  EXPECT_EQ(Write(std::string("é\"\\\n\x01")), "\"é\\\"\\\\\\n\\u0001\"");
  // The byte FF cannot occur in UTF-8; it is replaced by U+FFFD, whose encoding is EF BF BD.
  EXPECT_EQ(Write(std::string("a\xff")), "\"a\xEF\xBF\xBD\"");
  EXPECT_EQ(Compact("  { \"a\" : [ 1 , 2 ] } "), R"({"a":[1,2]})");
  EXPECT_EQ(Dump(ParseDocument(R"({"a":[1]})"), true), "{\n  \"a\": [\n    1\n  ]\n}");
}

// An interface-typed member with a closed list of concrete types.
struct IGrant {
  // The virtual destructor makes the type polymorphic. The tests need that for dynamic_cast, and
  // WriteTo and ReadFrom then refuse a shared_ptr to it at compile time unless it has a converter.
  virtual ~IGrant() = default;
  std::string type;
};
struct PasswordGrant : IGrant {
  bool allowLogin = false;
};
struct NativeGrant : IGrant {};
JSON_RECORD(PasswordGrant, type, allowLogin);
JSON_RECORD(NativeGrant, type);

struct GrantConverter {
  using Types = Polymorphic<IGrant, PasswordGrant, NativeGrant>;
  static void WriteJson(const std::shared_ptr<IGrant>& v, Document& out, const Rules& r) { Types::Write(v, out, r); }
  static void ReadJson(const Document& in, std::shared_ptr<IGrant>& out, const Rules& r) {
    // The text of "type" chooses between two fixed types, and whatever is not "Password" becomes a
    // NativeGrant. The chosen type then reads the same document in full.
    out = StringMember(in, "type") == "Password" ? Types::Read<PasswordGrant>(in, r) : Types::Read<NativeGrant>(in, r);
  }
};
// Found by argument-dependent lookup through IGrant's namespace and used for its return type only,
// hence maybe_unused. It must stay above the first use of the pointer type in the codec, because
// the answer of HasConverter may not change within a translation unit.
[[maybe_unused]] GrantConverter KorvaneJsonConverter(Tag<std::shared_ptr<IGrant>>) { return {}; }

struct Distro {
  std::optional<std::vector<std::shared_ptr<IGrant>>> grantTypes{};
};
JSON_RECORD(Distro, grantTypes);

TEST(RecordCodec, PolymorphicMembersDecodeOnlyThroughTheirConverter) {
  // The "$type" member has no say in the choice of type; it is skipped like any unknown member and
  // is gone when the value is written again.
  auto d = Parse<Distro>(
      R"({"grantTypes":[{"type":"Password","allowLogin":true},)"
      R"({"$type":"Halvern.Evil, Evil","type":"Sms"},null]})");
  // An assertion that ends the test, since the lines below index the list.
  ASSERT_EQ(d.grantTypes->size(), 3u);
  auto* password = dynamic_cast<PasswordGrant*>((*d.grantTypes)[0].get());
  ASSERT_NE(password, nullptr);
  EXPECT_TRUE(password->allowLogin);
  EXPECT_NE(dynamic_cast<NativeGrant*>((*d.grantTypes)[1].get()), nullptr);
  EXPECT_EQ((*d.grantTypes)[2], nullptr);
  // A "type" of the wrong kind falls to the default choice, whose reading then refuses it.
  EXPECT_THROW(Parse<Distro>(R"({"grantTypes":[{"type":5}]})"), JsonSerializationException);
  EXPECT_EQ(Write(d), R"({"grantTypes":[{"type":"Password","allowLogin":true},{"type":"Sms"},null]})");
}

struct Stamped {
  DateTime At;
  Document Extra;
};
JSON_RECORD(Stamped, At, Extra);

TEST(RecordCodec, DateTimesAndRawDocuments) {
  // The offset of eight hours is 480 minutes and the fraction .5 is 500 milliseconds. Extra keeps
  // "z" before "a", so a raw document is not sorted on its way through.
  auto s = Parse<Stamped>(R"({"At":"2024-03-05T07:08:09.5+08:00","Extra":{"z":1,"a":[true]}})");
  EXPECT_EQ(s.At.OffsetMinutes(), 480);
  EXPECT_EQ(s.At.Millisecond(), 500);
  EXPECT_EQ(Write(s), R"({"At":"2024-03-05T07:08:09.5+08:00","Extra":{"z":1,"a":[true]}})");
  // A text without an offset is a reading at UTC.
  auto utc = Parse<DateTime>(R"("2024-03-05T07:08:09")");
  EXPECT_EQ(utc.OffsetMinutes(), 0);
  EXPECT_EQ(utc.UtcTicks(), utc.Ticks());
  EXPECT_THROW(Parse<Stamped>(R"({"At":"yesterday"})"), JsonSerializationException);
  // A date held by value has no absent state, so null is an error here, whereas a record held by
  // value goes back to its start state.
  EXPECT_THROW(Parse<Stamped>(R"({"At":null})"), JsonSerializationException);
}

}  // namespace
}  // namespace Platform::Json
