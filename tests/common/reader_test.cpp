/*
 * Exercises CDataFileReader, which turns text into words, quoted texts, numbers, booleans,
 * colours, parenthesised groups and elements between <name> and </name> tags, skipping blanks and
 * # comments. Most tests build a reader on in-memory text named test.drav, so fault messages are
 * expected as "test.drav:line: ...", often quoting the current token after "at". Faults are thrown
 * as DRAV errors whose code the support macros check: 1 for faults in the data, 2 for calls the
 * reader forbids. Later tests cover line counting across the reader's 32 KiB chunks, passing over
 * a faulty element, and the limits on files opened by path.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <tuple>

#include "common/data_file_reader.h"
#include "support/expect_drav.h"
#include "support/sample_module.h"
#include "support/temp_dir.h"

using DRAVCommon::CDataFileReader;
using QuillmereTest::TextStream;

namespace {

// Each reader gets its own text stream and the name test.drav, which every expected message begins
// with.
CDataFileReader Reader(const std::string& text) { return CDataFileReader(TextStream(text), "test.drav"); }

}  // namespace

// The four spellings differ only in whether each parenthesis stands apart or is glued to the first
// or last value. All must read as the same three values and then leave "next" current.
TEST(Reader, GroupParenthesesMayStandAloneOrBeGlued) {
    for (const char* text : {"( 1 2 3 ) next", "(1 2 3 ) next", "( 1 2 3) next", "(1 2 3) next"}) {
        SCOPED_TRACE(text);
        CDataFileReader reader = Reader(text);
        ASSERT_TRUE(reader.BeginGroup(3, false));
        EXPECT_EQ(reader.ReadInt(), 1);
        EXPECT_EQ(reader.ReadInt(), 2);
        EXPECT_EQ(reader.ReadInt(), 3);
        EXPECT_EQ(reader.ReadWord(), "next");
    }
}

TEST(Reader, AbsentGroupsAndGreyColours) {
    CDataFileReader zero = Reader("0 after");
    // A lone 0 stands for an absent pair group and is consumed, so "after" becomes current.
    EXPECT_FALSE(zero.BeginPairGroup());
    EXPECT_EQ(zero.GetToken(), "after");

    CDataFileReader plain = Reader("128 after");
    // A plain number is no group either, but unlike 0 it stays current.
    EXPECT_FALSE(plain.BeginGroup(3, false));
    EXPECT_EQ(plain.GetToken(), "128");
    std::uint32_t colour = 0xAB000000u;
    // A single number sets red, green and blue alike: 128 is 0x80 in each of those bytes, giving
    // 0xAB808080.
    plain.ReadColour(colour);
    EXPECT_EQ(colour, 0xAB808080u);  // the top byte is left alone

    CDataFileReader triple = Reader("(300 2 3)");
    // Each part of a colour group is range-checked, and the message names the part and the token.
    EXPECT_EQ(DRAV_MESSAGE(triple.ReadColour(colour)), "test.drav:1: expected a colour's red from 0 to 255 at \"300\"");
}

TEST(Reader, GroupLastValueMustBeFollowedByClosingParenthesis) {
    CDataFileReader reader = Reader("(1 2 3 4)");
    ASSERT_TRUE(reader.BeginGroup(3, false));
    reader.ReadInt();
    // The fault comes from the second read, so a surplus value is caught before the group's last
    // value is read.
    EXPECT_DRAV_CODE(reader.ReadInt(), 1);

    CDataFileReader atEnd = Reader("( 1 2");
    ASSERT_TRUE(atEnd.BeginPairGroup());
    // A pair whose data ends before its closing parenthesis fails on its first read.
    EXPECT_DRAV_CODE(atEnd.ReadInt(), 1);
}

TEST(Reader, ElementOperationsInsideAGroupAreCode2) {
    CDataFileReader reader = Reader("<a> (1 <b> 2)");
    reader.BeginBlock("a");
    ASSERT_TRUE(reader.BeginGroup(3, false));
    reader.ReadInt();
    // Tag operations while a group is open are code 2, not the data's code 1.
    EXPECT_DRAV_CODE(reader.BeginBlock("b"), 2);
    EXPECT_DRAV_CODE(reader.EndBlock(), 2);
}

TEST(Reader, GroupsOfFewerThanTwoValuesAreRefused) {
    CDataFileReader reader = Reader("(1)");
    // Fewer than two values are refused with code 2, whatever the second argument.
    EXPECT_DRAV_CODE(reader.BeginGroup(1, false), 2);
    EXPECT_DRAV_CODE(reader.BeginGroup(0, true), 2);
}

TEST(Reader, QuotedTextInsideAGroupWhenNotLast) {
    CDataFileReader reader = Reader("(\"two words\" 5)");
    ASSERT_TRUE(reader.BeginPairGroup());
    EXPECT_EQ(reader.ReadQuoted(), "two words");
    EXPECT_EQ(reader.ReadInt(), 5);
    // A quoted text may open a group, and after the pair's closing parenthesis nothing is left.
    EXPECT_TRUE(reader.AtEnd());
}

TEST(Reader, CommentsRunToTheEndOfTheLine) {
    // A # opens a comment only at a token's start, and it then hides the rest of its line,
    // parentheses and tags included. "abc#def" stays one word, and a line holding only # is an
    // empty comment.
    CDataFileReader reader = Reader("# heading\nfirst # rest of line ( <x>\nabc#def\n#\nlast");
    EXPECT_EQ(reader.ReadWord(), "first");
    EXPECT_EQ(reader.ReadWord(), "abc#def");
    EXPECT_EQ(reader.ReadWord(), "last");
    EXPECT_TRUE(reader.AtEnd());
}

TEST(Reader, CommentWithoutLineFeedEndsTheData) {
    // The comment runs to the end of the data, so nothing is left and a further read is code 1.
    CDataFileReader reader = Reader("word #trailing comment");
    EXPECT_EQ(reader.ReadWord(), "word");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_DRAV_CODE(reader.ReadWord(), 1);

    CDataFileReader onlyComment = Reader("# nothing else");
    EXPECT_TRUE(onlyComment.AtEnd());
}

TEST(Reader, QuotedTexts) {
    // Inside a quoted text, each run of line breaks, tabs and spaces becomes one space. A quote
    // followed by a blank is a lone, empty text. A quote at the end of a plain word stays part of
    // that word, as behind" shows.
    CDataFileReader reader = Reader("\"over\n   three\t\tlines  \nhere\" \"\" \" left behind\" \"one\"");
    EXPECT_EQ(reader.ReadQuoted(), "over three lines here");
    EXPECT_EQ(reader.ReadQuoted(), "");
    EXPECT_EQ(reader.ReadQuoted(), "");  // a lone quote is a whole, empty text
    EXPECT_EQ(reader.ReadWord(), "left");
    EXPECT_EQ(reader.ReadWord(), "behind\"");
    EXPECT_EQ(reader.ReadQuoted(), "one");
}

TEST(Reader, TokensAndQuotedTextsReadTheSameAcrossTheReadersChunks) {
    // The reader takes its stream 32 KiB at a time; a text or word may straddle that edge.
    const std::string tail = "\"a  b\"c\t\n d\" (1 2) name_of_a_word </x>";
    // The tail is 38 bytes long and starts at offset pad. Pads up to 32730 keep it inside the
    // first 32768-byte chunk. Each pad from 32731 to 32768 puts a different one of its bytes first
    // in the second chunk, and the last two pads start it there.
    for (std::size_t pad = 32768 - 48; pad <= 32768 + 2; ++pad) {
        SCOPED_TRACE(pad);
        CDataFileReader reader = Reader("<x>" + std::string(pad - 3, ' ') + tail);
        reader.BeginBlock("x");
        EXPECT_EQ(reader.ReadQuoted(), "a b\"c d");  // a quote inside a word closes nothing
        ASSERT_TRUE(reader.BeginGroup(2, false));
        EXPECT_EQ(reader.ReadInt(), 1);
        EXPECT_EQ(reader.ReadInt(), 2);
        EXPECT_EQ(reader.ReadWord(), "name_of_a_word");
        reader.EndBlock();
        EXPECT_TRUE(reader.AtEnd());
    }
}

TEST(Reader, QuotedTextIgnoresCommentsInside) {
    CDataFileReader reader = Reader("\"a # b\" c");
    // Inside a quoted text, # is plain text and not a comment.
    EXPECT_EQ(reader.ReadQuoted(), "a # b");
    EXPECT_EQ(reader.ReadWord(), "c");
}

TEST(Reader, UnterminatedQuotedTextEndsWithCode1) {
    CDataFileReader reader = Reader("\"never closed\nat all");
    // The message names the file, so a text left open is reported like any other fault.
    std::string message = DRAV_MESSAGE(reader.ReadQuoted());
    EXPECT_NE(message.find("test.drav"), std::string::npos) << message;
    EXPECT_DRAV_CODE(Reader("\"x").ReadQuoted(), 1);
}

TEST(Reader, QuotedTextMustBeginWithAQuote) {
    // ReadQuoted needs a token that starts with a quote, so a plain word is code 1.
    EXPECT_DRAV_CODE(Reader("plain").ReadQuoted(), 1);
}

TEST(Reader, WordOrEmpty) {
    CDataFileReader reader = Reader("0 0 00");
    // ReadWordOrEmpty reads a lone 0 as the empty word, while ReadWord takes it literally; "00"
    // stays a word.
    EXPECT_EQ(reader.ReadWordOrEmpty(), "");
    EXPECT_EQ(reader.ReadWord(), "0");
    EXPECT_EQ(reader.ReadWordOrEmpty(), "00");
}

TEST(Reader, Elements) {
    CDataFileReader reader = Reader("<outer>\n <inner> v </inner>\n</outer> tail");
    EXPECT_TRUE(reader.IsBlock("outer"));
    // IsBlock matches the whole tag name, not a prefix.
    EXPECT_FALSE(reader.IsBlock("oute"));
    EXPECT_TRUE(reader.IsAnyBlockStart());
    EXPECT_EQ(reader.PeekBlockName(), "outer");
    reader.BeginBlock("outer");
    EXPECT_FALSE(reader.AtBlockEnd());
    reader.BeginBlock("inner");
    EXPECT_EQ(reader.ReadWord(), "v");
    // AtBlockEnd is true once the current token is the innermost open element's closing tag.
    EXPECT_TRUE(reader.AtBlockEnd());
    EXPECT_FALSE(reader.IsAnyBlockStart());
    // PeekBlockName gives the empty name when the current token is no opening tag, here
    // "</inner>".
    EXPECT_EQ(reader.PeekBlockName(), "");
    reader.EndBlock();
    EXPECT_TRUE(reader.AtBlockEnd());
    reader.EndBlock();
    EXPECT_EQ(reader.ReadWord(), "tail");
    // Past the last element, with no token left, the tag queries report false rather than failing.
    EXPECT_FALSE(reader.IsBlock("x"));
    EXPECT_FALSE(reader.IsAnyBlockStart());
}

TEST(Reader, WrongOrMissingTagsAreCode1) {
    EXPECT_DRAV_CODE(Reader("<a>").BeginBlock("b"), 1);
    EXPECT_DRAV_CODE(Reader("").BeginBlock("a"), 1);
    EXPECT_DRAV_CODE(Reader("x").EndBlock(), 1);  // nothing open

    CDataFileReader reader = Reader("<a> </b>");
    reader.BeginBlock("a");
    // A closing tag of another name is not this element's end, and closing with it is code 1.
    EXPECT_FALSE(reader.AtBlockEnd());
    EXPECT_DRAV_CODE(reader.EndBlock(), 1);

    CDataFileReader open = Reader("<a> v");
    open.BeginBlock("a");
    open.ReadWord();
    // Asking for the end when the data ran out inside an open element is itself code 1.
    EXPECT_DRAV_CODE(open.AtBlockEnd(), 1);
}

TEST(Reader, AnElementTagIsNoWordAndNamesTheOpenElement) {
    // A script whose closing tag was dropped meets the next tag instead of a line.
    CDataFileReader reader = Reader("<state> <lua> talk\n</state> <state> next </lua> </state>");
    reader.BeginBlock("state");
    reader.BeginBlock("lua");
    EXPECT_EQ(reader.ReadWord(), "talk");
    auto caught = QuillmereTest::CatchDrav([&] { reader.ReadWordOrEmpty(); });
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught->GetCode(), 1);
    EXPECT_EQ(caught->GetMessage(), "test.drav:2: expected a word at \"</state>\" while <lua> is open");
    // Words that merely hold angle brackets are still words.
    CDataFileReader words = Reader("a<b <c a> <>");
    for (const char* word : {"a<b", "<c", "a>", "<>"}) EXPECT_EQ(words.ReadWord(), word);
}

TEST(Reader, RequireEndRefusesDataAfterTheFilesElement) {
    CDataFileReader reader = Reader("<a> </a> # a comment\n");
    // A trailing comment after the file's element does not count as data.
    reader.SkipBlock("a");
    reader.RequireEnd();
    CDataFileReader trailing = Reader("<a> </a> </b>");
    trailing.SkipBlock("a");
    EXPECT_DRAV_CODE(trailing.RequireEnd(), 1);
}

TEST(Reader, SkipBlockStopsAtTheFirstClosingTagOfItsName) {
    // SkipBlock counts no nesting: the inner </a> ends the skip, so "3" is read next and the outer
    // </a> is left behind.
    CDataFileReader reader = Reader("<a> 1 <a> 2 </a> 3 </a>");
    reader.SkipBlock("a");
    EXPECT_EQ(reader.ReadWord(), "3");

    CDataFileReader unclosed = Reader("<a> 1 2");
    // An element not closed before the data ends is code 1.
    EXPECT_DRAV_CODE(unclosed.SkipBlock("a"), 1);
}

TEST(Reader, Numbers) {
    // ReadInt accepts a plus sign and INT32_MIN. ReadDouble takes whole numbers, exponents, and a
    // bare leading or trailing point.
    CDataFileReader reader = Reader("42 -7 +8 -2147483648 4294967295 0.1 2 1.23457e+06 -.5 3.");
    EXPECT_EQ(reader.ReadUInt(), 42u);
    EXPECT_EQ(reader.ReadInt(), -7);
    EXPECT_EQ(reader.ReadInt(), 8);
    EXPECT_EQ(reader.ReadInt(), INT32_MIN);
    EXPECT_EQ(reader.ReadUInt(), 4294967295u);
    EXPECT_DOUBLE_EQ(reader.ReadDouble(), 0.1);
    EXPECT_DOUBLE_EQ(reader.ReadDouble(), 2.0);
    EXPECT_DOUBLE_EQ(reader.ReadDouble(), 1234570.0);
    EXPECT_DOUBLE_EQ(reader.ReadDouble(), -0.5);
    EXPECT_DOUBLE_EQ(reader.ReadDouble(), 3.0);
}

TEST(Reader, MalformedNumbersAreCode1NamingFileAndToken) {
    // ReadUInt takes no sign, nothing past 4294967295, no hex, no fraction and no empty data.
    for (const char* token : {"abc", "12abc", "-1", "+1", "4294967296", "", "0x10", "1.5"}) {
        SCOPED_TRACE(token);
        EXPECT_DRAV_CODE(Reader(token).ReadUInt(), 1);
    }
    // ReadInt refuses one past INT32_MAX, doubled signs, a lone sign, exponents and a glued
    // parenthesis outside a group.
    for (const char* token : {"x1", "2147483648", "+-5", "--5", "-", "1e3", "7)"}) {
        SCOPED_TRACE(token);
        EXPECT_DRAV_CODE(Reader(token).ReadInt(), 1);
    }
    // ReadDouble refuses infinities, NaN, values past double's range such as 1e999, commas, and
    // malformed points or exponents.
    for (const char* token : {"inf", "nan", "-inf", "1.5.2", "e5", ".", "1e999", "1,5"}) {
        SCOPED_TRACE(token);
        EXPECT_DRAV_CODE(Reader(token).ReadDouble(), 1);
    }
    std::string message = DRAV_MESSAGE(Reader("12abc").ReadInt());
    EXPECT_NE(message.find("test.drav"), std::string::npos) << message;
    EXPECT_NE(message.find("12abc"), std::string::npos) << message;
}

TEST(Reader, FailedNumberLeavesTheTokenCurrent) {
    CDataFileReader reader = Reader("oops 5");
    // After the fault "oops" is still current, so it can still be read as a word.
    EXPECT_DRAV_CODE(reader.ReadInt(), 1);
    EXPECT_EQ(reader.ReadWord(), "oops");
    EXPECT_EQ(reader.ReadInt(), 5);
}

TEST(Reader, NumbersWithinARange) {
    CDataFileReader reader = Reader("-5 5 0 1000 2.5 0.25");
    // Both bounds are inclusive for each number kind.
    EXPECT_EQ(reader.ReadInt(-5, 5, "a bonus"), -5);
    EXPECT_EQ(reader.ReadInt(-5, 5, "a bonus"), 5);
    EXPECT_EQ(reader.ReadUInt(0, 1000, "a width"), 0u);
    EXPECT_EQ(reader.ReadUInt(0, 1000, "a width"), 1000u);
    EXPECT_DOUBLE_EQ(reader.ReadDouble(0.5, 2.5, "a radius"), 2.5);
    EXPECT_DOUBLE_EQ(reader.ReadDouble(0.25, 2.5, "a radius"), 0.25);

    // Past either end: code 1 naming the number's meaning, the range and the token, which stays current.
    CDataFileReader past = Reader("2147483647 -6\r\n1001\n\n# 1e308\n 1e308 0.1");
    const std::string message = DRAV_MESSAGE(past.ReadInt(-5, 5, "a bonus"));
    EXPECT_EQ(message, "test.drav:1: expected a bonus from -5 to 5 at \"2147483647\"");
    // The refused token is still current, and it fits a UInt read with no range.
    EXPECT_EQ(past.ReadUInt(), 2147483647u);
    EXPECT_DRAV_CODE(past.ReadInt(-5, 5, "a bonus"), 1);
    EXPECT_EQ(past.ReadInt(), -6);
    EXPECT_DRAV_CODE(past.ReadUInt(0, 1000, "a width"), 1);
    EXPECT_EQ(past.ReadUInt(), 1001u);
    EXPECT_EQ(DRAV_MESSAGE(past.ReadDouble(0.5, 2500, "a radius")),
              "test.drav:5: expected a radius from 0.5 to 2500 at \"1e308\"");
    // Advance steps past the refused 1e308, and 0.1 then falls below 0.5.
    past.Advance();
    EXPECT_DRAV_CODE(past.ReadDouble(0.5, 2500, "a radius"), 1);
    // A malformed number is still the reader's own error.
    EXPECT_NE(DRAV_MESSAGE(Reader("x").ReadInt(0, 1, "a bonus")).find("expected a whole number"), std::string::npos);
}

TEST(Reader, Booleans) {
    CDataFileReader reader = Reader("true false True");
    EXPECT_TRUE(reader.ReadBool());
    EXPECT_FALSE(reader.ReadBool());
    // Booleans are lowercase only, so True is code 1.
    EXPECT_DRAV_CODE(reader.ReadBool(), 1);
}

TEST(Reader, ReadingPastTheLastTokenIsCode1) {
    CDataFileReader reader = Reader("only");
    EXPECT_EQ(reader.ReadWord(), "only");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_DRAV_CODE(reader.ReadWord(), 1);
    // Every read past the last token is code 1, group openings included.
    EXPECT_DRAV_CODE(reader.Advance(), 1);
    EXPECT_DRAV_CODE(reader.ReadDouble(), 1);
    EXPECT_DRAV_CODE(reader.BeginGroup(2, true), 1);

    EXPECT_TRUE(Reader("").AtEnd());
    // Vertical tabs and form feeds count as blanks too.
    EXPECT_TRUE(Reader(" \r\n\t\v\f").AtEnd());
}

TEST(Reader, CarriageReturnsAreBlanks) {
    CDataFileReader reader = Reader("<a>\r\n \"x\r\ny\"\r\n 5\r\n</a>\r\n");
    reader.BeginBlock("a");
    // A carriage return inside a quoted text collapses like any other blank.
    EXPECT_EQ(reader.ReadQuoted(), "x y");
    EXPECT_EQ(reader.ReadInt(), 5);
    reader.EndBlock();
    EXPECT_TRUE(reader.AtEnd());
    // An editor's byte-order mark before the first token is none; anywhere else it is text.
    CDataFileReader marked = Reader("\xEF\xBB\xBF<a> \xEF\xBB\xBFx </a>");
    marked.BeginBlock("a");
    // Only the mark before the first token is skipped; this one keeps its three bytes at the start
    // of the word.
    EXPECT_EQ(marked.ReadWord(), "\xEF\xBB\xBFx");
}

// Where the reader says a fault stands, whatever ends the file's lines, however
// far the text at fault runs, and whatever becomes of the file after it was read.
TEST(Reader, EachPlaceIsToldAtTheLineItStandsOn) {
    const std::string far(40000, ' ');  // past the reader's 32 KiB chunk
    // The lambda advances token by token to "here" and fails there, so the expected line is
    // wherever "here" stands.
    const auto failAtWord = [](CDataFileReader& reader) {
        while (reader.GetToken() != "here") reader.Advance();
        reader.Fail(1, "fault");
    };
    const auto readQuoted = [](CDataFileReader& reader) { reader.ReadQuoted(); };
    const std::tuple<const char*, std::string, std::function<void(CDataFileReader&)>, std::string> rows[] = {
        {"line feeds", "a\nb\nhere", failAtWord, "test.drav:3: fault at \"here\""},
        {"carriage returns alone", "a\rb\rhere", failAtWord, "test.drav:3: fault at \"here\""},
        {"both, with tabs", "a\r\n\tb\r\n\there", failAtWord, "test.drav:3: fault at \"here\""},
        {"all three mixed", "\r\n\n\r\r\nhere", failAtWord, "test.drav:5: fault at \"here\""},
        {"a comment ended by a carriage return", "# note\rhere", failAtWord, "test.drav:2: fault at \"here\""},
        {"far into the file", "a\n" + far + "\r\n" + far + "\rhere", failAtWord, "test.drav:4: fault at \"here\""},
        {"a carriage return and a line feed a chunk apart", std::string(32767, ' ') + "\r\nhere", failAtWord,
         "test.drav:2: fault at \"here\""},
        {"a text left open", "<a>\n \"never\nclosed\n", readQuoted,
         "test.drav:2: quoted text not closed before the end of the data"},
        {"a text left open, running past its chunk", "\n\"open" + far + "words\n", readQuoted,
         "test.drav:2: quoted text not closed before the end of the data"},
    };
    for (const auto& [name, text, act, told] : rows) {
        SCOPED_TRACE(name);
        CDataFileReader reader = Reader(text);
        // Rows that start with an element open it first, so the quoted text is read inside it.
        if (reader.GetToken() == "<a>") reader.BeginBlock("a");
        EXPECT_EQ(DRAV_MESSAGE(act(reader)), told);
    }
}

// A place keeps the line it was read at: the file rewritten since changes nothing,
// and an offset the reader has let go names the file alone, never a wrong line.
TEST(Reader, APlaceIsCountedAsItIsRead) {
    QuillmereTest::TempDir dir;
    const std::string path = dir.WriteFile("area.drav", "<a>\n\n here " + std::string(70000, ' ') + "end </a>");
    CDataFileReader reader(std::make_shared<std::ifstream>(path), "area.drav");
    reader.BeginBlock("a");
    const DRAVCommon::CDataFilePlace place = reader.Place();
    const std::uint64_t offset = reader.GetPlace();
    // The file is rewritten with four more leading lines while the reader still holds it open.
    dir.WriteFile("area.drav", "\n\n\n\n<a>\n\n here " + std::string(70000, ' ') + "end </a>");
    EXPECT_EQ(place.Where(), "area.drav:3");
    reader.ReadWord();
    EXPECT_EQ(reader.Place().Where(), "area.drav:3");
    // The offset was taken at "here" and now lies more than 70000 bytes behind the current token.
    EXPECT_EQ(reader.Place(offset).Where(), "area.drav");
}

// A check reads on past a fault: the element at fault is passed over whatever
// became of its tags, and what comes after it is read as if it had not failed.
TEST(Reader, PassingAnElementAtFault) {
    // Unlike SkipBlock, passing an element counts nesting. In the first row the inner <e> ... </e>
    // is stepped over and the outer </e> ends the pass, leaving "next". A misspelt opening or
    // mismatched closing tag still ends after the element's closing tag. A </list> met first is
    // left current. In the lambdas, the comma operator runs the calls in order.
    const std::tuple<const char*, std::string, std::function<void(CDataFileReader&)>, std::string, std::string> rows[] = {
        // what, the list, how far its first element is read, the token after it, the word noted
        {"an element of its name inside", "<e> x <e> y </e> z </e> next",
         [](CDataFileReader& reader) { reader.BeginBlock("e"), reader.ReadWord(); }, "next", "x"},
        {"a misspelt opening tag", "<f> key <g> 1 </g> </e> next", [](CDataFileReader&) {}, "next", "key"},
        {"a misspelt closing tag", "<e> <g> 1 </h> </e> next",
         [](CDataFileReader& reader) { reader.BeginBlock("e"), reader.BeginBlock("g"), reader.ReadWord(); }, "next", "1"},
        {"the list's end first", "<e> <g> 1 </list>",
         [](CDataFileReader& reader) { reader.BeginBlock("e"), reader.BeginBlock("g"); }, "</list>", ""},
        {"a stray word", "stray next", [](CDataFileReader&) {}, "next", ""},
        {"a fault once it closed", "<e> 1 </e> next",
         [](CDataFileReader& reader) { reader.SkipBlock("e"); }, "next", ""},
    };
    for (const auto& [what, list, read, next, noted] : rows) {
        SCOPED_TRACE(what);
        CDataFileReader reader = Reader("<list> " + list + " </list>");
        reader.BeginBlock("list");
        // start is taken with the list's first token current, before anything of the element is
        // read.
        const std::uint64_t start = reader.GetPlace();
        reader.NoteNextWord();
        read(reader);
        reader.PassElement(1, start);
        EXPECT_EQ(reader.GetToken(), next);
        EXPECT_EQ(reader.GetNotedWord(), noted);
        // Depth 1 means only <list> remains open, whatever the row opened.
        EXPECT_EQ(reader.GetDepth(), 1u);
    }
}

TEST(Reader, FailNamesFileAndToken) {
    CDataFileReader reader = Reader("# a thing\n\n<thing>");
    // Fail passes the code through unchanged and quotes the current token with its line: 3 here,
    // after the comment and the empty line.
    auto caught = QuillmereTest::CatchDrav([&] { reader.Fail(4, "expected a sword"); });
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught->GetCode(), 4);
    EXPECT_EQ(caught->GetMessage(), "test.drav:3: expected a sword at \"<thing>\"");
}

TEST(Reader, FromPath) {
    QuillmereTest::TempDir dir;
    std::string path = dir.WriteFile("save.drav", "<save> 3 </save>");
    // Built from a path, the reader opens the file itself.
    CDataFileReader reader(path);
    reader.BeginBlock("save");
    EXPECT_EQ(reader.ReadInt(), 3);
    reader.EndBlock();

    std::string missing = dir / "missing.drav";
    // A missing file fails at construction with code 1 and its path in the message.
    auto caught = QuillmereTest::CatchDrav([&] { CDataFileReader none(missing); });
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught->GetCode(), 1);
    EXPECT_NE(caught->GetMessage().find("missing.drav"), std::string::npos);
}

TEST(Reader, MissingDataFileOfASource) {
    auto source = QuillmereTest::SampleFolderSource();
    std::string message =
        DRAV_MESSAGE(CDataFileReader(*source, DRAVCommon::DFK_CHAPTER, DRAVCommon::DFS_NONE, "nothere.drav"));
    EXPECT_NE(message.find("nothere.drav"), std::string::npos) << message;
}

// A file the game wrote is given up as soon as a run passes what the game writes,
// or a text its bound, never read whole: a stray file costs what a small one does.
// A word the writer could not write is refused for why, quoted by a short piece.
TEST(Reader, AWrittenFileIsRefusedAsSoonAsARunOrATextPassesItsBound) {
    QuillmereTest::TempDir dir;
    std::string words;
    while (words.size() < 200000) words += "wanderer ";
    const std::string run = "a run of more than 65536 bytes";
    const std::string longer = " bytes is longer than the 65534 a word of a saved file holds at \"wwww";
    // Each row gives the file, the bound for a quoted read (0 reads one word instead) and the
    // start of the refusal after "path:1: ", empty when none is expected. A 16 MiB run of NUL
    // bytes, 200000 blanks and a 200000-byte comment all count as runs. SIZE_MAX is held to 65532.
    // The 7-byte "one two" passes a bound of 7 but not 6. A 65534-byte word passes and a
    // 65535-byte one does not.
    const std::tuple<std::string, std::size_t, std::string> rows[] = {  // the file, the text's bound, the refusal
        {std::string(16 << 20, '\0'), 0, run},
        {"<save>" + std::string(200000, ' ') + "</save>", 0, run},
        {"# " + words + "\n<save>", 0, run},
        {"\"" + words + "\"", 100, "a title of more than 100 bytes"},
        {"\"" + words + "\"", SIZE_MAX, "a title of more than 65532 bytes"},
        {"\"one two\"", 6, "a title of more than 6 bytes"},
        {"\"one two\"", 7, ""},
        {std::string(65534, 'w'), 0, ""},
        {std::string(65535, 'w'), 0, "a word of 65535" + longer},
        {std::string(65536, 'w'), 0, "a word of 65536" + longer},
        {"<save> <w </save>", 0, "a word starting with \"<\" would read back as an element at \"<w\""},
    };
    for (const auto& [text, most, refused] : rows) {
        const std::string path = dir.WriteFile("stray.drav", text);
        // Any fault, even one thrown while opening the file, is caught into message.
        const std::string message = DRAV_MESSAGE({
            CDataFileReader reader(path);
            if (reader.GetToken() == "<save>") reader.BeginBlock("save");
            if (!most) reader.ReadWord();
            else EXPECT_EQ(reader.ReadQuoted(most, "a title"), "one two");
        });
        // When no refusal is expected, the macro is expected to yield "(nothing thrown)".
        const std::string wanted = refused.empty() ? "(nothing thrown)" : path + ":1: " + refused;
        // Only the start of the message is compared, since the refused text may be quoted after
        // it.
        EXPECT_EQ(message.substr(0, wanted.size()), wanted);
        // Every message stays less than 200 bytes longer than the path, even for the 16 MiB file.
        EXPECT_LT(message.size(), path.size() + 200) << message.substr(0, 300);
    }
}
