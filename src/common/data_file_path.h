#pragma once
// The loose folder tree: the chapter's files below the chapter number, global
// files in the root, graphics and sounds in folders named for their kind.

#include "common/data_file.h"

namespace DRAVCommon {

class CDataFileFactoryPath : public CDataFileFactory {
public:
    // Code 1 when the chapter's world file cannot be opened.
    CDataFileFactoryPath(std::string root, std::int32_t chapter);

    std::shared_ptr<std::istream> Open(DataFileKind kind, DataFileSubkind subkind, const std::string& name) override;
    std::shared_ptr<ByteVector> ReadAll(DataFileKind kind, DataFileSubkind subkind, const std::string& name) override;

    // The file as an editor opens it: below the root as it was given, with "/"
    // between the folders ("modules/sample/1/items.drav").
    std::string PathOf(DataFileKind kind, DataFileSubkind subkind, const std::string& name) const;

private:
    std::string FullPath(DataFileKind kind, DataFileSubkind subkind, const std::string& name) const;

    std::string m_root;
    std::int32_t m_chapter;
};

// `path` as an author opens it: with "/" between the folders, "." and ".." gone.
std::string AuthorPath(const std::string& path);

// How a message names the file `name` of `source`, the one place that decides it:
// its path where it lies in a folder tree, where an author edits it; in an
// archive, the archive's path and the entry, "modules/x/module2.drav(_chapter_/items.drav)";
// otherwise as DescribeDataFile names it, "kind\subkind\name".
std::string NameDataFile(const CDataFileFactory& source, DataFileKind kind, DataFileSubkind subkind,
                         const std::string& name);

}  // namespace DRAVCommon
