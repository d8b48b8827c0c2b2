/*
 * Reads the optional script standing in a module data file and keeps a stack of read watches.
 * InnermostWatch is a static pointer to the top watch: each CScriptReadWatch pushes itself when it
 * is made and puts back the one it covered when it is destroyed, so watches must end in the
 * reverse order of their making. LoadScript skips any leading word pairs, then builds a CLuaScript
 * from a "lua" or a "settag" element. Only scripts from "lua" elements go to the innermost watch.
 */
#include "script/script_loader.h"

#include "common/data_file_reader.h"

namespace DRAV {
namespace {

CScriptReadWatch*& InnermostWatch() {
    static CScriptReadWatch* watch = nullptr;
    return watch;
}

}  // namespace

CScriptReadWatch::CScriptReadWatch(std::function<void(const std::shared_ptr<CLuaScript>&)> seen)
    : m_seen(std::move(seen)), m_enclosing(InnermostWatch()) {
    InnermostWatch() = this;
}

CScriptReadWatch::~CScriptReadWatch() { InnermostWatch() = m_enclosing; }

bool IsScriptBlock(const DRAVCommon::CDataFileReader& reader) {
    return reader.IsBlock("lua") || reader.IsBlock("settag");
}

std::shared_ptr<CLuaScript> LoadScript(DRAVCommon::CDataFileReader& reader, const std::string& element) {
    // The word pairs in front of a script carry nothing the system uses.
    while (reader.BeginGroup(2, true)) {
        reader.ReadWordOrEmpty();
        reader.ReadWordOrEmpty();
    }
    if (reader.IsBlock("lua")) {
        reader.BeginBlock("lua");
        std::string origin = reader.GetSourceName();
        if (!element.empty()) origin += " (" + element + ")";
        // The script is built while the element is still open, and it compiles during
        // construction, so a script that does not compile throws before EndBlock runs.
        auto script = std::make_shared<CLuaScript>(reader, std::move(origin));
        reader.EndBlock();
        // The script is handed over only after its element is closed, and only to the innermost
        // watch; enclosing watches do not see it.
        if (CScriptReadWatch* watch = InnermostWatch()) watch->m_seen(script);
        return script;
    }
    if (reader.IsBlock("settag")) {
        reader.BeginBlock("settag");
        auto script = std::make_shared<CLuaScript>(reader.ReadWordOrEmpty());
        reader.EndBlock();
        return script;
    }
    // When no script follows, only the skipped word pairs have been consumed.
    return nullptr;
}

std::shared_ptr<CLuaScript> MakeTriggerScript(const std::string& tag, std::int32_t statistic, std::int32_t number,
                                              const std::string& title, const std::string& text,
                                              const std::string& origin) {
    return std::make_shared<CLuaScript>(tag, statistic, number, title, text, origin);
}

}  // namespace DRAV
