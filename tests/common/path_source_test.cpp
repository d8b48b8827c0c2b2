/*
 * Tests the helpers that map data kinds and subkinds to folders and split kind-prefixed
 * references, and CDataFileFactoryPath, which serves each kind from its folder under a root.
 * Out-of-range kinds, unknown names and bad prefixes give code 2. Missing files, folders standing
 * in for files, and chapters without a world file give code 1, with messages that name the path
 * and the system's reason.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "common/data_file_path.h"
#include "common/data_file_reader.h"
#include "support/expect_drav.h"
#include "support/temp_dir.h"

using namespace DRAVCommon;
using QuillmereTest::TempDir;

TEST(DataFileNames, FoldersOfEachKind) {
    // Global files sit at the root and chapter files in the chapter's numbered folder. Other kinds
    // go in the kind's folder, followed by the subkind's folder if there is one, joined by
    // backslashes.
    EXPECT_EQ(BuildDataFolder("root", 3, DFK_GLOBAL, DFS_NONE), "root");
    EXPECT_EQ(BuildDataFolder("root", 3, DFK_CHAPTER, DFS_NONE), "root\\3");
    EXPECT_EQ(BuildDataFolder("root", 3, DFK_ACTOR, DFS_FIG), "root\\actor\\fig");
    EXPECT_EQ(BuildDataFolder("root", 3, DFK_ICON, DFS_NONE), "root\\icon");
    EXPECT_EQ(BuildDataFolder("root", 3, DFK_TILE, DFS_TEX), "root\\tile\\tex");
    // A kind or subkind value outside the known ones gives code 2.
    EXPECT_DRAV_CODE(BuildDataFolder("root", 1, static_cast<DataFileKind>(12), DFS_NONE), 2);
    EXPECT_DRAV_CODE(BuildDataFolder("root", 1, DFK_ITEM, static_cast<DataFileSubkind>(4)), 2);
}

TEST(DataFileNames, KindFromName) {
    EXPECT_EQ(DataFileKindFromName("_chapter_"), DFK_CHAPTER);
    EXPECT_EQ(DataFileKindFromName("ui"), DFK_UI);
    EXPECT_EQ(DataFileKindFromName("sky"), DFK_SKY);
    // Kind names are matched case-sensitively, and an empty name is refused.
    EXPECT_DRAV_CODE(DataFileKindFromName("Icon"), 2);
    EXPECT_DRAV_CODE(DataFileKindFromName(""), 2);
}

TEST(DataFileNames, SplitReference) {
    std::string reference = "icon\\sword";
    // A leading kind name and backslash override the default kind and are removed from the
    // reference. A reference without a backslash keeps the default kind.
    EXPECT_EQ(SplitDataFileReference(reference, DFK_ITEM), DFK_ICON);
    EXPECT_EQ(reference, "sword");

    reference = "sword";
    EXPECT_EQ(SplitDataFileReference(reference, DFK_ITEM), DFK_ITEM);
    EXPECT_EQ(reference, "sword");

    reference = "actor\\fig\\x";  // only the first backslash splits
    EXPECT_EQ(SplitDataFileReference(reference, DFK_ITEM), DFK_ACTOR);
    EXPECT_EQ(reference, "fig\\x");

    reference = "weapons\\sword";
    // An unknown prefix gives code 2 rather than falling back to the default kind.
    EXPECT_DRAV_CODE(SplitDataFileReference(reference, DFK_ITEM), 2);
}

TEST(PathSource, ServesFilesFromTheirKindFolders) {
    TempDir dir;
    dir.WriteFile("2/world.drav", "<world> </world>");
    dir.WriteFile("global.drav", "global");
    dir.WriteFile("actor/fig/hero.fig", "fig bytes");
    dir.WriteBytes("icon/empty.png", {});
    dir.WriteBytes("audio/bin.wav", {0, 1, 2, 255, '\r', '\n'});
    CDataFileFactoryPath source(dir.Path().string(), 2);

    auto stream = source.Open(DFK_CHAPTER, DFS_NONE, "world.drav");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*stream), {}), "<world> </world>");
    EXPECT_EQ(*source.ReadAll(DFK_GLOBAL, DFS_NONE, "global.drav"), ByteVector({'g', 'l', 'o', 'b', 'a', 'l'}));
    EXPECT_EQ(source.ReadAll(DFK_ACTOR, DFS_FIG, "hero.fig")->size(), 9u);
    EXPECT_TRUE(source.ReadAll(DFK_ICON, DFS_NONE, "empty.png")->empty());
    // Zero, 255 and CR LF bytes come back unchanged, so files are read as binary.
    EXPECT_EQ(*source.ReadAll(DFK_AUDIO, DFS_NONE, "bin.wav"), ByteVector({0, 1, 2, 255, '\r', '\n'}));
}

TEST(PathSource, MissingFilesAreCode1NamingThePath) {
    TempDir dir;
    dir.WriteFile("1/world.drav", "");
    CDataFileFactoryPath source(dir.Path().string(), 1);
    // As an author opens it, with the system's reason.
    const std::string item = dir.Path().generic_string() + "/item/absent.drav";
    // The message gives the path with forward slashes, followed by the operating system's reason.
    EXPECT_EQ(DRAV_MESSAGE(source.Open(DFK_ITEM, DFS_NONE, "absent.drav")), item + ": cannot open: No such file or directory");
    EXPECT_EQ(DRAV_MESSAGE(source.ReadAll(DFK_ITEM, DFS_NONE, "absent.drav")),
              item + ": cannot open: No such file or directory");
    // A folder is not a file.
    EXPECT_EQ(DRAV_MESSAGE(source.ReadAll(DFK_CHAPTER, DFS_NONE, "")),
              dir.Path().generic_string() + "/1/: cannot open: Is a directory");
}

TEST(PathSource, ChapterWithoutWorldFileIsCode1) {
    TempDir dir;
    dir.WriteFile("1/world.drav", "");
    // Construction checks for the chapter's world file. It fails for a chapter lacking one, for a
    // root that does not exist, and for a world.drav that is a folder.
    EXPECT_DRAV_CODE(CDataFileFactoryPath(dir.Path().string(), 2), 1);
    EXPECT_DRAV_CODE(CDataFileFactoryPath((dir.Path() / "nowhere").string(), 1), 1);
    dir.WriteFile("3/world.drav/inside", "");
    EXPECT_DRAV_CODE(CDataFileFactoryPath(dir.Path().string(), 3), 1);
}

TEST(PathSource, FoldersAreNotFiles) {
    TempDir dir;
    dir.WriteFile("1/world.drav", "");
    dir.WriteFile("item/folder.drav/inside", "");
    CDataFileFactoryPath source(dir.Path().string(), 1);
    EXPECT_DRAV_CODE(source.Open(DFK_ITEM, DFS_NONE, "folder.drav"), 1);
    EXPECT_DRAV_CODE(source.ReadAll(DFK_ITEM, DFS_NONE, "folder.drav"), 1);
    // A reader opened on a folder is also refused with code 1.
    EXPECT_DRAV_CODE(DRAVCommon::CDataFileReader(dir / "item"), 1);
}
