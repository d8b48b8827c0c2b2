/*
 * Checks how scripts are read from data files and built from text. LoadScript turns a <lua> block
 * into a drav_script( context ) function whose lines match the file's lines, turns a <settag>
 * block into a single drav_set_tag call, and first skips parenthesised word pairs and a "0".
 * IsScriptBlock only looks at the next token without taking it. MakeTriggerScript and
 * QuoteLuaString are checked by the exact Lua text they produce, and malformed elements or an
 * out-of-range statistic by the error code they raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/data_file_reader.h"
#include "common/exception.h"
#include "script/lua_string.h"
#include "script/script_loader.h"
#include "script/script_test_support.h"
#include "support/error_code.h"
#include "support/sample_module.h"

using DRAVCommon::CDataFileReader;
using QuillmereTest::ScriptFromText;
using QuillmereTest::TextStream;

namespace {

// Loads `text` only for the error code it raises, as reported by ErrorCodeOf; the script itself is
// thrown away.
std::int32_t ErrorCode(const std::string& text) {
    return QuillmereTest::ErrorCodeOf([&] { ScriptFromText(text); });
}

// The body reads as its words joined by single blanks; the file's line breaks stand
// between them wherever Lua reads a break as a blank, owed past a string or a
// comment, so that Lua counts the file's lines.
TEST(LoadScript, LuaBodyReadsAsOneLineInTheFilesLines) {
    struct Row {
        const char* body;  // between "<lua>" and "</lua>"
        const char* source;  // between the header and the closing "end"
        std::int32_t result;
    };
    // Traced on the second row: a break inside "a\n b" would end the Lua string, so it is owed
    // until the string closes and written after it, giving "a b" on the first line and keeping the
    // return on the second. In the fifth row, joining the words puts "return 5" inside the "--"
    // comment, so the result is 4.
    const Row rows[] = {
        {"\n  if drav_check_tag   == nil then\n      return   \"two   blanks\"\n  end\n",
         "if drav_check_tag == nil then\nreturn \"two blanks\"\nend \n", 0},
        {"\nlocal s = \"a\n b\" return s == \"a b\"\n", "local s = \"a b\"\nreturn s == \"a b\" \n", 1},
        {"\nlocal s = 'a \\'b\n c\\'' return s == \"a 'b c'\"\n", "local s = 'a \\'b c\\''\nreturn s == \"a 'b c'\" \n", 1},
        {"\nreturn [[a\n\n b]] == \"a b\"\n", "return [[a b]]\n\n== \"a b\" \n", 1},
        {" return 4 -- the ferry fare\n return 5\n", "return 4 -- the ferry fare return 5 \n\n", 4},
        {" return --[[ no\n fare ]]\n 6 ", "return --[[ no fare ]]\n\n6 \n", 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        auto script = ScriptFromText(std::string("<lua>") + row.body + "</lua>\n");
        ASSERT_TRUE(script);
        // The header sits on the line of "<lua>" and the final "end" on the line of "</lua>", so a
        // Lua error's line number is the file's line number.
        EXPECT_EQ(script->GetSource(), std::string("function drav_script( context )\n") + row.source + "end\n");
        DRAV::CScriptContext context;
        EXPECT_EQ(script->Eval(nullptr, context), row.result);
    }
}

TEST(LoadScript, HashWordStartsADataFileComment) {
    // The data file reader drops everything from the "#" word to the end of the line, so "+ 4"
    // never reaches Lua.
    auto script = ScriptFromText("<lua> return 3 #+ 4\n </lua>");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->GetSource(), "function drav_script( context )\nreturn 3 \nend\n");
}

TEST(LoadScript, SetTagScripts) {
    auto script = ScriptFromText("<settag> ferry_paid </settag>");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->GetSource(),
              "function drav_script( context )\n"
              "drav_set_tag( context, \"ferry_paid\" )\n"
              "end\n");

    // A "0" tag stands for no tag and gives an empty string argument.
    auto empty = ScriptFromText("<settag> 0 </settag>");
    ASSERT_TRUE(empty);
    EXPECT_NE(empty->GetSource().find("drav_set_tag( context, \"\" )\n"), std::string::npos);
}

TEST(LoadScript, SkipsWordPairsAndPlaceholder) {
    // Pairs are skipped with or without a blank after "("; the reader is left just past
    // "</settag>", on "next".
    CDataFileReader reader(TextStream("( mood calm ) (pace slow) 0 <settag> t </settag> next"), "test.drav");
    auto script = DRAV::LoadScript(reader);
    ASSERT_TRUE(script);
    EXPECT_EQ(reader.GetToken(), "next");

    // A "0" with no script block after it yields no script and leaves the closing tag for the
    // caller.
    CDataFileReader placeholder(TextStream("0 </state>"), "test.drav");
    EXPECT_FALSE(DRAV::LoadScript(placeholder));
    EXPECT_EQ(placeholder.GetToken(), "</state>");

    // A "0" ends the pairs only; the script after it is still read.
    CDataFileReader zeroThenScript(TextStream("0 <lua> return 1 </lua>"), "test.drav");
    EXPECT_TRUE(DRAV::LoadScript(zeroThenScript));
    EXPECT_TRUE(zeroThenScript.AtEnd());

    CDataFileReader nothing(TextStream("</state>"), "test.drav");
    EXPECT_FALSE(DRAV::IsScriptBlock(nothing));
    EXPECT_FALSE(DRAV::LoadScript(nothing));
    EXPECT_EQ(nothing.GetToken(), "</state>");
}

TEST(LoadScript, IsScriptBlockPeeksOnly) {
    CDataFileReader lua(TextStream("<lua> return 1 </lua>"), "test.drav");
    EXPECT_TRUE(DRAV::IsScriptBlock(lua));
    // The token is still there after the check, so the caller can still read the block from its
    // start.
    EXPECT_EQ(lua.GetToken(), "<lua>");
    CDataFileReader settag(TextStream("<settag> t </settag>"), "test.drav");
    EXPECT_TRUE(DRAV::IsScriptBlock(settag));
    CDataFileReader other(TextStream("<state> a </state>"), "test.drav");
    EXPECT_FALSE(DRAV::IsScriptBlock(other));
}

TEST(LoadScript, MalformedElementsAreBadData) {
    // In order: a settag with two words, a settag with none, a lua block never closed, a lua block
    // closed by the wrong tag, and a pair holding only one word.
    EXPECT_EQ(ErrorCode("<settag> one two </settag>"), DRAV_ERR_BAD_DATA);
    EXPECT_EQ(ErrorCode("<settag> </settag>"), DRAV_ERR_BAD_DATA);
    EXPECT_EQ(ErrorCode("<lua> return 1\n"), DRAV_ERR_BAD_DATA);
    EXPECT_EQ(ErrorCode("<lua> return 1 </state> </talk>"), DRAV_ERR_BAD_DATA);
    EXPECT_EQ(ErrorCode("( only_one )"), DRAV_ERR_BAD_DATA);
}

TEST(MakeTriggerScript, WithoutCheck) {
    auto script = DRAV::MakeTriggerScript("reed_note", DRAV::kTriggerNoSpecialStat, 0, "Reed Bundle",
                                          "A note is tied to the reeds.");
    // The tag check comes first, so the dialog box is shown once; the tag is set only after it.
    EXPECT_EQ(script->GetSource(),
              "function drav_script( context )\n"
              "  if(drav_check_tag(context, \"reed_note\" )) then \n"
              "    return \n"
              "  end \n"
              "  drav_dialog_box(context, \"Reed Bundle\", \"A note is tied to the reeds.\") \n"
              "  drav_set_tag(context, \"reed_note\") \n"
              "end \n");
}

TEST(MakeTriggerScript, WithSpecialStatCheck) {
    auto script = DRAV::MakeTriggerScript("reed_note", 2, 40, "Reed Bundle", "Smugglers' mark.");
    const std::string& source = script->GetSource();
    std::vector<std::string> lines;
    // Each line keeps its '\n'; text after the last '\n' would be dropped, which the source's
    // final "end \n" rules out.
    for (std::size_t start = 0, end; (end = source.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(source.substr(start, end - start + 1));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[4], "  if(not drav_special_stat_check(context, \"diplomacy\", 40)) then \n");
    EXPECT_EQ(lines[5], "    return \n");
    EXPECT_EQ(lines[6], "  end \n");
    EXPECT_EQ(lines[9], "end \n");
}

TEST(MakeTriggerScript, StatisticOutsideTheTableIsRefused) {
    // -1 and 6 both lie outside the statistic table, and both are refused before any source is
    // built.
    EXPECT_EQ(QuillmereTest::ErrorCodeOf([] { DRAV::MakeTriggerScript("t", 6, 0, "a", "b"); }),
              DRAV_ERR_OUT_OF_RANGE);
    EXPECT_EQ(QuillmereTest::ErrorCodeOf([] { DRAV::MakeTriggerScript("t", -1, 0, "a", "b"); }),
              DRAV_ERR_OUT_OF_RANGE);
}

TEST(QuoteLuaString, EscapesWhatLuaWouldReadDifferently) {
    EXPECT_EQ(DRAV::QuoteLuaString("plain"), "\"plain\"");
    EXPECT_EQ(DRAV::QuoteLuaString(""), "\"\"");
    EXPECT_EQ(DRAV::QuoteLuaString("say \"hi\""), "\"say \\\"hi\\\"\"");
    EXPECT_EQ(DRAV::QuoteLuaString("a\\b"), "\"a\\\\b\"");
    EXPECT_EQ(DRAV::QuoteLuaString("a\nb\r"), "\"a\\nb\\r\"");
    // The byte is written as a three-digit "\001", so Lua cannot read the following "2" as part of
    // the escape.
    EXPECT_EQ(DRAV::QuoteLuaString(std::string("\x01" "2", 2)), "\"\\0012\"");
    // Bytes at or above 0x80 pass through unchanged, so UTF-8 text stays as it is.
    EXPECT_EQ(DRAV::QuoteLuaString("caf\xc3\xa9"), "\"caf\xc3\xa9\"");
}

}  // namespace
