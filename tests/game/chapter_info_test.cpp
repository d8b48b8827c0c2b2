/*
 * Tests for CDRAVChapterInfo::Load, which reads a chapter's chapter.drav record and the head of
 * its world.drav from a data-file source, and for ChapterInfoMap::Init, which sizes a table from
 * the first chapter's count. Sources come either from the built sample or from in-memory files
 * made by Chapter. The numbers checked against each record show its layout: a group of chapter
 * number and count, a starting level, a group of lowest and highest starting levels, then four
 * quoted texts.
 */
#include "game/chapter_info.h"

#include <gtest/gtest.h>

#include "common/data_file_memory.h"
#include "support/error_code.h"
#include "support/sample_module.h"

namespace {

using DRAVCommon::CDataFileFactoryMemory;

// Adds both files under DFK_CHAPTER with DFS_NONE, copying each string's bytes into the memory
// source.
std::shared_ptr<CDataFileFactoryMemory> Chapter(const std::string& chapter, const std::string& world) {
    auto source = std::make_shared<CDataFileFactoryMemory>();
    source->Add(DRAVCommon::DFK_CHAPTER, DRAVCommon::DFS_NONE, "chapter.drav", {chapter.begin(), chapter.end()});
    source->Add(DRAVCommon::DFK_CHAPTER, DRAVCommon::DFS_NONE, "world.drav", {world.begin(), world.end()});
    return source;
}

// Only the version part is well formed; the words after <startup> are no world data. A test that
// loads with it therefore passes only if reading stops at <startup>.
const char* kWorldHead = "<world> <version> Orvex 1 2 </version> <startup> whatever follows is not read";

TEST(ChapterInfo, ReadsTheSampleChapterRecord) {
    // Load overwrites the constructor's values with the number and count from the record itself.
    CDRAVChapterInfo record(0, 0);
    record.Load(QuillmereTest::SampleFolderSource());
    EXPECT_EQ(record.m_state, CDRAVChapterInfo::kStatePresent);
    EXPECT_EQ(record.m_chapterNumber, 1);
    EXPECT_EQ(record.m_chapterCount, 2) << "the sample holds two chapters";
    EXPECT_EQ(record.m_startingLevel, 1);
    EXPECT_EQ(record.m_lowestStartingLevel, 1);
    EXPECT_EQ(record.m_highestStartingLevel, 8);
    EXPECT_EQ(record.m_text1, "The Reedwater Landing");
    EXPECT_EQ(record.m_text3, "The Weir at Ashcombe");
    EXPECT_FALSE(record.m_text4.empty());
    // The version text joins the major and minor numbers with a dot: the world head "5 0" would
    // read as "5.0".
    EXPECT_EQ(record.GetVersionText(), "5.0");
    EXPECT_TRUE(record.m_package);
}

// The next chapter's introduction is read after either road through the hide:
// it tells where the smugglers' goods went, not what became of their captain, and
// in its own words, not again the last chapter's last end page's.
TEST(ChapterInfo, TheSecondChaptersIntroductionHoldsHoweverTheHideWasPassed) {
    CDRAVChapterInfo record(0, 0);
    record.Load(QuillmereTest::SampleFolderSource(2));
    // The second chapter's first text matches chapter 1's third text.
    EXPECT_EQ(record.m_text1, "The Weir at Ashcombe");
    // The last chapter: it counts itself the last and announces none after it.
    EXPECT_EQ(record.m_chapterNumber, 2);
    EXPECT_EQ(record.m_chapterCount, 2);
    EXPECT_EQ(record.m_text3, "");
    EXPECT_EQ(record.m_text4, "");
    // Text 2 is the introduction. It must name where the goods went, and must hold neither the
    // phrase nor the fates checked below.
    EXPECT_NE(record.m_text2.find("plunder from the Reedwater reeds along the towpath"), std::string::npos)
        << record.m_text2;
    EXPECT_EQ(record.m_text2.find("carried out of the"), std::string::npos) << record.m_text2;
    for (const char* fate : {"fled", "escaped", "killed", "died"})
        EXPECT_EQ(record.m_text2.find(fate), std::string::npos) << fate;
}

TEST(ChapterInfo, ReadsOnlyTheHeadOfTheWorldFile) {
    CDRAVChapterInfo record(0, 0);
    record.Load(Chapter("<chapter> ( 2 3 ) 4 ( 2 6 ) \"a\" \"b\" \"c\" \"d\" </chapter>", kWorldHead));
    EXPECT_EQ(record.m_chapterNumber, 2);
    EXPECT_EQ(record.m_startingLevel, 4);
    EXPECT_EQ(record.m_highestStartingLevel, 6);
    EXPECT_EQ(record.m_text4, "d");
    EXPECT_EQ(record.GetVersionText(), "1.2");

    // With no <version> group, the version text is empty.
    CDRAVChapterInfo unversioned(0, 0);
    unversioned.Load(Chapter("<chapter> ( 1 1 ) 1 ( 1 1 ) \"\" \"\" \"\" \"\" </chapter>", "<world> <startup>"));
    EXPECT_EQ(unversioned.GetVersionText(), "");

    CDRAVChapterInfo majorZero(0, 0);
    majorZero.Load(Chapter("<chapter> ( 1 1 ) 1 ( 1 1 ) \"\" \"\" \"\" \"\" </chapter>",
                           "<world> <version> Orvex 0 7 </version>"));
    // A major number of 0 also gives an empty version text, whatever the minor number is.
    EXPECT_EQ(majorZero.GetVersionText(), "");
}

TEST(ChapterInfo, MalformedRecordsFailWithCodeOneButStayMarkedPresent) {
    // The line with ( 1 x ) has a count that is no number.
    const char* broken[] = {
        "<chapter> 0 1 ( 1 8 ) \"a\" \"b\" \"c\" \"d\" </chapter>",    // the first group written as 0
        "<chapter> 1 4 1 ( 1 8 ) \"a\" \"b\" \"c\" \"d\" </chapter>",  // no group at all
        "<chapter> ( 1 4 ) 1 0 \"a\" \"b\" \"c\" \"d\" </chapter>",    // the level range written as 0
        "<chapter> ( 1 4 ) 1 ( 1 8 ) \"a\" \"b\" \"c\" </chapter>",    // a text short
        "<chapter> ( 1 4 ) 1 ( 1 8 ) \"a\" \"b\" \"c\" \"d\"",         // never closed
        "<chapter> ( 1 x ) 1 ( 1 8 ) \"a\" \"b\" \"c\" \"d\" </chapter>",
        "<chapter> ( 1 2000000000 ) 1 ( 1 8 ) \"a\" \"b\" \"c\" \"d\" </chapter>",  // a record made for each
        "<chapter> ( 1 4 ) 1 ( 5 2 ) \"a\" \"b\" \"c\" \"d\" </chapter>",           // levels from 5 to 2
        "<chapter> ( 1 4 ) 1 ( 1 20 ) \"a\" \"b\" \"c\" \"d\" </chapter>",          // more than a page's row
    };
    for (const char* text : broken) {
        CDRAVChapterInfo record(0, 0);
        // Every case must fail with code 1 and still leave the record marked present, so the state
        // does not depend on the parse succeeding.
        EXPECT_EQ(QuillmereTest::ErrorCodeOf([&] { record.Load(Chapter(text, kWorldHead)); }), 1) << text;
        EXPECT_EQ(record.m_state, CDRAVChapterInfo::kStatePresent) << text;
    }
    // A well-formed record with no world.drav beside it fails with the same code.
    CDRAVChapterInfo noWorld(0, 0);
    auto source = std::make_shared<CDataFileFactoryMemory>();
    std::string chapter = "<chapter> ( 1 1 ) 1 ( 1 1 ) \"\" \"\" \"\" \"\" </chapter>";
    source->Add(DRAVCommon::DFK_CHAPTER, DRAVCommon::DFS_NONE, "chapter.drav", {chapter.begin(), chapter.end()});
    EXPECT_EQ(QuillmereTest::ErrorCodeOf([&] { noWorld.Load(source); }), 1);
}

TEST(ChapterInfoMap, SizedByTheFirstRecordsCount) {
    ChapterInfoMap table;
    auto first = std::make_shared<CDRAVChapterInfo>(1, 3);
    // An entry made before Init; after Init the test checks only the numbers 0, 1, 3 and 4.
    table[7] = std::make_shared<CDRAVChapterInfo>(7, 7);
    table.Init(first);
    // Init keeps the given record itself as chapter 1 and creates fresh entries numbered 2 up to
    // its count of 3. Each of those carries that count and state 0.
    EXPECT_EQ(table.Find(1), first.get());
    ASSERT_NE(table.Find(3), nullptr);
    EXPECT_EQ(table.Find(3)->m_chapterNumber, 3);
    EXPECT_EQ(table.Find(3)->m_chapterCount, 3);
    EXPECT_EQ(table.Find(3)->m_state, 0);
    EXPECT_EQ(table.Find(4), nullptr);
    EXPECT_EQ(table.Find(0), nullptr);

    // A count of 1, 0 or a negative number still leaves just the first record, with no entry for
    // 2.
    for (int count : {1, 0, -2}) {
        ChapterInfoMap single;
        single.Init(std::make_shared<CDRAVChapterInfo>(1, count));
        EXPECT_EQ(single.size(), 1u) << count;
        EXPECT_EQ(single.Find(2), nullptr) << count;
    }
}

}  // namespace
